/*
 * Dialog that derives the project's outdoor design temperature from a reference locality of the
 * climate archive, the site altitude typed in the form and one reduction picked in each of two
 * radio groups. Showing the form runs start_afresh, which restores the radio choices from the
 * project flags, shows the project's altitude and locality and fills the locality list. Choosing a
 * line sets selected_locality, and compute stays limited to storing the altitude and reductions
 * until a line has set it. Typing in the altitude field recomputes quietly, while the calculate
 * button reports text that is not a number. Every close passes through done, which stores the
 * fields and keeps the form open when a number field does not parse.
 */
#include "input/design_temperature_form.h"

#include "calc/properties.h"
#include "input/design_temperature.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/list_keys.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

// Point size of the fixed-width list font, so the padded columns built by locality_line stay
// aligned from line to line.
constexpr int LIST_FONT_SIZE = 10;
// Characters kept for a locality name in each list line: longer names are cut and shorter ones are
// padded with blanks.
constexpr std::size_t LIST_NAME_WIDTH = 20;

const QString PRESSURE_LABEL = QStringLiteral("Pressione aria esterna[pa]:");

// A radio group: a titled box of exclusive buttons numbered from 0.
QGroupBox* radio_group(QWidget* parent, const char* name, const QString& title,
                       const std::array<QString, 3>& items, QButtonGroup*& buttons)
{
    auto* box = named_control<QGroupBox>(parent, name, title);
    auto* column = new QVBoxLayout(box);
    // The button group is parented to the box, so it lives as long as the box; the caller receives
    // it through the buttons reference.
    buttons = new QButtonGroup(box);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* button = new QRadioButton(items[static_cast<std::size_t>(i)], box);
        column->addWidget(button);
        buttons->addButton(button, i);
    }
    // The first button, id 0 meaning no reduction, starts checked, so checkedId gives 0, 1 or 2
    // from the start and read_reductions never sees an unchecked group.
    buttons->button(0)->setChecked(true);
    return box;
}

// Within the exclusive group, checking one button unchecks the others; item is one of the ids 0 to
// 2 given by radio_group.
void check(QButtonGroup& group, int item) { group.button(item)->setChecked(true); }

