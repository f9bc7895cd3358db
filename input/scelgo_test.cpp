/*
 * A dialog that sets the project's outdoor design temperature. When it is shown, inizia loads the
 * reduction radios and the altitude from the project and fills the list with the named rows of the
 * climate archive. Each list line carries its archive row in Qt::UserRole. Choosing a line stores
 * that row in selected_locality. Editing the altitude or pressing BitBtn1 runs compute, which
 * writes the reductions and the altitude to the project and, once a locality is chosen, also
 * writes the temperature and shows the air pressure. Every close, including Escape, goes through
 * done, which runs finisci and stays open while finisci returns false.
 */
#include "input/scelgo_test.h"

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

// Only the starting size: lay_out later calls cover_screen and places each control at fractions of
// the window's actual width and height.
constexpr int DESIGN_WIDTH = 800;
constexpr int DESIGN_HEIGHT = 600;
constexpr int LIST_FONT_SIZE = 10;
// Width of the name column, so that each list line holds the name, the altitude and the
// temperature in fixed columns.
constexpr std::size_t LIST_NAME_WIDTH = 20;

// Prefix of Label6; compute appends the pressure with no decimals.
const QString PRESSURE_LABEL = QStringLiteral("Pressione aria esterna[pa]:");

// A radio group: a titled box of exclusive buttons numbered from 0.
QGroupBox* radio_group(QWidget* parent, const char* name, const QString& title,
                       const std::array<QString, 3>& items, QButtonGroup*& buttons)
{
    auto* box = named_control<QGroupBox>(parent, name, title);
    auto* column = new QVBoxLayout(box);
    buttons = new QButtonGroup(box);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* button = new QRadioButton(items[static_cast<std::size_t>(i)], box);
        column->addWidget(button);
        // Ids match the button positions 0, 1 and 2, so checkedId in read_reductions gives the
        // chosen reduction directly.
        buttons->addButton(button, i);
    }
    // With the first button checked and the group exclusive, exactly one button is checked from
    // the start.
    buttons->button(0)->setChecked(true);
    return box;
}

// item must be a valid id of the group (0 to 2); inizia passes only 1 or 2.
void check(QButtonGroup& group, int item) { group.button(item)->setChecked(true); }

QLabel* caption_label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    // The buddy gives focus to the field through the label's mnemonic; typed_field also quotes
    // this label's text in its error message.
    label->setBuddy(buddy);
    return label;
}

// A line of the locality list: the name in 20 characters, the altitude and the temperature.
QString locality_line(const climate_entry& row)
{
    // Cut and padded while still in cp1252, where each character is one byte, so resize counts
    // characters; after conversion an accented letter takes two bytes.
    ansi_string name = cut_text(row.locality, LIST_NAME_WIDTH);
    name.resize(LIST_NAME_WIDTH, ' ');
    return QString::fromStdString(cp1252_to_utf8(name) + fixed_text(row.altitude, 6, 0) + " " +
                                  fixed_text(row.winter_temperature, 6, 0));
}

// The number typed in a field, or nothing once the user has been told and the field selected.
std::optional<double> typed_field(QLineEdit& field, const QLabel& label)
{
    const QString text = field.text();
    if (const std::optional<double> value = read_typed_number(text.toStdString()))
        return value;
    // simplified collapses runs of blanks, so the caption "temperatura   esterna" is quoted as
    // "temperatura esterna".
    show_error(QStringLiteral("Valore non numerico nel campo \"%1\": \"%2\"")
                   .arg(label.text().simplified(), text.trimmed()));
    // Focus and full selection let the user type over the bad value at once.
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

} // namespace

