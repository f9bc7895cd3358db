/*
 * A modal chooser whose contents follow list_.list_mode. When it is shown, start_afresh fills the
 * list from the discontinuity archive, the fuel table or the flue archive; in the discontinuity
 * modes it allows several lines and selects the rows stored in the project. Clicking a line, or
 * pressing Enter on it, stores the Numero value in list_.item_count for that line's 1-based row.
 * Every close runs store_choice, which puts a 1-based row, or 0, into list_.list_result. For the
 * cap it also fills in the project. For pipe or chimney discontinuities, store_discontinuities
 * fills the project slots and the zeta sum, writes report_ and passes it on through show_report_.
 */
#include "input/selection_list.h"

#include "calc/fuels.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/list_keys.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The constructor starts with this size; start_afresh switches to FUEL_FONT_SIZE for fuels.
constexpr int DISCONTINUITY_FONT_SIZE = 12;
constexpr int FUEL_FONT_SIZE = 14;
// Width of the name column in the discontinuity summary.
constexpr std::size_t SUMMARY_NAME_WIDTH = 50;

const char* const LIST_FONT = "Courier New";

const char* caption_of(chooser_mode mode)
{
    switch (mode) {
    // For none the title stays unchanged, because start_afresh sets no title for that mode.
    case chooser_mode::none: return "";
    case chooser_mode::pipe_discontinuities: return "scelta discontinuità CANALE DI FUMO";
    case chooser_mode::fuels: return "scelta combustibile";
    case chooser_mode::chimney_discontinuities: return "scelta discontinuità CAMINO";
    case chooser_mode::round_pipe_sections: return "scelta sezione canale di fumo[circolare]";
    case chooser_mode::round_chimney_sections: return "scelta sezione camino[circolare]";
    case chooser_mode::caps: return "scelta tipo comignolo";
    case chooser_mode::rectangular_pipe_sections: return "scelta sezione canale di fumo[rettangolare]";
    case chooser_mode::rectangular_chimney_sections: return "scelta sezione camino[rettangolare]";
    }
    return "";
}

bool discontinuity_mode(chooser_mode mode)
{
    // The cap counts as a discontinuity mode for the list and the result, but section_of gives it
    // 0, so no project slots are written.
    return mode == chooser_mode::pipe_discontinuities || mode == chooser_mode::chimney_discontinuities ||
           mode == chooser_mode::caps;
}

bool section_mode(chooser_mode mode)
{
    return mode == chooser_mode::round_pipe_sections || mode == chooser_mode::round_chimney_sections ||
           mode == chooser_mode::rectangular_pipe_sections || mode == chooser_mode::rectangular_chimney_sections;
}

bool rectangular_mode(chooser_mode mode)
{
    return mode == chooser_mode::rectangular_pipe_sections || mode == chooser_mode::rectangular_chimney_sections;
}

// The section whose discontinuities a mode chooses: 1 the flue pipe, 2 the chimney, 0 none.
int section_of(chooser_mode mode)
{
    // A result of 0 makes store_choice skip store_discontinuities.
    return mode == chooser_mode::pipe_discontinuities ? PIPE_ROW : mode == chooser_mode::chimney_discontinuities ? CHIMNEY_ROW : 0;
}

// A typed count: whole, at least 1, at most what a 16-bit count holds; text
// that is not a number counts 1.
std::uint16_t typed_count(const QString& text)
{
    // Truncated toward zero: "3.7" counts 3, "0" and "-2" count 1, NaN fails the n > 0 test and
    // counts 1, and "70000" is capped at 65535.
    const double n = std::trunc(read_typed_number(text.toStdString()).value_or(1));
    if (!(n > 0))
        return 1;
    if (n > std::numeric_limits<std::uint16_t>::max())
        return std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(n);
}

// Name cut or padded with blanks to exactly width characters.
ansi_string padded(std::string_view name, std::size_t width)
{
    ansi_string text = cut_text(name, width);
    // Padding counts cp1252 bytes, one per character, so columns stay aligned after conversion.
    text.resize(width, ' ');
    return text;
}

} // namespace

