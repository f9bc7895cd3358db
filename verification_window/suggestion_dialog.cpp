/*
 * Lists what en13384::suggest proposes for the plant, one quantity per row, and lets Use accept
 * the chosen change. The suggestions are computed once, in the constructor's initializer, and the
 * archives are passed only when the flue archive is loaded. fill_table shows them and preselects
 * the first one that was found. chosen yields only rows whose suggestion was found, and the Use
 * button follows it on every change of selection.
 */
#include "verification_window/suggestion_dialog.h"

#include "platform/controls.h"
#include "verification_window/window_geometry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order, with SUGGESTION_COLUMNS as the count used to size the table.
enum suggestion_column { QUANTITY, PROPOSAL, SUGGESTION_COLUMNS };

} // namespace

suggestion_dialog::suggestion_dialog(const en13384::plant& p, const archive_tables& archives, QWidget* parent)
    : QDialog(parent), plant_(p), set_(en13384::suggest(p, archives.flue_loaded ? &archives : nullptr))
{
    setObjectName(QStringLiteral("suggestion_dialog"));
    setWindowTitle(QStringLiteral("Cosa cambiare"));
    summary_label_ = named_control<QLabel>(this, "summary_label");
    summary_label_->setWordWrap(true);
    auto* margins_label = named_control<QLabel>(
        this, "margins_label",
        QStringLiteral("Margini: il primo numero al carico nominale, il secondo al minimo (92,8/31,1: 92,8 al "
                       "nominale, 31,1 al minimo); in Pa le pressioni, in K la temperatura; positivi quando la "
                       "verifica è soddisfatta."));
    margins_label->setWordWrap(true);
    suggestion_table_ =
        named_control<QTableWidget>(this, "suggestion_table", 0, static_cast<int>(SUGGESTION_COLUMNS));
    suggestion_table_->setHorizontalHeaderLabels({QStringLiteral("Grandezza"), QStringLiteral("Proposta")});
    suggestion_table_->setToolTip(QStringLiteral("Una grandezza alla volta, le altre come sono; margini al carico "
                                                 "nominale / minimo."));
    suggestion_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    suggestion_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    suggestion_table_->setWordWrap(true);
    suggestion_table_->verticalHeader()->hide();
    // The name column fits its text, and the proposal column takes the rest of the width and
    // wraps, with rows growing to match.
    suggestion_table_->horizontalHeader()->setSectionResizeMode(QUANTITY, QHeaderView::ResizeToContents);
    suggestion_table_->horizontalHeader()->setSectionResizeMode(PROPOSAL, QHeaderView::Stretch);
    suggestion_table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    use_button_ = named_control<QPushButton>(this, "use_button", QStringLiteral("&Usa"));
    use_button_->setDefault(true);
    use_button_->setToolTip(QStringLiteral("Mette nel progetto la modifica della riga scelta (annullabile)."));
    auto* close_button = named_control<QPushButton>(this, "close_button", QStringLiteral("&Chiudi"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_label_);
    layout->addWidget(margins_label);
    layout->addWidget(suggestion_table_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(use_button_);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // Use stays enabled only while the selected row holds a found suggestion.
    connect(suggestion_table_, &QTableWidget::itemSelectionChanged, this,
            [this] { use_button_->setEnabled(chosen() != nullptr); });
    connect(use_button_, &QPushButton::clicked, this, [this] {
        if (chosen() != nullptr)
            accept();
    });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    fill_table();
    // Unlike the sizing dialog, the size is a fixed 900×400, capped to most of the screen, with no
    // stored geometry.
    resize(QSize(900, 400).boundedTo(most_of_screen(*this)));
}

void suggestion_dialog::fill_table()
{
    // A stopped calculation shows its message in place of the pass or fail summary. The table
    // still lists whatever items there are.
    if (!set_.message.empty())
        summary_label_->setText(QStringLiteral("Calcolo fermo: %1").arg(QString::fromStdString(set_.message)));
    else
        summary_label_->setText(set_.passes() ? QStringLiteral("Il camino supera ogni verifica. Riserva: fin dove "
                                                             "ciascuna grandezza può cambiare, le altre come sono.")
                                            : QStringLiteral("Il camino non supera ogni verifica. La minima modifica "
                                                             "di una grandezza che fa superare ogni verifica:"));
    suggestion_table_->setRowCount(static_cast<int>(set_.items.size()));
    for (std::size_t i = 0; i < set_.items.size(); ++i) {
        const en13384::suggestion& s = set_.items[i];
        const std::string text = en13384::suggestion_text(s, plant_.pressure);
        const std::string name = en13384::info_of(s.what).name;
        // The line without the quantity's name, which has a column of its own.
        const std::string proposal = text.starts_with(name) ? text.substr(text.find(": ") + 2) : text;
        const int r = static_cast<int>(i);
        suggestion_table_->setItem(r, QUANTITY, read_only_cell(QString::fromStdString(name)));
        suggestion_table_->setItem(r, PROPOSAL, read_only_cell(QString::fromStdString(proposal)));
    }
    // Only the first found suggestion is preselected. If none was found, nothing is selected and
    // Use stays disabled.
    for (std::size_t i = 0; i < set_.items.size(); ++i)
        if (set_.items[i].found) {
            suggestion_table_->selectRow(static_cast<int>(i));
            break;
        }
    use_button_->setEnabled(chosen() != nullptr);
}

const en13384::suggestion* suggestion_dialog::chosen() const
{
    const int row = suggestion_table_->currentRow();
    // A current row can remain after the selection is cleared, so an empty selection also counts
    // as no choice.
    if (row < 0 || row >= suggestion_table_->rowCount() || suggestion_table_->selectedItems().isEmpty())
        return nullptr;
    const en13384::suggestion& s = set_.items[static_cast<std::size_t>(row)];
    // A row whose suggestion was not found is listed but can't be used.
    return s.found ? &s : nullptr;
}
