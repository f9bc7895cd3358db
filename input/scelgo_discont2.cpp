/*
 * Selection-list dialog driven by list_state: the caller sets list_mode, shows the dialog, and
 * afterwards reads list_result, item_count and the project. inizia fills the list according to the
 * mode: discontinuities with several lines selectable (modes 1 and 3, and caps in mode 6), fuels
 * (mode 2), or one half of the flue archive for round (4, 5) or rectangular (7, 8) sections. A
 * click or Enter stores the count typed in Edit1 for that line. Every close runs finisci, which
 * sets list_result; for caps it also stores the cap's coefficient, and for the pipe or the chimney
 * it writes the selected rows, counts, zeta sum and a report shown through show_report.
 */
#include "input/scelgo_discont2.h"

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

constexpr int DESIGN_WIDTH = 800;
constexpr int DESIGN_HEIGHT = 600;
constexpr int DISCONTINUITY_FONT_SIZE = 12;
constexpr int FUEL_FONT_SIZE = 14;
constexpr std::size_t SUMMARY_NAME_WIDTH = 50;

const char* const LIST_FONT = "Courier New";

// One caption per mode number; entry 0 is empty and never used, because inizia sets a title only
// for modes 1 and up.
const std::array<const char*, 9> CAPTIONS = {
    "",
    "scelta discontinuità CANALE DI FUMO",
    "scelta combustibile",
    "scelta discontinuità CAMINO",
    "scelta sezione canale di fumo[circolare]",
    "scelta sezione camino[circolare]",
    "scelta tipo comignolo",
    "scelta sezione canale di fumo[rettangolare]",
    "scelta sezione camino[rettangolare]",
};

// Mode 6 (caps) also lists the discontinuity archive but has no section, so section_of gives 0 for
// it.
bool discontinuity_mode(int mode) { return mode == 1 || mode == 3 || mode == 6; }

// The section whose discontinuities a mode chooses: 1 the flue pipe, 2 the chimney, 0 none.
int section_of(int mode) { return mode == 1 ? PIPE_ROW : mode == 3 ? CHIMNEY_ROW : 0; }

// A typed count: whole, at least 1, at most what a 16-bit count holds; text
// that is not a number counts 1.
std::uint16_t typed_count(const QString& text)
{
    // Worked cases: "3.7" gives 3, "0" or "-2" give 1, text that is not a number gives 1, and
    // 70000 is capped at 65535. The negated test also turns NaN into 1.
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
    text.resize(width, ' ');
    return text;
}

} // namespace

Tscelta_k::Tscelta_k(project_variables& project, const archive_tables& archives, list_state& list,
                     report_document& report, std::function<void(const QString& caption)> show_report,
                     QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives), list_(list), report_(report),
      show_report_(std::move(show_report))
{
    setObjectName(QStringLiteral("Tscelta_k"));
    ListBox1 = named_control<QListWidget>(this, "ListBox1");
    QFont font(QString::fromLatin1(LIST_FONT));
    font.setPointSize(DISCONTINUITY_FONT_SIZE);
    ListBox1->setFont(font);
    Label1 = named_control<QLabel>(this, "Label1", QStringLiteral("Numero"));
    Edit1 = named_control<QLineEdit>(this, "Edit1");
    Label1->setBuddy(Edit1);
    Memo1 = named_control<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("L=distanza \ncappello-terminale\nD=diametro interno \nterminale"));
    OKButton = named_control<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox1, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        // List rows count from 0 and item_count from 1, hence the +1.
        guarded([this, index] { metti_numero(index.row() + 1); });
    });
    enter_acts_as_click(*ListBox1, [this](int row) { guarded([this, row] { choose_by_key(row); }); });
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void Tscelta_k::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { inizia(); });
}

void Tscelta_k::done(int result)
{
    guarded([this] { finisci(); });
    // finisci runs for every result, cancel included, and the dialog closes whatever it does.
    QDialog::done(result);
}

void Tscelta_k::lay_out()
{
    cover_screen(*this);
    const int w = width();
    const int h = height();
    ListBox1->setGeometry(0, 0, trunc_of(0.75, w), trunc_of(0.9, h));
    const int side = trunc_of(0.77, w);
    Label1->setGeometry(side, trunc_of(0.05, h), trunc_of(0.2, w), trunc_of(0.04, h));
    Edit1->setGeometry(side, trunc_of(0.1, h), trunc_of(0.2, w), trunc_of(0.05, h));
    Memo1->setGeometry(side, trunc_of(0.2, h), trunc_of(0.2, w), trunc_of(0.2, h));
    OKButton->setGeometry(side, trunc_of(0.8, h), trunc_of(0.2, w), trunc_of(0.08, h));
}

void Tscelta_k::set_list_font_size(int size)
{
    QFont font = ListBox1->font();
    font.setPointSize(size);
    ListBox1->setFont(font);
}

