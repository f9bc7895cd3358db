/*
 * Runs the sizing dialog. The constructor builds named controls and sends the checkbox, the
 * double-click and three of the buttons through guarded() to search, use, print and save. At each
 * opening the window calls cover_screen, places its controls from its own size and searches. The
 * search result result_ fills the summary label and the table. Each table row keeps the index of
 * its candidate in the shown list, so the chosen line still maps to the right candidate after a
 * column sort. Use writes that candidate's rows and shapes into the project and accepts; print and
 * save hand the whole result's report to the constructor's callbacks.
 */
#include "input/sizing_window.h"

#include "calc/sizing_report.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int GAP = 5;
constexpr int SIZING_BUTTON_HEIGHT = 30;
constexpr int CANDIDATE_ROLE = Qt::UserRole; // index of the line's candidate in the shown list

// A cell that sorts by its number, while it shows the number's fixed-point text.
class sorted_number_cell : public QTableWidgetItem {
public:
    // The sort key is read once from the same text the cell shows, so display and order come from
    // one string.
    explicit sorted_number_cell(const std::string& text)
        : QTableWidgetItem(QString::fromStdString(text)), value_(read_number(text))
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* number = dynamic_cast<const sorted_number_cell*>(&other);
        // Against a cell of another kind it falls back to Qt's text comparison, so a mixed column
        // still has an order.
        return number ? value_ < number->value_ : QTableWidgetItem::operator<(other);
    }

private:
    double value_;
};

} // namespace

sizing_window::sizing_window(project_variables& project, const archive_tables& archives, report_output print,
                             report_output save, QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives), print_(std::move(print)), save_(std::move(save))
{
    setObjectName(QStringLiteral("sizing_window"));
    setWindowTitle(QStringLiteral("Dimensionamento"));

    summary_label_ = named_control<QLabel>(this, "summary_label");
    // The column count comes from SIZING_COLUMNS; there are no rows until fill_table sets the
    // count.
    section_table_ = named_control<QTableWidget>(this, "section_table", 0, static_cast<int>(SIZING_COLUMNS.size()));
    QStringList heads;
    for (const sizing_column& column : SIZING_COLUMNS)
        heads << QString::fromUtf8(column.title);
    section_table_->setHorizontalHeaderLabels(heads);
    section_table_->verticalHeader()->hide();
    section_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    section_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With cells read-only, a double-click only fires cellDoubleClicked and chooses the row; it
    // never opens an editor.
    section_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    section_table_->horizontalHeader()->setStretchLastSection(true);
    try_pipes_box_ = named_control<QCheckBox>(this, "try_pipes_box", QStringLiteral("prova anche il canale da fumo"));
    use_button_ = named_control<QPushButton>(this, "use_button", QStringLiteral("&Usa"));
    print_button_ = named_control<QPushButton>(this, "print_button", QStringLiteral("S&tampa"));
    save_button_ = named_control<QPushButton>(this, "save_button", QStringLiteral("&Salva"));
    exit_button_ = named_control<QPushButton>(this, "exit_button", QStringLiteral("Usc&ita")); // "&Usa" holds Alt+U
    // Without auto-default, Enter does not press whichever button has the focus, so a stray Enter
    // cannot apply, print or save.
    for (QPushButton* button : {use_button_, print_button_, save_button_, exit_button_})
        button->setAutoDefault(false);

    // Ticking or unticking repeats the search at once, with or without the pipe rows.
    connect(try_pipes_box_, &QCheckBox::toggled, this, [this] { guarded([this] { search(); }); });
    connect(section_table_, &QTableWidget::cellDoubleClicked, this, [this] { guarded([this] { use_chosen(); }); });
    connect(use_button_, &QPushButton::clicked, this, [this] { guarded([this] { use_chosen(); }); });
    connect(print_button_, &QPushButton::clicked, this, [this] { guarded([this] { print_table(); }); });
    connect(save_button_, &QPushButton::clicked, this, [this] { guarded([this] { save_table(); }); });
    // Closes with Rejected; the project is written only by use_chosen.
    connect(exit_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void sizing_window::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

void sizing_window::start_afresh()
{
    // lay_out reads width() and height(), so it runs after cover_screen; the search then fills the
    // table it has just placed.
    cover_screen(*this);
    lay_out();
    search();
    section_table_->setFocus();
}

void sizing_window::lay_out()
{
    const int w = width();
    const int h = height();
    const int inner = w - 2 * GAP;
    summary_label_->setGeometry(GAP, GAP, inner, 20);
    // With a height of 600: buttons_top is 565, the checkbox top is 540, and the table runs from
    // 30 with a height of 505.
    const int buttons_top = h - GAP - SIZING_BUTTON_HEIGHT;
    try_pipes_box_->setGeometry(GAP, buttons_top - GAP - 20, inner, 20);
    section_table_->setGeometry(GAP, 30, inner, try_pipes_box_->y() - GAP - 30);
    const int button_width = trunc_of(0.2, w);
    int left = GAP;
    // Buttons sit left to right, each starting GAP after the previous one ends.
    for (QPushButton* button : {use_button_, print_button_, save_button_, exit_button_}) {
        button->setGeometry(left, buttons_top, button_width, SIZING_BUTTON_HEIGHT);
        left += button_width + GAP;
    }
}

void sizing_window::search()
{
    // The checkbox picks pipe_search::every_row when ticked and pipe_search::keep otherwise.
    result_ =
        size_sections(project_, archives_, try_pipes_box_->isChecked() ? pipe_search::every_row : pipe_search::keep);
    summary_label_->setText(QString::fromStdString(sizing_summary(result_)));
    fill_table();
}

void sizing_window::fill_table()
{
    const std::span<const sizing_candidate> shown = result_.shown(SIZING_CLOSEST_SHOWN);
    // Sorting is off while filling, because with it on Qt moves a row as soon as a cell is set,
    // and later setItem calls would land in the wrong rows.
    section_table_->setSortingEnabled(false);
    section_table_->clearContents();
    section_table_->setRowCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int row = static_cast<int>(i);
        const auto cells = sizing_cells(shown[i], archives_);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // Numeric columns sort by value, so "10.5" comes after "9.0"; the other columns sort
            // as text.
            QTableWidgetItem* cell = SIZING_COLUMNS[k].numeric ? new sorted_number_cell(cells[k])
                                                               : new QTableWidgetItem(QString::fromStdString(cells[k]));
            section_table_->setItem(row, static_cast<int>(k), cell);
        }
        // The row number at fill time equals the candidate's index in shown, and the data moves
        // with the item when the user sorts.
        section_table_->item(row, 0)->setData(CANDIDATE_ROLE, row);
    }
    section_table_->resizeColumnsToContents();
    // The search's own order until the user sorts by a column.
    section_table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    section_table_->setSortingEnabled(true);
    // Row 0 is the first candidate in the search's own order.
    if (!shown.empty())
        section_table_->selectRow(0);
}

