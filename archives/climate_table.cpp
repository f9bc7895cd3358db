/*
 * Shows the climate archive read-only in a grid that covers the screen. The constructor creates
 * the named grid and the OK button and turns off editing. showEvent hands start_afresh to
 * on_opening, which lays the form out again and refills all 200 rows from the archive tables held
 * by reference. OK only accepts the dialog.
 */
#include "archives/climate_table.h"

#include "archives/archive_grid.h"
#include "archives/archive_tables.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableWidget>

climate_table::climate_table(const archive_tables& archives, QWidget* parent)
    : QDialog(parent), archives_(archives)
{
    setObjectName(QStringLiteral("climate_table"));
    setWindowTitle(QStringLiteral("Immissione dati temperature esterne di progetto"));
    climate_grid_ = named_control<QTableWidget>(this, "climate_grid");
    // The grid refuses editing here, and every cell is also made non-editable.
    climate_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ok_button_ = named_control<QPushButton>(this, "ok_button", QStringLiteral("OK"));
    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
}

void climate_table::showEvent(QShowEvent* e)
{
    // The base handler runs first, before the grid is rebuilt.
    QDialog::showEvent(e);
    on_opening(*e, [this] { start_afresh(); });
}

void climate_table::start_afresh()
{
    static const grid_column columns[] = {{QStringLiteral("cod"), 0.04},
                                          {QStringLiteral("Città"), 0.25},
                                          {QStringLiteral("Alt s.l.m[m]"), 0.1},
                                          {QStringLiteral("T esterna [C]"), 0.1}};
    lay_out_grid_form(*this, *climate_grid_, *ok_button_);
    // width() is read after lay_out_grid_form, so the column widths follow the form's new size.
    set_up_grid(*climate_grid_, columns, CLIMATE_ARCHIVE_SIZE, width());
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k) {
        // A row never filled from the file shows an empty name and the zero defaults.
        const climate_entry& row = archives_.climate_archive[k];
        climate_grid_->setItem(k - 1, 1, text_cell(cp1252_to_utf8(row.locality), false));
        climate_grid_->setItem(k - 1, 2, number_cell(fixed_text(row.altitude, 6, 0), false));
        climate_grid_->setItem(k - 1, 3, number_cell(fixed_text(row.winter_temperature, 6, 0), false));
    }
}