QLabel* caption_label(QWidget* parent, const QString& text, QWidget* buddy)
{
    // The buddy lets the label's mnemonic move focus to its field, and typed_field quotes the
    // label's text when it reports a bad value.
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A line of the locality list: the name in 20 characters, the altitude and the temperature.
QString locality_line(const climate_entry& row)
{
    // Cutting first and then resizing gives exactly 20 characters whatever the name's length: a
    // 25-character name loses 5 and a 7-character one gains 13 blanks. Padding happens before the
    // conversion to UTF-8, so the width counts single-byte cp1252 characters.
    ansi_string name = cut_text(row.locality, LIST_NAME_WIDTH);
    name.resize(LIST_NAME_WIDTH, ' ');
    // The altitude and the winter temperature each take 6 characters with no decimals, so the
    // numbers line up under the heading added in start_afresh.
    return QString::fromStdString(cp1252_to_utf8(name) + fixed_text(row.altitude, 6, 0) + " " +
                                  fixed_text(row.winter_temperature, 6, 0));
}

// The number typed in a field, or nothing once the user has been told and the field selected.
std::optional<double> typed_field(QLineEdit& field, const QLabel& label)
{
    const QString text = field.text();
    if (const std::optional<double> value = read_typed_number(text.toStdString()))
        return value;
    // simplified collapses runs of blanks in captions such as "temperatura   esterna" before
    // quoting them, and trimmed drops the blanks around the typed text.
    show_error(QStringLiteral("Valore non numerico nel campo \"%1\": \"%2\"")
                   .arg(label.text().simplified(), text.trimmed()));
    // Focus plus a full selection leave the user on the bad text, ready to type over it.
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

} // namespace

design_temperature_form::design_temperature_form(project_variables& project, const archive_tables& archives,
                                                 QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives)
{
    setObjectName(QStringLiteral("design_temperature_form"));
    setWindowTitle(QStringLiteral("temperatura esterna di progetto"));

    locality_list_ = named_control<QListWidget>(this, "locality_list");
    QFont font(QStringLiteral("courier new"));
    font.setPointSize(LIST_FONT_SIZE);
    locality_list_->setFont(font);
    locality_field_ = named_control<QLineEdit>(this, "locality_field");
    altitude_field_ = named_control<QLineEdit>(this, "altitude_field");
    temperature_field_ = named_control<QLineEdit>(this, "temperature_field");
    locality_label_ = caption_label(this, QStringLiteral("Localita"), locality_field_);
    altitude_label_ = caption_label(this, QStringLiteral("ALTEZZA slm"), altitude_field_);
    temperature_label_ = caption_label(this, QStringLiteral("temperatura   esterna"), temperature_field_);
    settlement_group_ = radio_group(this, "settlement_group", QStringLiteral("diminuzione per edifici isolati"),
                              {QStringLiteral("nessuna diminuzione"),
                               QStringLiteral("diminuzione 1'C per piccoli agglomerati"),
                               QStringLiteral("diminuzione di 2'C per edifici isolati")},
                              settlement_buttons_);
    height_group_ = radio_group(this, "height_group", QStringLiteral("diminuzione per altezza"),
                              {QStringLiteral("nessuna diminuzione"),
                               QStringLiteral("diminuzione di 1'C per edifici di altezza > dei vicini"),
                               QStringLiteral("diminuzione di 2'C per edifici di altezza > dei vicini")},
                              height_buttons_);
    pressure_label_ = named_control<QLabel>(this, "pressure_label");
    calculate_button_ = named_control<QPushButton>(this, "calculate_button", QStringLiteral("CALCOLA T esterna"));
    ok_button_ = named_control<QPushButton>(this, "ok_button", QStringLiteral("OK"));
    ok_button_->setDefault(true);

    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(calculate_button_, &QPushButton::clicked, this, [this] { guarded([this] { recompute(); }); });
    // textChanged fires on every keystroke, so the quiet variant is used: a half-typed altitude is
    // skipped without an error.
    connect(altitude_field_, &QLineEdit::textChanged, this, [this] { guarded([this] { recompute_quietly(); }); });
    // A line is chosen however it became the selected one: a click, the arrow keys or typing its first letters.
    connect(locality_list_, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        guarded([this, index] { choose_locality(index.row()); });
    });
    // Only a non-empty selection chooses. The QSignalBlocker in start_afresh keeps clearing and
    // refilling the list from reaching this handler.
    connect(locality_list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QList<QListWidgetItem*> selected = locality_list_->selectedItems(); !selected.isEmpty())
            guarded([this, line = locality_list_->row(selected.front())] { choose_locality(line); });
    });
    enter_acts_as_click(*locality_list_, [this](int line) {
        // Selecting the line also fires itemSelectionChanged, so the same line may be chosen
        // twice, which sets the same row both times.
        locality_list_->setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
        guarded([this, line] { choose_locality(line); });
    });
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void design_temperature_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // start_afresh is handed over from the show event rather than run in the constructor, so the
    // contents come from the project as it stands when the form is shown.
    on_opening(*e, [this] { start_afresh(); });
}

void design_temperature_form::done(int result)
{
    // closing starts true, so only a false returned by store_fields keeps the dialog open; if the
    // call does not complete, the dialog still closes. This holds for every result, so any way of
    // closing stores the fields first.
    bool closing = true;
    guarded([this, &closing] { closing = store_fields(); });
    if (closing)
        QDialog::done(result);
}