Tscelgotest::Tscelgotest(project_variables& project, const archive_tables& archives, QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives)
{
    setObjectName(QStringLiteral("Tscelgotest"));
    setWindowTitle(QStringLiteral("temperatura esterna di progetto"));

    ListBox1 = named_control<QListWidget>(this, "ListBox1");
    // A fixed-pitch font, so the padded names and numbers line up in columns.
    QFont font(QStringLiteral("courier new"));
    font.setPointSize(LIST_FONT_SIZE);
    ListBox1->setFont(font);
    Edit1 = named_control<QLineEdit>(this, "Edit1");
    Edit2 = named_control<QLineEdit>(this, "Edit2");
    Edit3 = named_control<QLineEdit>(this, "Edit3");
    locality_label_ = caption_label(this, QStringLiteral("Localita"), Edit1);
    altitude_label_ = caption_label(this, QStringLiteral("ALTEZZA slm"), Edit2);
    temperature_label_ = caption_label(this, QStringLiteral("temperatura   esterna"), Edit3);
    // The buttons of RadioGroup1 go into settlement_ and those of RadioGroup2 into height_;
    // read_reductions reads only the button groups.
    RadioGroup1 = radio_group(this, "RadioGroup1", QStringLiteral("diminuzione per edifici isolati"),
                              {QStringLiteral("nessuna diminuzione"),
                               QStringLiteral("diminuzione 1'C per piccoli agglomerati"),
                               QStringLiteral("diminuzione di 2'C per edifici isolati")},
                              settlement_);
    RadioGroup2 = radio_group(this, "RadioGroup2", QStringLiteral("diminuzione per altezza"),
                              {QStringLiteral("nessuna diminuzione"),
                               QStringLiteral("diminuzione di 1'C per edifici di altezza > dei vicini"),
                               QStringLiteral("diminuzione di 2'C per edifici di altezza > dei vicini")},
                              height_);
    Label6 = named_control<QLabel>(this, "Label6");
    BitBtn1 = named_control<QPushButton>(this, "BitBtn1", QStringLiteral("CALCOLA T esterna"));
    OKButton = named_control<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    // As the default button, Enter in a line edit presses OK, and so reaches done and finisci.
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { rivai_ricalcola(); }); });
    // Every change to the altitude text runs ricalcola; inizia blocks this signal while it sets
    // the text itself.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { guarded([this] { ricalcola(); }); });
    // A line is chosen however it became the selected one: a click, the arrow keys or typing its first letters.
    connect(ListBox1, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        guarded([this, index] { scelgolocalita(index.row()); });
    });
    // A click can fire both handlers for the same line; scelgolocalita then just sets the same
    // values twice.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        // An emptied selection chooses nothing and keeps the earlier locality.
        if (const QList<QListWidgetItem*> selected = ListBox1->selectedItems(); !selected.isEmpty())
            guarded([this, line = ListBox1->row(selected.front())] { scelgolocalita(line); });
    });
    enter_acts_as_click(*ListBox1, [this](int line) {
        // Selecting the line first keeps the highlight on the line that Enter chose.
        ListBox1->setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
        guarded([this, line] { scelgolocalita(line); });
    });
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void Tscelgotest::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { inizia(); });
}

void Tscelgotest::done(int result)
{
    // Only finisci's result can stop the close, and it returns false when Edit2 or Edit3 holds
    // text that is not a number.
    bool closing = true;
    guarded([this, &closing] { closing = finisci(); });
    if (closing)
        QDialog::done(result);
}

void Tscelgotest::lay_out()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    // The list takes the left 45% of the window; the other controls start at half the width.
    ListBox1->setGeometry(0, 0, trunc_of(0.45, w), trunc_of(0.95, h));
    const int left = trunc_of(0.5, w);
    const int field = trunc_of(0.2, w);
    const int line = trunc_of(0.04, h);
    locality_label_->setGeometry(left, trunc_of(0.02, h), field, line);
    Edit1->setGeometry(left, trunc_of(0.06, h), trunc_of(0.4, w), line);
    altitude_label_->setGeometry(left, trunc_of(0.13, h), field, line);
    Edit2->setGeometry(left + field, trunc_of(0.13, h), field, line);
    RadioGroup1->setGeometry(left, trunc_of(0.2, h), trunc_of(0.48, w), trunc_of(0.17, h));
    RadioGroup2->setGeometry(left, trunc_of(0.39, h), trunc_of(0.48, w), trunc_of(0.17, h));
    temperature_label_->setGeometry(left, trunc_of(0.6, h), field, line);
    Edit3->setGeometry(left + field, trunc_of(0.6, h), field, line);
    Label6->setGeometry(left, trunc_of(0.67, h), trunc_of(0.45, w), line);
    BitBtn1->setGeometry(left, trunc_of(0.75, h), field, trunc_of(0.07, h));
    // OK sits 25% of the width to the right of BitBtn1, which is 20% wide, leaving a gap of 5%.
    OKButton->setGeometry(left + trunc_of(0.25, w), trunc_of(0.75, h), field, trunc_of(0.07, h));
}

