/*
 * Builds the sizing dialog: a check box, a summary label and a table of chimney and
 * connecting-pipe pairs from en13384::size_plant, with Use and Close buttons. The constructor lays
 * out the controls and runs search once. Each toggle of the box runs search again, which replaces
 * result_ and refills the table through fill_table. chosen maps the table's current row back into
 * the same result_.shown(CLOSEST_SHOWN) span that fill_table listed, so both must ask for the same
 * count. showEvent places the window on its first show only, and done stores its geometry on every
 * close.
 */
#include "verification_window/sizing_dialog.h"

#include "en13384/sizing_report.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "verification_window/field_text.h"
#include "verification_window/window_geometry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column order of the candidate table, with CANDIDATE_COLUMNS as the count. opening_size adds up
// every column before VERDICT and measures VERDICT on its own, so VERDICT must stay the last
// column.
enum candidate_column { CHIMNEY, CONNECTOR, PRESSURE, MAX_PRESSURE, TEMPERATURE, VERDICT, CANDIDATE_COLUMNS };

// Candidates listed: the pairs that pass, or this many of the closest.
constexpr std::size_t CLOSEST_SHOWN = 20;
// Settings key that done writes the geometry under and showEvent reads it back from.
const QString SIZING_DIALOG_GEOMETRY_KEY = QStringLiteral("sizing_dialog/geometry");
// Rows the opening height leaves room for before the table scrolls.
constexpr int ROWS_SHOWN = 15;

// Shows the smaller of the two margins, the one nearer to failing, at one decimal. For example,
// 92.8 at nominal load and 31.1 at the lowest load give the 31.1.
QString margin_text(double nominal, double lowest)
{
    return fixed_figure(std::min(nominal, lowest), 1);
}

// A failing pair gets a cross before what fails, and a passing but oversized pair gets a warning
// sign before the same text. The rest get a tick and the plant's designation text. verdict_text is
// worked out for every pair but is only used in the first two cases.
QString verdict_of(const en13384::sizing_candidate& c, const en13384::plant& p)
{
    const QString text = QString::fromStdString(en13384::verdict_text(c, p));
    if (!c.passes())
        return QStringLiteral("✘ ") + text;
    if (!c.oversized.empty())
        return QStringLiteral("⚠ ") + text;
    return QStringLiteral("✔ supera ogni verifica") + QString::fromStdString(en13384::designation_fits_text(p));
}

} // namespace

