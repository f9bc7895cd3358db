/*
 * Shows the climate archive read-only in a grid that covers the screen, built as climate_table is,
 * but with the grid and button as public members StringGrid1 and OKButton. showEvent hands inizia
 * to on_opening. inizia lays the form out, resets the grid to 200 numbered rows and fills in the
 * locality, altitude and temperature from the archive tables held by reference.
 */
#include "archives/input_tempest.h"

#include "archives/archive_grid.h"
#include "archives/archive_tables.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableWidget>

Tinputtest::Tinputtest(const archive_tables& archives, QWidget* parent)
    : QDialog(parent), archives_(archives)
{
    setObjectName(QStringLiteral("inputtest"));
    setWindowTitle(QStringLiteral("Immissione dati temperature esterne di progetto"));
    StringGrid1 = named_control<QTableWidget>(this, "StringGrid1");
    // Editing is off both here and on each cell.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OKButton = named_control<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void Tinputtest::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    on_opening(*e, [this] { inizia(); });
}

void Tinputtest::inizia()
{
    static const grid_column columns[] = {{QStringLiteral("cod"), 0.04},
                                          {QStringLiteral("Città"), 0.25},
                                          {QStringLiteral("Alt s.l.m[m]"), 0.1},
                                          {QStringLiteral("T esterna [C]"), 0.1}};
    lay_out_grid_form(*this, *StringGrid1, *OKButton);
    // width() is read after the layout, so the columns scale to the covered screen.
    set_up_grid(*StringGrid1, columns, CLIMATE_ARCHIVE_SIZE, width());
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k) {
        // A row the file never filled shows an empty name and zeros.
        const climate_entry& row = archives_.climate_archive[k];
        StringGrid1->setItem(k - 1, 1, text_cell(cp1252_to_utf8(row.locality), false));
        StringGrid1->setItem(k - 1, 2, number_cell(fixed_text(row.altitude, 6, 0), false));
        StringGrid1->setItem(k - 1, 3, number_cell(fixed_text(row.winter_temperature, 6, 0), false));
    }
}
