#include "verification_window/verdict_pane.h"

#include "platform/controls.h"
#include "platform/text.h"
#include "verification_window/engineer_words.h"
#include "verification_window/field_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum check_column { CHECK, LEFT, RELATION, RIGHT, MARK, CHECK_COLUMNS };

const QString FAILED = QStringLiteral("✘ NON soddisfatta");

// The check table's name, first in its cell.
QString shown_name(en13384::check_kind kind)
{
    return QString::fromStdString(en13384::sentence_case(en13384::check_name(kind)));
}

QString side(const std::string& symbol, double value, en13384::check_kind kind)
{
    return QStringLiteral("%1 = %2 %3")
        .arg(QString::fromStdString(symbol), fixed_figure(value, 1), QString::fromUtf8(en13384::check_unit(kind)));
}

// A title on a row of its own, across the table: a column of titles would narrow the checks'.
void add_title_row(QTableWidget& table, const QString& title)
{
    const int row = table.rowCount();
    table.insertRow(row);
    auto* cell = read_only_cell(title);
    QFont bold = cell->font();
    bold.setBold(true);
    cell->setFont(bold);
    table.setItem(row, CHECK, cell);
    table.setSpan(row, CHECK, 1, CHECK_COLUMNS);
}

// A side of a designation's check with what it stands for on a line of its own,
// "T_W = 140,0 °C" over "(carico nominale)": on one line it would widen the table past a laptop's pane.
QString two_lines(const std::string& side)
{
    QString text = QString::fromStdString(side);
    if (const qsizetype open = text.indexOf(QStringLiteral(" (")); open > 0)
        text[open] = u'\n';
    return text;
}

// A section's designation as a title, then each of its checks with both sides
// and a mark, after the method's own.
void add_designation_rows(QTableWidget& table, const QString& title, const en13384::designation_verdict& verdict)
{
    add_title_row(table, QStringLiteral("%1: %2").arg(title, QString::fromStdString(verdict.text)));
    for (const en13384::designation_check& c : verdict.checks) {
        const int row = table.rowCount();
        table.insertRow(row);
        table.setItem(row, CHECK, read_only_cell(shown_name(c.kind)));
        table.setItem(row, LEFT, read_only_cell(two_lines(en13384::declared_side(c))));
        table.setItem(row, RELATION, read_only_cell(QStringLiteral("≥")));
        table.setItem(row, RIGHT, read_only_cell(two_lines(en13384::required_side(c))));
        auto* mark = read_only_cell(c.ok ? QStringLiteral("✔ idonea") : QStringLiteral("✘ NON idonea"));
        mark->setForeground(c.ok ? QColor(0, 96, 0) : QColor(176, 0, 0));
        table.setItem(row, MARK, mark);
    }
}

} // namespace