selection_list::selection_list(project_variables& project, const archive_tables& archives, list_state& list,
                               report_document& report, std::function<void(const QString& caption)> show_report,
                               QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives), list_(list), report_(report),
      show_report_(std::move(show_report))
{
    setObjectName(QStringLiteral("selection_list"));
    choice_list_ = named_control<QListWidget>(this, "choice_list");
    QFont font(QString::fromLatin1(LIST_FONT));
    font.setPointSize(DISCONTINUITY_FONT_SIZE);
    choice_list_->setFont(font);
    count_label_ = named_control<QLabel>(this, "count_label", QStringLiteral("Numero"));
    count_field_ = named_control<QLineEdit>(this, "count_field");
    count_label_->setBuddy(count_field_);
    cap_hint_ = named_control<QPlainTextEdit>(this, "cap_hint");
    // Read-only: it only explains L and D to the user.
    cap_hint_->setReadOnly(true);
    cap_hint_->setPlainText(QStringLiteral("L=distanza \ncappello-terminale\nD=diametro interno \nterminale"));
    ok_button_ = named_control<QPushButton>(this, "ok_button", QStringLiteral("OK"));
    ok_button_->setDefault(true);

    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(choice_list_, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        // Rows are numbered from 1, like item_count, list_result and the archive rows, so the line
        // index gets one added; the count must be typed before its row is clicked.
        guarded([this, index] { assign_count(index.row() + 1); });
    });
    enter_acts_as_click(*choice_list_, [this](int row) { guarded([this, row] { choose_by_key(row); }); });
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void selection_list::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

void selection_list::done(int result)
{
    // Runs for OK and for Escape alike, so every close stores the choice before the dialog closes.
    guarded([this] { store_choice(); });
    QDialog::done(result);
}

void selection_list::lay_out()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    choice_list_->setGeometry(0, 0, trunc_of(0.75, w), trunc_of(0.9, h));
    const int side = trunc_of(0.77, w);
    count_label_->setGeometry(side, trunc_of(0.05, h), trunc_of(0.2, w), trunc_of(0.04, h));
    count_field_->setGeometry(side, trunc_of(0.1, h), trunc_of(0.2, w), trunc_of(0.05, h));
    cap_hint_->setGeometry(side, trunc_of(0.2, h), trunc_of(0.2, w), trunc_of(0.2, h));
    ok_button_->setGeometry(side, trunc_of(0.8, h), trunc_of(0.2, w), trunc_of(0.08, h));
}

void selection_list::set_list_font_size(int size)
{
    QFont font = choice_list_->font();
    font.setPointSize(size);
    choice_list_->setFont(font);
}

void selection_list::start_afresh()
{
    const chooser_mode mode = list_.list_mode;
    // Every row counts 1 again at each showing, so a row selected without a typed count counts
    // once.
    list_.item_count.fill(1);
    choice_list_->clear();
    count_field_->clear();
    // Each mode starts from single selection with the extra controls hidden, so nothing from the
    // previous mode carries over.
    choice_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QWidget* control : {static_cast<QWidget*>(count_field_), static_cast<QWidget*>(cap_hint_),
                             static_cast<QWidget*>(count_label_)})
        control->hide();
    lay_out();

    if (discontinuity_mode(mode)) {
        // The count field, the hint and their label appear only for pipe and chimney
        // discontinuities.
        if (mode != chooser_mode::caps) {
            count_field_->show();
            cap_hint_->show();
            count_label_->show();
        }
        set_list_font_size(DISCONTINUITY_FONT_SIZE);
        // Lets the user pick several lines with Ctrl or Shift.
        choice_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const discontinuity_record& row : archives_.discontinuity_archive)
            choice_list_->addItem(QString::fromStdString(cp1252_to_utf8(row.name)));
    } else if (mode == chooser_mode::fuels) {
        set_list_font_size(FUEL_FONT_SIZE);
        // Fuel names are already UTF-8, unlike the archive names, which are converted from cp1252.
        for (const fuel_data& fuel : fuel_table)
            choice_list_->addItem(QString::fromUtf8(fuel.name.data(), static_cast<qsizetype>(fuel.name.size())));
    } else if (section_mode(mode)) {
        // Round sections are archive rows 1 to RECT_SECTION_OFFSET; rectangular ones are the next
        // RECT_SECTION_OFFSET rows.
        const int first = rectangular_mode(mode) ? RECT_SECTION_OFFSET + 1 : 1;
        for (int k = first; k < first + RECT_SECTION_OFFSET; ++k)
            choice_list_->addItem(QString::fromStdString(cp1252_to_utf8(archives_.flue_archive[k].name)));
    }
    if (mode != chooser_mode::none)
        setWindowTitle(QString::fromUtf8(caption_of(mode)));

    if (discontinuity_mode(mode)) {
        // The focus line starts on the first line without selecting it.
        choice_list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        if (const int s = section_of(mode))
            for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
                const int row = project_.discontinuity_choice[s][slot];
                // Empty slots hold 0 and are skipped; stored row r is list line r - 1.
                if (row >= 1 && row <= choice_list_->count())
                    choice_list_->item(row - 1)->setSelected(true);
            }
    }
}