void design_temperature_form::lay_out()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    // Every position is a fraction of the dialog's size. On a width of 800 the list is 0.45 of it,
    // about 360 pixels wide, and the right-hand column starts at about 400, with fields about 160
    // wide.
    locality_list_->setGeometry(0, 0, trunc_of(0.45, w), trunc_of(0.95, h));
    const int left = trunc_of(0.5, w);
    const int field = trunc_of(0.2, w);
    const int line = trunc_of(0.04, h);
    locality_label_->setGeometry(left, trunc_of(0.02, h), field, line);
    locality_field_->setGeometry(left, trunc_of(0.06, h), trunc_of(0.4, w), line);
    altitude_label_->setGeometry(left, trunc_of(0.13, h), field, line);
    // The altitude and temperature fields sit one field width to the right of their captions, on
    // the same line.
    altitude_field_->setGeometry(left + field, trunc_of(0.13, h), field, line);
    settlement_group_->setGeometry(left, trunc_of(0.2, h), trunc_of(0.48, w), trunc_of(0.17, h));
    height_group_->setGeometry(left, trunc_of(0.39, h), trunc_of(0.48, w), trunc_of(0.17, h));
    temperature_label_->setGeometry(left, trunc_of(0.6, h), field, line);
    temperature_field_->setGeometry(left + field, trunc_of(0.6, h), field, line);
    pressure_label_->setGeometry(left, trunc_of(0.67, h), trunc_of(0.45, w), line);
    calculate_button_->setGeometry(left, trunc_of(0.75, h), field, trunc_of(0.07, h));
    ok_button_->setGeometry(left + trunc_of(0.25, w), trunc_of(0.75, h), field, trunc_of(0.07, h));
}

void design_temperature_form::start_afresh()
{
    // The flags are applied in order, so if both flags of a group are set the 2 °C button ends up
    // checked. If neither is set, the group keeps whatever it showed before, either the initial id
    // 0 or the previous showing's choice.
    if (project_.reduction_settlement_1c)
        check(*settlement_buttons_, 1);
    if (project_.reduction_isolated_2c)
        check(*settlement_buttons_, 2);
    if (project_.reduction_height_1c)
        check(*height_buttons_, 1);
    if (project_.reduction_height_2c)
        check(*height_buttons_, 2);
    // The blocker lasts to the end of the function, so it also covers the items added at the
    // bottom.
    const QSignalBlocker quiet_list(locality_list_); // rebuilding the list chooses nothing
    locality_list_->clear();
    // Taken before the recompute below, so store_fields can give back the temperature the project
    // had on opening when the field is left empty.
    temperature_on_entry_ = project_.outdoor_temperature;

    // Setting the altitude computes, also when the text stays the same.
    {
        const QSignalBlocker quiet(altitude_field_);
        const std::string altitude = fixed_text(project_.altitude, 6, 0);
        // The right-aligned six-character text loses its leading blanks, so an altitude of 350 is
        // shown as "350".
        altitude_field_->setText(QString::fromStdString(altitude.substr(altitude.find_first_not_of(' '))));
        // Storing the value together with the exact text shown lets unrounded tell when the user
        // has left the field as it was.
        altitude_on_entry_ = {.value = project_.altitude, .shown = altitude_field_->text()};
    }
    // If selected_locality is still set from an earlier showing, this also rewrites
    // project_.outdoor_temperature. The next lines clear the temperature and pressure shown on
    // screen.
    recompute_quietly();
    temperature_field_->clear();
    locality_field_->setText(QString::fromStdString(cp1252_to_utf8(project_.project_locality)));
    pressure_label_->clear();
    lay_out();

    locality_list_->addItem(QStringLiteral("     città             H slm  T inv"));
    // Rows without a name are left out, so every line carries its climate row.
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k)
        if (const climate_entry& row = archives_.climate_archive[k]; !row.locality.empty())
            (new QListWidgetItem(locality_line(row), locality_list_))->setData(Qt::UserRole, k);
}