verdict_pane::verdict_pane(QLabel* headline, QWidget* parent) : QWidget(parent), headline_(headline)
{
    setObjectName(QStringLiteral("verdict_pane"));
    headline_->setWordWrap(true);
    headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    check_table_ = named_control<QTableWidget>(this, "check_table", 0, static_cast<int>(CHECK_COLUMNS));
    check_table_->setHorizontalHeaderLabels({QStringLiteral("Verifica"),
                                             QStringLiteral("Valore"), QString(), QStringLiteral("Limite"),
                                             QStringLiteral("Esito")});
    check_table_->verticalHeader()->hide();
    check_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The checks' names take the room the figures leave, on two lines where a pane is narrow.
    check_table_->horizontalHeader()->setSectionResizeMode(CHECK, QHeaderView::Stretch);
    check_table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    check_table_->setToolTip(QStringLiteral("Ogni verifica con i due membri della disuguaglianza, ricalcolata a ogni modifica."));
    // The method's outdoor temperature of the temperature check, which is not the site's design temperature.
    outdoor_label_ = named_control<QLabel>(this, "outdoor_temperature_label");
    outdoor_label_->setWordWrap(true);
    warning_list_ = named_control<QListWidget>(this, "warning_list");
    warning_list_->setWordWrap(true);
    warning_list_->setToolTip(QStringLiteral("Avvertenze sul calcolo e sui dati."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check_table_, 2);
    layout->addWidget(outdoor_label_);
    layout->addWidget(new QLabel(QStringLiteral("Avvertenze:"), this));
    layout->addWidget(warning_list_, 1);
}

void verdict_pane::show_verdicts(const en13384::verification& v, const en13384::plant& p)
{
    // A product that does not fit fails the plant, as the report and the command line say.
    const bool passed = v.passed() && v.designation.passed();
    headline_->setText(passed       ? QStringLiteral("✔ Verificato: ogni verifica è soddisfatta a entrambi i carichi.")
                       : v.passed() ? QStringLiteral("✘ Non verificato: le verifiche del metodo sono soddisfatte, "
                                                     "ma un prodotto non è idoneo.")
                                    : QStringLiteral("✘ Non verificato: almeno una verifica non è soddisfatta."));
    headline_->setStyleSheet(passed ? QStringLiteral("color: #006000; font-weight: bold;")
                                    : QStringLiteral("color: #b00000; font-weight: bold;"));
    check_table_->clearSpans();
    check_table_->setRowCount(0);
    for (const auto& [load, result] : {std::pair{QStringLiteral("Carico nominale"), &v.nominal},
                                       std::pair{QStringLiteral("Carico minimo"), &v.lowest}}) {
        add_title_row(*check_table_, load);
        for (const en13384::check_result& c : result->checks) {
            const int row = check_table_->rowCount();
            check_table_->insertRow(row);
            check_table_->setItem(row, CHECK, read_only_cell(shown_name(c.kind)));
            check_table_->setItem(row, LEFT, read_only_cell(side(c.left_symbol, c.left, c.kind)));
            check_table_->setItem(row, RELATION, read_only_cell(c.at_least ? QStringLiteral("≥") : QStringLiteral("≤")));
            check_table_->setItem(row, RIGHT, read_only_cell(side(c.right_symbol, c.right, c.kind)));
            auto* mark = read_only_cell(c.ok ? QStringLiteral("✔ soddisfatta") : FAILED);
            mark->setForeground(c.ok ? QColor(0, 96, 0) : QColor(176, 0, 0));
            check_table_->setItem(row, MARK, mark);
        }
    }
    if (v.designation.connector)
        add_designation_rows(*check_table_, QStringLiteral("Designazione del canale da fumo"), *v.designation.connector);
    if (v.designation.chimney)
        add_designation_rows(*check_table_, QStringLiteral("Designazione del camino"), *v.designation.chimney);
    if (!v.designation.passed())
        headline_->setText(headline_->text() +
                           QStringLiteral("\n✘ Designazione dei prodotti non idonea all'impianto: vedi le righe «Designazione»."));
    outdoor_label_->setText(QStringLiteral("T_iob è calcolata con la temperatura esterna T_uo = %1 °C del metodo, "
                                           "non con la temperatura di progetto del sito.")
                                .arg(fixed_figure(v.nominal.maximum.t_uo_c, 1)));
    warning_list_->clear();
    for (const std::string& w : v.warnings)
        warning_list_->addItem(in_engineer_words(w, p));
}

int verdict_pane::missing_width() const
{
    // A cell's text has a focus frame's margin and a pixel more on either side, and a grid line.
    const int cell_margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, check_table_) + 1) + 1;
    int width = 0;
    for (int c = 0; c < check_table_->columnCount(); ++c) {
        int column = check_table_->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < check_table_->rowCount(); ++r)
            if (const QTableWidgetItem* item = check_table_->item(r, c); item != nullptr && check_table_->columnSpan(r, c) == 1)
                for (const QString& line : item->text().split(u'\n'))
                    column = std::max(column, QFontMetrics(item->font()).horizontalAdvance(line) + cell_margin);
        width += column;
    }
    // Room for a check that fails after the next edit.
    const int failed = QFontMetrics(check_table_->font()).horizontalAdvance(FAILED) + cell_margin;
    return width + std::max(0, failed - check_table_->columnWidth(MARK)) - check_table_->viewport()->width();
}

void verdict_pane::show_stop(const QString& why)
{
    headline_->setText(QStringLiteral("⚠ Calcolo fermo: %1").arg(why));
    headline_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    check_table_->clearSpans();
    check_table_->setRowCount(0);
    outdoor_label_->clear();
    warning_list_->clear();
}
