#include "verification_window/verdict_pane.h"

#include "platform/controls.h"
#include "platform/text.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum check_column { LOAD, CHECK, LEFT, RELATION, RIGHT, MARK, CHECK_COLUMNS };

QString check_name(en13384::check_kind kind)
{
    switch (kind) {
    case en13384::check_kind::pressure: return QStringLiteral("Pressione");
    case en13384::check_kind::max_pressure: return QStringLiteral("Tiraggio massimo");
    case en13384::check_kind::temperature: return QStringLiteral("Temperatura");
    }
    return {};
}

QString side(const std::string& symbol, double value, en13384::check_kind kind)
{
    const char* unit = kind == en13384::check_kind::temperature ? "°C" : "Pa";
    return QStringLiteral("%1 = %2 %3")
        .arg(QString::fromStdString(symbol), QString::fromStdString(fixed_text(value, 0, 1)), QString::fromUtf8(unit));
}

// Each check of a section's designation, both sides and a mark, after the method's own.
void add_designation_rows(QTableWidget& table, const QString& section, const en13384::designation_verdict& verdict)
{
    for (const en13384::designation_check& c : verdict.checks) {
        const int row = table.rowCount();
        table.insertRow(row);
        table.setItem(row, LOAD, read_only_cell(section));
        QString rule = QString::fromUtf8(en13384::rule_name(c.rule));
        rule[0] = rule[0].toUpper();
        auto* check = read_only_cell(QStringLiteral("Designazione: %1").arg(rule));
        check->setToolTip(QString::fromStdString(verdict.text));
        table.setItem(row, CHECK, check);
        table.setItem(row, LEFT, read_only_cell(QString::fromStdString(en13384::declared_side(c))));
        table.setItem(row, RELATION, read_only_cell(QStringLiteral("≥")));
        table.setItem(row, RIGHT, read_only_cell(QString::fromStdString(en13384::required_side(c))));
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
    check_table_->setHorizontalHeaderLabels({QStringLiteral("Carico"), QStringLiteral("Verifica"),
                                             QStringLiteral("Valore"), QString(), QStringLiteral("Limite"),
                                             QStringLiteral("Esito")});
    check_table_->verticalHeader()->hide();
    check_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    check_table_->setToolTip(QStringLiteral("Ogni verifica con i due membri della disuguaglianza, ricalcolata a ogni modifica."));
    warning_list_ = named_control<QListWidget>(this, "warning_list");
    warning_list_->setWordWrap(true);
    warning_list_->setToolTip(QStringLiteral("Avvertenze sul calcolo e sui dati."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check_table_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Avvertenze:"), this));
    layout->addWidget(warning_list_, 1);
}

void verdict_pane::show_verdicts(const en13384::verification& v)
{
    headline_->setText(v.passed() ? QStringLiteral("✔ Verificato: ogni verifica è soddisfatta a entrambi i carichi.")
                                  : QStringLiteral("✘ Non verificato: almeno una verifica non è soddisfatta."));
    headline_->setStyleSheet(v.passed() ? QStringLiteral("color: #006000; font-weight: bold;")
                                        : QStringLiteral("color: #b00000; font-weight: bold;"));
    check_table_->setRowCount(0);
    for (const auto& [load, result] : {std::pair{QStringLiteral("Nominale"), &v.nominal},
                                       std::pair{QStringLiteral("Minimo"), &v.lowest}}) {
        for (const en13384::check_result& c : result->checks) {
            const int row = check_table_->rowCount();
            check_table_->insertRow(row);
            check_table_->setItem(row, LOAD, read_only_cell(load));
            check_table_->setItem(row, CHECK, read_only_cell(check_name(c.kind)));
            check_table_->setItem(row, LEFT, read_only_cell(side(c.left_symbol, c.left, c.kind)));
            check_table_->setItem(row, RELATION, read_only_cell(c.at_least ? QStringLiteral("≥") : QStringLiteral("≤")));
            check_table_->setItem(row, RIGHT, read_only_cell(side(c.right_symbol, c.right, c.kind)));
            auto* mark = read_only_cell(c.ok ? QStringLiteral("✔ soddisfatta") : QStringLiteral("✘ NON soddisfatta"));
            mark->setForeground(c.ok ? QColor(0, 96, 0) : QColor(176, 0, 0));
            check_table_->setItem(row, MARK, mark);
        }
    }
    if (v.designation.connector)
        add_designation_rows(*check_table_, QStringLiteral("Canale da fumo"), *v.designation.connector);
    if (v.designation.chimney)
        add_designation_rows(*check_table_, QStringLiteral("Camino"), *v.designation.chimney);
    if (!v.designation.passed()) {
        headline_->setText(headline_->text() +
                           QStringLiteral("\n✘ Designazione dei prodotti non idonea all'impianto: vedi le righe «Designazione»."));
        headline_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    }
    warning_list_->clear();
    for (const std::string& w : v.warnings)
        warning_list_->addItem(QString::fromStdString(w));
}

void verdict_pane::show_stop(const QString& why)
{
    headline_->setText(QStringLiteral("⚠ Calcolo fermo: %1").arg(why));
    headline_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    check_table_->setRowCount(0);
    warning_list_->clear();
}