void design_temperature_form::choose_locality(int line)
{
    const QListWidgetItem* item = locality_list_->item(line);
    // A line out of range gives no item, and the heading's empty data converts to 0; both fall
    // into the "none" branch.
    const int row = item ? item->data(Qt::UserRole).toInt() : 0;
    if (row < 1 || row > CLIMATE_ARCHIVE_SIZE) { // the heading carries no row
        selected_locality = 0;
        return;
    }
    // The project's altitude becomes the reference locality's own altitude, while the altitude
    // field keeps its text, so a later compute stores the field's value again.
    selected_locality = static_cast<std::uint16_t>(row);
    const climate_entry& chosen = archives_.climate_archive[row];
    project_.altitude = chosen.altitude;
    // The locality shown, kept in the project and saved is the one chosen.
    locality_field_->setText(QString::fromStdString(cp1252_to_utf8(chosen.locality)));
}

void design_temperature_form::recompute_quietly()
{
    // While the altitude is being typed it may not be a number yet: nothing is computed until it is.
    if (const std::optional<double> altitude = read_typed_number(altitude_field_->text().toStdString()))
        compute(unrounded(*altitude));
}

void design_temperature_form::recompute()
{
    // Unlike recompute_quietly, text that is not a number is reported, with the field focused and
    // selected, and nothing is computed.
    if (const std::optional<double> altitude = typed_field(*altitude_field_, *altitude_label_))
        compute(unrounded(*altitude));
}

double design_temperature_form::unrounded(double typed) const
{
    // The field shows whole metres: its text untouched stands for the project's own altitude.
    return altitude_field_->text() == altitude_on_entry_.shown ? altitude_on_entry_.value : typed;
}

void design_temperature_form::read_reductions()
{
    // The ids come from radio_group, where 0 clears both flags of a group, so at most one flag per
    // group is set.
    const int settlement = settlement_buttons_->checkedId();
    const int height = height_buttons_->checkedId();
    project_.reduction_settlement_1c = settlement == 1;
    project_.reduction_isolated_2c = settlement == 2;
    project_.reduction_height_1c = height == 1;
    project_.reduction_height_2c = height == 2;
}

void design_temperature_form::compute(double altitude)
{
    // The reductions and altitude are written to the project before the locality check, so they
    // are kept even while no line is chosen.
    read_reductions();
    project_.altitude = altitude;
    if (selected_locality == 0)
        return;
    const climate_entry& reference = archives_.climate_archive[selected_locality];
    // reduction_degrees reads the flags that read_reductions has just set, so the reductions have
    // to be stored first.
    const double t = compute_design_temperature({.reference_altitude = reference.altitude,
                                                 .reference_temperature = reference.winter_temperature,
                                                 .site_altitude = project_.altitude,
                                                 .reduction = reduction_degrees(project_)});
    temperature_field_->setText(QString::fromStdString(fixed_text(t, 7, 1)));
    project_.outdoor_temperature = t;
    // The pressure uses the site altitude just stored, not the reference locality's.
    const double p = atmospheric_pressure_at_altitude(project_.altitude);
    pressure_label_->setText(PRESSURE_LABEL + QString::fromStdString(fixed_text(p, 6, 0)));
}

bool design_temperature_form::store_fields()
{
    // The altitude is only checked as a number here; its value reaches the project through compute
    // or choose_locality, not through this function.
    if (!typed_field(*altitude_field_, *altitude_label_))
        return false;
    // The altitude is checked first, so when both fields are bad only the altitude error is shown
    // and that field gets the focus.
    const std::optional<double> temperature = typed_field(*temperature_field_, *temperature_label_);
    if (!temperature)
        return false;
    // The typed locality is converted back to cp1252, the encoding the project text is read in
    // elsewhere in this form.
    set_project_locality(project_, utf8_to_cp1252(locality_field_->text().toStdString()));
    read_reductions();
    // An empty field means no new temperature: the project keeps the one it came with.
    project_.outdoor_temperature =
        temperature_field_->text().trimmed().isEmpty() ? temperature_on_entry_ : *temperature;
    return true;
}