sizing_dialog::sizing_dialog(const en13384::plant& p, const archive_tables& archives, QWidget* parent)
    : QDialog(parent), plant_(p), archives_(archives)
{
    setObjectName(QStringLiteral("sizing_dialog"));
    setWindowTitle(QStringLiteral("Dimensionamento EN 13384-1"));
    every_connector_box_ = named_control<QCheckBox>(this, "every_connector_box",
                                                    QStringLiteral("Prova ogni riga anche come canale da fumo"));
    every_connector_box_->setToolTip(QStringLiteral("Oltre al camino, prova ogni riga dell'archivio come canale da fumo (tutte le coppie)."));
    // The box is disabled when the plant's connector is empty, so the search then tries archive
    // rows only as the chimney.
    every_connector_box_->setEnabled(!p.connector.empty());
    summary_label_ = named_control<QLabel>(this, "summary_label");
    summary_label_->setWordWrap(true);
    candidate_table_ = named_control<QTableWidget>(this, "candidate_table", 0, static_cast<int>(CANDIDATE_COLUMNS));
    // The two pressure headers follow the plant's pressure mode. The figures in those columns come
    // from the same candidate fields in either mode.
    const bool negative = p.pressure == en13384::pressure_mode::negative;
    candidate_table_->setHorizontalHeaderLabels(
        {QStringLiteral("Camino"), QStringLiteral("Canale da fumo"),
         negative ? QStringLiteral("P_Z − P_Ze [Pa]") : QStringLiteral("P_ZOe − P_ZO [Pa]"),
         negative ? QStringLiteral("P_Zemax − P_Zmax [Pa]") : QStringLiteral("P_ZOmin − P_ZOemin [Pa]"),
         QStringLiteral("T_iob − T_ig [K]"), QStringLiteral("Esito")});
    candidate_table_->setToolTip(QStringLiteral("Margini al carico nominale / minimo; negativi dove la verifica non è "
                                                "soddisfatta. Sovradimensionate, in fondo: i fumi sotto i minimi di "
                                                "velocità o di Re della norma."));
    candidate_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    candidate_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    candidate_table_->verticalHeader()->hide();
    // Every column fits its contents at first, and the next line changes only VERDICT.
    candidate_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // What fails may be long: it takes the room left and wraps there, never a horizontal scroll bar.
    candidate_table_->horizontalHeader()->setSectionResizeMode(VERDICT, QHeaderView::Stretch);
    // Rows grow in height to fit verdict text that wraps.
    candidate_table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    use_button_ = named_control<QPushButton>(this, "use_button", QStringLiteral("&Usa"));
    use_button_->setDefault(true);
    use_button_->setToolTip(QStringLiteral("Mette nel progetto le sezioni della riga scelta (annullabile)."));
    auto* close_button = named_control<QPushButton>(this, "close_button", QStringLiteral("&Chiudi"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(every_connector_box_);
    layout->addWidget(summary_label_);
    layout->addWidget(candidate_table_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(use_button_);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // Toggling runs the whole search again in the new connector mode and rebuilds the table.
    connect(every_connector_box_, &QCheckBox::toggled, this, [this] { guarded([this] { search(); }); });
    // Use accepts only when a row is current. fill_table already disables the button when nothing
    // is listed.
    connect(use_button_, &QPushButton::clicked, this, [this] {
        if (chosen() != nullptr)
            accept();
    });
    // A double click accepts at once, with the clicked row as the current one that chosen reads.
    connect(candidate_table_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // The first search runs before the dialog is shown, so opening_size measures columns that
    // already hold their contents.
    search();
}

void sizing_dialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show places the window. Later shows leave it where it is.
    if (placed_)
        return;
    placed_ = true;
    // A stored geometry takes priority. Otherwise the dialog takes the opening size, capped to
    // most of the screen, and is centred on the parent's window.
    if (restore_geometry(*this, SIZING_DIALOG_GEOMETRY_KEY))
        return;
    resize(opening_size().boundedTo(most_of_screen(*this)));
    if (parentWidget() != nullptr)
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

// Wide enough for every column of the candidates, with room for a vertical
// scroll bar, and tall enough for a screenful of rows.
QSize sizing_dialog::opening_size() const
{
    const QHeaderView* header = candidate_table_->horizontalHeader();
    const int frame = 2 * candidate_table_->frameWidth();
    // VERDICT stretches, so its section size is just the room left over. Its content hint is used
    // instead, and the cast reaches sizeHintForColumn through QAbstractItemView, where it is
    // public.
    int columns = static_cast<const QAbstractItemView*>(candidate_table_)->sizeHintForColumn(VERDICT);
    // The other columns resize to their contents, so their section sizes already fit them.
    for (int c = 0; c < VERDICT; ++c)
        columns += header->sectionSize(c);
    const int table_width = columns + candidate_table_->verticalScrollBar()->sizeHint().width() + frame;
    // For example, a 25 px header and 15 rows of 30 px give 475 px, plus the frame.
    const int table_height = header->height() + ROWS_SHOWN * candidate_table_->verticalHeader()->defaultSectionSize() + frame;
    const QMargins margins = layout()->contentsMargins();
    // The height of everything except the table (the box, the label, the buttons and the spacing),
    // taken as the dialog's hint minus the table's own hint.
    const int others_height = sizeHint().height() - candidate_table_->sizeHint().height();
    // The width never drops below the dialog's own size hint.
    return {std::max(sizeHint().width(), table_width + margins.left() + margins.right()), table_height + others_height};
}

void sizing_dialog::done(int result)
{
    // Accept and reject both end here, so the geometry is stored on every close.
    store_geometry(*this, SIZING_DIALOG_GEOMETRY_KEY);
    QDialog::done(result);
}

void sizing_dialog::search()
{
    // result_ is replaced as a whole, so a pointer from chosen holds only until the next search.
    result_ = en13384::size_plant(plant_, archives_,
                                  every_connector_box_->isChecked() ? en13384::connector_search::every_row
                                                                    : en13384::connector_search::keep);
    fill_table();
}

// Row 0 stands for the project's own section. Every other number indexes flue_archive directly and
// is shown with its name, converted from cp1252, and its inner size.
QString sizing_dialog::row_name(int row) const
{
    if (row == 0)
        return QStringLiteral("quello del progetto");
    return QStringLiteral("%1: %2 (%3 mm)")
        .arg(row)
        .arg(QString::fromStdString(cp1252_to_utf8(archives_.flue_archive[row].name)),
             QString::fromStdString(en13384::inner_size_text(archives_, row)));
}

void sizing_dialog::fill_table()
{
    const std::size_t passing = result_.passing_count;
    // Either the passing pairs or at most CLOSEST_SHOWN of the closest. The table lists only
    // these, while the summary counts every candidate tried.
    const std::span<const en13384::sizing_candidate> shown = result_.shown(CLOSEST_SHOWN);
    summary_label_->setText(
        passing > 0 ? QStringLiteral("%1 coppie provate: %2 superano ogni verifica, dalla più piccola.")
                          .arg(result_.candidates.size())
                          .arg(passing)
                    : QStringLiteral("%1 coppie provate: %2. Le più vicine, con ciò che non è soddisfatto:")
                          .arg(result_.candidates.size())
                          .arg(QString::fromUtf8(en13384::NONE_PASSES_TEXT)));
    // Pairs that pass but are not sound are the oversized ones at the bottom. For example, 12
    // passing and 9 sound give a note of 3.
    if (const std::size_t oversized = passing - result_.sound_count; oversized > 0)
        summary_label_->setText(summary_label_->text() +
                                QStringLiteral(" In fondo le %1 sovradimensionate: i fumi sotto i minimi della norma.")
                                    .arg(oversized));
    for (const std::string& fitting : en13384::fitting_lines(result_))
        summary_label_->setText(summary_label_->text() + QStringLiteral("\n") + QString::fromStdString(fitting));
    // An archive row has no designation: each keeps the project's, as the label says.
    for (const std::string& kept : en13384::kept_designations_text(plant_))
        summary_label_->setText(summary_label_->text() + QStringLiteral("\n") + QString::fromStdString(kept).trimmed());
    // Resetting the row count drops the rows of an earlier search before the loop rewrites each
    // remaining row.
    candidate_table_->setRowCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const en13384::sizing_candidate& c = shown[i];
        const int r = static_cast<int>(i);
        candidate_table_->setItem(r, CHIMNEY, read_only_cell(row_name(c.chimney_row)));
        candidate_table_->setItem(r, CONNECTOR, read_only_cell(row_name(c.connector_row)));
        // A candidate with a message stopped before its margins were known, so its three margin
        // cells stay empty.
        const bool ended = c.message.empty();
        const auto margin_cell = [ended](double nominal, double lowest) {
            return read_only_cell(ended ? margin_text(nominal, lowest) : QString());
        };
        candidate_table_->setItem(r, PRESSURE, margin_cell(c.nominal.pressure_pa, c.lowest.pressure_pa));
        candidate_table_->setItem(r, MAX_PRESSURE, margin_cell(c.nominal.max_pressure_pa, c.lowest.max_pressure_pa));
        candidate_table_->setItem(r, TEMPERATURE, margin_cell(c.nominal.temperature_k, c.lowest.temperature_k));
        candidate_table_->setItem(r, VERDICT, read_only_cell(verdict_of(c, plant_)));
    }
    // Selecting the first row, the smallest or closest pair, makes Use work at once.
    if (!shown.empty())
        candidate_table_->selectRow(0);
    use_button_->setEnabled(!shown.empty());
}

const en13384::sizing_candidate* sizing_dialog::chosen() const
{
    // A current row of −1, or one past the shown span, gives null. Otherwise table row i is
    // element i of the span fill_table listed.
    const int row = candidate_table_->currentRow();
    const std::span<const en13384::sizing_candidate> shown = result_.shown(CLOSEST_SHOWN);
    if (row < 0 || static_cast<std::size_t>(row) >= shown.size())
        return nullptr;
    return &shown[static_cast<std::size_t>(row)];
}