const sizing_candidate* sizing_window::selected() const
{
    const int row = section_table_->currentRow();
    if (row < 0 || section_table_->item(row, 0) == nullptr)
        return nullptr;
    // The same SIZING_CLOSEST_SHOWN gives the same span as fill_table used, as long as result_ has
    // not changed since then.
    const std::span<const sizing_candidate> shown = result_.shown(SIZING_CLOSEST_SHOWN);
    const auto index = static_cast<std::size_t>(section_table_->item(row, 0)->data(CANDIDATE_ROLE).toInt());
    // An index that falls outside the span gives no choice rather than a bad pointer.
    return index < shown.size() ? &shown[index] : nullptr;
}

void sizing_window::use_chosen()
{
    const sizing_candidate* chosen = selected();
    if (chosen == nullptr) {
        show_error(QStringLiteral("Nessuna sezione scelta: selezionare una riga della tabella."));
        return;
    }
    // Archive rows become the project's codes, narrowed to word.
    project_.chimney.code = static_cast<word>(chosen->chimney.row);
    project_.chimney.shape = chosen->chimney.shape;
    project_.pipe.code = static_cast<word>(chosen->pipe.row);
    project_.pipe.shape = chosen->pipe.shape;
    accept();
}

report_document sizing_window::table_report() const
{
    report_document table;
    // The report is written from result_, not from the table, so a column sort in the table does
    // not change it.
    write_sizing_report(table, result_, archives_);
    return table;
}

void sizing_window::print_table()
{
    print_(table_report());
}

void sizing_window::save_table()
{
    save_(table_report());
}