void Tscelgotest::inizia()
{
    // When both flags of a group are set, the 2-degree button is checked last and wins in the
    // exclusive group.
    if (project_.reduction_settlement_1c)
        check(*settlement_, 1);
    if (project_.reduction_isolated_2c)
        check(*settlement_, 2);
    if (project_.reduction_height_1c)
        check(*height_, 1);
    if (project_.reduction_height_2c)
        check(*height_, 2);
    const QSignalBlocker quiet_list(ListBox1); // rebuilding the list chooses nothing
    ListBox1->clear();
    // Kept so that finisci can give back this temperature when Edit3 is left empty.
    temperature_on_entry_ = project_.outdoor_temperature;

    // Setting the altitude computes, also when the text stays the same.
    {
        const QSignalBlocker quiet(Edit2);
        const std::string altitude = fixed_text(project_.altitude, 6, 0);
        // Leading blanks from fixed_text are stripped, so an altitude of 250 is shown as "250".
        Edit2->setText(QString::fromStdString(altitude.substr(altitude.find_first_not_of(' '))));
    }
    // Called directly because the signal was blocked; it reaches the temperature only if a
    // locality is still chosen from an earlier showing.
    ricalcola();
    // Cleared even after ricalcola has just written it, so the field starts empty on every
    // showing.
    Edit3->clear();
    Edit1->setText(QString::fromStdString(cp1252_to_utf8(project_.project_locality)));
    Label6->clear();
    lay_out();

    ListBox1->addItem(QStringLiteral("     città             H slm  T inv"));
    // Rows without a name are left out, so every line carries its climate row.
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k)
        if (const climate_entry& row = archives_.climate_archive[k]; !row.locality.empty())
            (new QListWidgetItem(locality_line(row), ListBox1))->setData(Qt::UserRole, k);
}

void Tscelgotest::scelgolocalita(int line)
{
    const QListWidgetItem* item = ListBox1->item(line);
    // An invalid QVariant converts to 0, so a missing item and the heading both give 0.
    const int row = item ? item->data(Qt::UserRole).toInt() : 0;
    if (row < 1 || row > CLIMATE_ARCHIVE_SIZE) { // the heading carries no row
        // Choosing the heading clears the reference locality, and compute then stops before the
        // temperature.
        selected_locality = 0;
        return;
    }
    selected_locality = static_cast<std::uint16_t>(row);
    const climate_entry& chosen = archives_.climate_archive[row];
    // Neither Edit2 nor the temperature changes here; the next compute replaces this altitude with
    // the number in Edit2.
    project_.altitude = chosen.altitude;
    // The locality shown, kept in the project and saved is the one chosen.
    Edit1->setText(QString::fromStdString(cp1252_to_utf8(chosen.locality)));
}

void Tscelgotest::ricalcola()
{
    // While the altitude is being typed it may not be a number yet: nothing is computed until it is.
    if (const std::optional<double> altitude = read_typed_number(Edit2->text().toStdString()))
        compute(*altitude);
}

void Tscelgotest::rivai_ricalcola()
{
    // Unlike ricalcola, an altitude that is not a number here is reported and selected.
    if (const std::optional<double> altitude = typed_field(*Edit2, *altitude_label_))
        compute(*altitude);
}

void Tscelgotest::read_reductions()
{
    const int settlement = settlement_->checkedId();
    const int height = height_->checkedId();
    // Id 0 clears both flags of a group, and at most one flag per group ends up true.
    project_.reduction_settlement_1c = settlement == 1;
    project_.reduction_isolated_2c = settlement == 2;
    project_.reduction_height_1c = height == 1;
    project_.reduction_height_2c = height == 2;
}

void Tscelgotest::compute(double altitude)
{
    // The reductions and the altitude reach the project before the early return, even when no
    // locality is chosen.
    read_reductions();
    project_.altitude = altitude;
    if (selected_locality == 0)
        return;
    const climate_entry& reference = archives_.climate_archive[selected_locality];
    // reduction_degrees reads the flags that read_reductions has just set, so that call must come
    // first.
    const double t = compute_design_temperature({.reference_altitude = reference.altitude,
                                                 .reference_temperature = reference.winter_temperature,
                                                 .site_altitude = project_.altitude,
                                                 .reduction = reduction_degrees(project_)});
    Edit3->setText(QString::fromStdString(fixed_text(t, 7, 1)));
    project_.outdoor_temperature = t;
    // Uses the site altitude, not the altitude of the reference locality.
    const double p = atmospheric_pressure_at_altitude(project_.altitude);
    Label6->setText(PRESSURE_LABEL + QString::fromStdString(fixed_text(p, 6, 0)));
}

bool Tscelgotest::finisci()
{
    // Only checked here; the altitude already reached the project through compute or
    // scelgolocalita.
    if (!typed_field(*Edit2, *altitude_label_))
        return false;
    // Checked after the altitude, so focus goes to the first field that is wrong.
    const std::optional<double> temperature = typed_field(*Edit3, *temperature_label_);
    if (!temperature)
        return false;
    // Converted back to cp1252, the encoding the project keeps its texts in.
    set_project_locality(project_, utf8_to_cp1252(Edit1->text().toStdString()));
    read_reductions();
    // An empty field means no new temperature: the project keeps the one it came with.
    project_.outdoor_temperature = Edit3->text().trimmed().isEmpty() ? temperature_on_entry_ : *temperature;
    return true;
}