void selection_list::assign_count(int row)
{
    // Row 0 and rows past item_count are ignored.
    if (row >= 1 && row < static_cast<int>(list_.item_count.size()))
        list_.item_count[static_cast<std::size_t>(row)] = typed_count(count_field_->text());
}

void selection_list::choose_by_key(int row)
{
    const bool single = choice_list_->selectionMode() == QAbstractItemView::SingleSelection;
    // With single selection Enter replaces the choice; with extended selection it adds the line to
    // the lines already chosen.
    choice_list_->setCurrentRow(row, single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    assign_count(row + 1);
}

void selection_list::store_choice()
{
    const chooser_mode mode = list_.list_mode;
    if (discontinuity_mode(mode)) {
        // The line under focus, not the selection, gives the result; currentRow is -1 when there
        // is none, so the result is 0.
        list_.list_result = static_cast<std::uint16_t>(choice_list_->currentRow() + 1);
    } else {
        const QList<QListWidgetItem*> selected = choice_list_->selectedItems();
        // The first selected line counts, and an empty selection gives 0.
        list_.list_result =
            selected.isEmpty() ? 0 : static_cast<std::uint16_t>(choice_list_->row(selected.front()) + 1);
    }

    if (mode == chooser_mode::caps && list_.list_result >= 1) {
        // The zeta comes from the chosen archive row, and cap_pressure_loss keeps that row number.
        project_.cap_zeta = archives_.discontinuity_archive[list_.list_result].coefficient;
        project_.cap_pressure_loss = list_.list_result;
    }
    if (const int s = section_of(mode))
        store_discontinuities(s);
}

void selection_list::store_discontinuities(int section)
{
    std::vector<int> rows;
    // Rows are gathered in list order, not in the order they were clicked, so the slots follow the
    // list.
    for (int j = 1; j <= choice_list_->count(); ++j)
        if (choice_list_->item(j - 1)->isSelected())
            rows.push_back(j);
    const bool too_many = rows.size() > static_cast<std::size_t>(DISCONTINUITY_SLOTS);
    // When too many rows are selected, the first DISCONTINUITY_SLOTS in list order are kept.
    if (too_many)
        rows.resize(DISCONTINUITY_SLOTS);

    empty_text(report_);
    set_style_normal(report_);
    append_line(report_, "Progr....Cod.......descrizione......................................Numero");
    double sum = 0;
    int count = 0;
    for (const int j : rows) {
        ++count;
        const std::uint16_t n = list_.item_count[static_cast<std::size_t>(j)];
        project_.discontinuity_choice[section][count] = static_cast<word>(j);
        project_.discontinuity_count[section][count] = n;
        // Each row adds its count times its coefficient: counts 2 and 1 with coefficients 0.5 and
        // 1.2 give 2 × 0.5 + 1.2 = 2.2.
        sum += n * archives_.discontinuity_archive[j].coefficient;
        append_line(report_, fixed_text(count, 7, 0) + " " + fixed_text(j, 5, 0) + " " +
                                 padded(archives_.discontinuity_archive[j].name, SUMMARY_NAME_WIDTH) + " " +
                                 fixed_text(n, 4, 0));
    }
    // The remaining slots are zeroed so rows chosen earlier do not survive a shorter choice.
    for (int slot = count + 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        project_.discontinuity_choice[section][slot] = 0;
        project_.discontinuity_count[section][slot] = 0;
    }
    append_line(report_, "Totale:" + fixed_text(sum, 6, 1));
    (section == PIPE_ROW ? project_.pipe.zeta_sum : project_.chimney.zeta_sum) = sum;

    // The warning comes after the kept rows are stored, so the project already holds the trimmed
    // choice.
    if (too_many)
        show_error(QStringLiteral("Si possono scegliere al massimo %1 discontinuità per tratto: "
                                  "sono tenute le prime %1 dell'elenco.")
                       .arg(DISCONTINUITY_SLOTS));
    show_report_(QStringLiteral("Discontinuità selezionate ") +
                 (section == PIPE_ROW ? QStringLiteral("CANALE DI FUMO") : QStringLiteral("CAMINO")));
}
