/*
 * Sizing dialog that, at each showing, covers the screen, runs size_sections on the project and
 * archives, and shows the summary in a label and the shown candidates in a read-only table where
 * one line at a time can be selected. Ticking the check box reruns the search with
 * pipe_search::every_row instead of keep. Each table line keeps the index of its candidate in
 * shown_candidates, so sorting by a column does not break the link that selected follows. vai_usa
 * copies the chosen chimney and pipe codes and shapes into the project and accepts. Print and save
 * build a report from the whole result and pass it to the callbacks given at construction.
 */
#include "input/dimensiona.h"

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
constexpr int BUTTON_HEIGHT = 30;
// Set on column 0 of each line; the item moves with its line when the table is sorted.
constexpr int CANDIDATE_ROLE = Qt::UserRole; // index of the line's candidate in the shown list

// A cell that sorts by its number, while it shows the number's fixed-point text.
class number_cell : public QTableWidgetItem {
public:
    // The value is parsed from the same fixed-point text that is shown, so sorting follows the
    // displayed rounding.
    explicit number_cell(const std::string& text) : QTableWidgetItem(QString::fromStdString(text)), value_(read_number(text))
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* number = dynamic_cast<const number_cell*>(&other);
        // Comparing with a cell that is not a number_cell falls back to Qt's text comparison.
        return number ? value_ < number->value_ : QTableWidgetItem::operator<(other);
    }

private:
    double value_;
};

} // namespace

Tdimensiona::Tdimensiona(project_variables& project, const archive_tables& archives, report_output print,
                         report_output save, QWidget* parent)
    : QDialog(parent), project_(project), archives_(archives), print_(std::move(print)), save_(std::move(save))
{
    setObjectName(QStringLiteral("Tdimensiona"));
    setWindowTitle(QStringLiteral("Dimensionamento"));

    Label1 = named_control<QLabel>(this, "Label1");
    StringGrid1 = named_control<QTableWidget>(this, "StringGrid1", 0, static_cast<int>(SIZING_COLUMNS.size()));
    QStringList heads;
    for (const sizing_column& column : SIZING_COLUMNS)
        heads << QString::fromUtf8(column.title);
    StringGrid1->setHorizontalHeaderLabels(heads);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    CheckBox1 = named_control<QCheckBox>(this, "CheckBox1", QStringLiteral("prova anche il canale da fumo"));
    BitBtn1 = named_control<QPushButton>(this, "BitBtn1", QStringLiteral("&Usa"));
    BitBtn2 = named_control<QPushButton>(this, "BitBtn2", QStringLiteral("S&tampa"));
    BitBtn3 = named_control<QPushButton>(this, "BitBtn3", QStringLiteral("&Salva"));
    CancelBtn = named_control<QPushButton>(this, "CancelBtn", QStringLiteral("Usc&ita")); // "&Usa" holds Alt+U
    // With no auto-default button, Enter in the table does not press whichever button last had
    // focus.
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, CancelBtn})
        button->setAutoDefault(false);

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { guarded([this] { cerca(); }); });
    // A double-click on any cell uses that line, just like "&Usa".
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { guarded([this] { vai_usa(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { vai_usa(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { vai_stampa(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { vai_salva(); }); });
    // "Usc&ita" rejects, leaving the project as it was.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdimensiona::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { inizia(); });
}

void Tdimensiona::inizia()
{
    cover_screen(*this);
    lay_out();
    // The search runs after lay_out, so the table already has its final size when
    // resizeColumnsToContents runs.
    cerca();
    StringGrid1->setFocus();
}

void Tdimensiona::lay_out()
{
    const int w = width();
    const int h = height();
    const int inner = w - 2 * GAP;
    Label1->setGeometry(GAP, GAP, inner, 20);
    // The buttons sit along the bottom, the check box just above them, and the table fills the
    // space between y=30 and the check box. With h=600, buttons_top is 565, the check box is at
    // 540 and the table is 540-5-30=505 high.
    const int buttons_top = h - GAP - BUTTON_HEIGHT;
    CheckBox1->setGeometry(GAP, buttons_top - GAP - 20, inner, 20);
    StringGrid1->setGeometry(GAP, 30, inner, CheckBox1->y() - GAP - 30);
    // Each button is a fifth of the width: with w=800 they are 160 wide and start at 5, 170, 335
    // and 500.
    const int button_width = trunc_of(0.2, w);
    int left = GAP;
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, CancelBtn}) {
        button->setGeometry(left, buttons_top, button_width, BUTTON_HEIGHT);
        left += button_width + GAP;
    }
}

void Tdimensiona::cerca()
{
    // The whole result is replaced, so the table has to be refilled from it straight away.
    result_ = size_sections(project_, archives_, CheckBox1->isChecked() ? pipe_search::every_row : pipe_search::keep);
    Label1->setText(QString::fromStdString(sizing_summary(result_)));
    fill_table();
}

void Tdimensiona::fill_table()
{
    const std::span<const sizing_candidate> shown = shown_candidates(result_);
    // Sorting is switched off while filling, because with sorting on Qt may move a line as its
    // cells are set.
    StringGrid1->setSortingEnabled(false);
    StringGrid1->clearContents();
    StringGrid1->setRowCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int row = static_cast<int>(i);
        const auto cells = sizing_cells(shown[i], archives_);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            QTableWidgetItem* cell = SIZING_COLUMNS[k].numeric ? new number_cell(cells[k])
                                                               : new QTableWidgetItem(QString::fromStdString(cells[k]));
            StringGrid1->setItem(row, static_cast<int>(k), cell);
        }
        StringGrid1->item(row, 0)->setData(CANDIDATE_ROLE, row);
    }
    StringGrid1->resizeColumnsToContents();
    // The search's own order until the user sorts by a column.
    StringGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    StringGrid1->setSortingEnabled(true);
    if (!shown.empty())
        StringGrid1->selectRow(0);
}

const sizing_candidate* Tdimensiona::selected() const
{
    const int row = StringGrid1->currentRow();
    // No current line, or a line without a first cell, means nothing is selected.
    if (row < 0 || StringGrid1->item(row, 0) == nullptr)
        return nullptr;
    const std::span<const sizing_candidate> shown = shown_candidates(result_);
    const auto index = static_cast<std::size_t>(StringGrid1->item(row, 0)->data(CANDIDATE_ROLE).toInt());
    // The stored index is checked against the current shown list; an index outside it counts as no
    // selection.
    return index < shown.size() ? &shown[index] : nullptr;
}

void Tdimensiona::vai_usa()
{
    const sizing_candidate* chosen = selected();
    if (chosen == nullptr) {
        show_error(QStringLiteral("Nessuna sezione scelta: selezionare una riga della tabella."));
        return;
    }
    // The archive rows are narrowed to word to fit the project's codes.
    project_.chimney.code = static_cast<word>(chosen->chimney.row);
    project_.chimney.shape = chosen->chimney.shape;
    project_.pipe.code = static_cast<word>(chosen->pipe.row);
    project_.pipe.shape = chosen->pipe.shape;
    accept();
}

report_document Tdimensiona::table_report() const
{
    report_document table;
    // The report is built from result_ itself, not from the table, so any column sorting the user
    // did is not carried into it.
    write_sizing_report(table, result_, archives_);
    return table;
}

void Tdimensiona::vai_stampa()
{
    print_(table_report());
}

void Tdimensiona::vai_salva()
{
    save_(table_report());
}