void Tscelta_k::inizia()
{
    const int mode = list_.list_mode;
    // Counts go back to 1 at each opening, so a line that was never given a count counts once.
    list_.item_count.fill(1);
    ListBox1->clear();
    Edit1->clear();
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The count controls stay hidden unless the mode is pipe or chimney discontinuities; caps get
    // no count.
    for (QWidget* control : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Memo1),
                             static_cast<QWidget*>(Label1)})
        control->hide();
    lay_out();

    if (discontinuity_mode(mode)) {
        if (mode != 6) {
            Edit1->show();
            Memo1->show();
            Label1->show();
        }
        set_list_font_size(DISCONTINUITY_FONT_SIZE);
        // Extended selection lets several discontinuities be chosen at once; every other mode
        // keeps single selection.
        ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const discontinuity_record& row : archives_.discontinuity_archive)
            ListBox1->addItem(QString::fromStdString(cp1252_to_utf8(row.name)));
    } else if (mode == 2) {
        set_list_font_size(FUEL_FONT_SIZE);
        for (const fuel_data& fuel : fuel_table)
            ListBox1->addItem(QString::fromUtf8(fuel.name.data(), static_cast<qsizetype>(fuel.name.size())));
    } else if (mode >= 4 && mode <= 8) {
        // Round sections are rows 1 to RECT_SECTION_OFFSET and rectangular ones are the next
        // RECT_SECTION_OFFSET rows, so mode 7 lists rows RECT_SECTION_OFFSET+1 to twice that.
        const int first = mode <= 5 ? 1 : RECT_SECTION_OFFSET + 1;
        for (int k = first; k < first + RECT_SECTION_OFFSET; ++k)
            ListBox1->addItem(QString::fromStdString(cp1252_to_utf8(archives_.flue_archive[k].name)));
    }
    if (mode >= 1 && mode < static_cast<int>(CAPTIONS.size()))
        setWindowTitle(QString::fromUtf8(CAPTIONS[static_cast<std::size_t>(mode)]));

    if (discontinuity_mode(mode)) {
        // The focus line starts on the first line without selecting it.
        ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        if (const int s = section_of(mode))
            for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
                // The project's earlier choices are selected again; an empty slot (0) and rows
                // beyond the list are skipped.
                const int row = project_.discontinuity_choice[s][slot];
                if (row >= 1 && row <= ListBox1->count())
                    ListBox1->item(row - 1)->setSelected(true);
            }
    }
}

void Tscelta_k::metti_numero(int row)
{
    // Only rows that fit in item_count store a count; other rows are ignored.
    if (row >= 1 && row < static_cast<int>(list_.item_count.size()))
        list_.item_count[static_cast<std::size_t>(row)] = typed_count(Edit1->text());
}

void Tscelta_k::choose_by_key(int row)
{
    const bool single = ListBox1->selectionMode() == QAbstractItemView::SingleSelection;
    // In multi-selection modes Enter adds the line to the selection instead of replacing it.
    ListBox1->setCurrentRow(row, single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    metti_numero(row + 1);
}

void Tscelta_k::finisci()
{
    const int mode = list_.list_mode;
    if (discontinuity_mode(mode)) {
        // In discontinuity modes the result is the focus line, which need not be selected; with no
        // current row it is -1+1, which is 0.
        list_.list_result = static_cast<std::uint16_t>(ListBox1->currentRow() + 1);
    } else {
        const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
        list_.list_result =
            selected.isEmpty() ? 0 : static_cast<std::uint16_t>(ListBox1->row(selected.front()) + 1);
    }

    if (mode == 6 && list_.list_result >= 1) {
        project_.cap_zeta = archives_.discontinuity_archive[list_.list_result].coefficient;
        // The list_result stored here is the line number of the cap.
        project_.cap_pressure_loss = list_.list_result;
    }
    if (const int s = section_of(mode))
        store_discontinuities(s);
}

void Tscelta_k::store_discontinuities(int section)
{
    std::vector<int> rows;
    for (int j = 1; j <= ListBox1->count(); ++j)
        if (ListBox1->item(j - 1)->isSelected())
            rows.push_back(j);
    // When more lines are selected than there are slots, only the first ones in list order are
    // kept, and the warning comes after the report is written.
    const bool too_many = rows.size() > static_cast<std::size_t>(DISCONTINUITY_SLOTS);
    if (too_many)
        rows.resize(DISCONTINUITY_SLOTS);

    empty_text(report_);
    set_style_normal(report_);
    append_line(report_, "Progr....Cod.......descrizione......................................Numero");
    double sum = 0;
    int count = 0;
    for (const int j : rows) {
        ++count;
        // The count is looked up by archive row j, the same index metti_numero used for line j.
        const std::uint16_t n = list_.item_count[static_cast<std::size_t>(j)];
        project_.discontinuity_choice[section][count] = static_cast<word>(j);
        project_.discontinuity_count[section][count] = n;
        // Each line adds count × coefficient: counts 2 and 1 with coefficients 0.5 and 1.2 give a
        // sum of 2.2.
        sum += n * archives_.discontinuity_archive[j].coefficient;
        append_line(report_, fixed_text(count, 7, 0) + " " + fixed_text(j, 5, 0) + " " +
                                 padded(archives_.discontinuity_archive[j].name, SUMMARY_NAME_WIDTH) + " " +
                                 fixed_text(n, 4, 0));
    }
    // The slots after the last one filled are cleared, so choices from an earlier run do not
    // survive.
    for (int slot = count + 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        project_.discontinuity_choice[section][slot] = 0;
        project_.discontinuity_count[section][slot] = 0;
    }
    append_line(report_, "Totale:" + fixed_text(sum, 6, 1));
    (section == PIPE_ROW ? project_.pipe.zeta_sum : project_.chimney.zeta_sum) = sum;

    if (too_many)
        show_error(QStringLiteral("Si possono scegliere al massimo %1 discontinuità per tratto: "
                                  "sono tenute le prime %1 dell'elenco.")
                       .arg(DISCONTINUITY_SLOTS));
    // The report is shown for every pipe or chimney close, even when no line is selected and only
    // the heading and a zero total are written.
    show_report_(QStringLiteral("Discontinuità selezionate ") +
                 (section == PIPE_ROW ? QStringLiteral("CANALE DI FUMO") : QStringLiteral("CAMINO")));
}
