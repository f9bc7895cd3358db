/*
 * Builds and places the grids of the archive forms. lay_out_grid_form sizes the form and derives
 * the grid and button positions from it. set_up_grid resets the grid and numbers column 0, and the
 * cell helpers make the items the forms put in the other columns.
 */
#include "archives/archive_grid.h"

#include "platform/seams.h"
#include "platform/text.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

QTableWidgetItem* make_cell(const std::string& utf8, bool editable)
{
    auto* cell = new QTableWidgetItem(QString::fromStdString(utf8));
    if (!editable)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

} // namespace

void lay_out_grid_form(QDialog& form, QTableWidget& grid, QPushButton& ok)
{
    cover_screen(form);
    const int w = form.width();
    const int h = form.height();
    // Example: a 1920 × 1080 form gives a 1900 × 918 grid and the button at x 864, y 928.
    grid.setGeometry(1, 1, trunc_of(0.99, w), trunc_of(0.85, h));
    ok.move(trunc_of(0.45, w), grid.height() + 10);
}

void set_up_grid(QTableWidget& grid, std::span<const grid_column> columns, int rows, int form_width)
{
    // clear drops every item and header, so nothing from an earlier showing survives.
    grid.clear();
    grid.setColumnCount(static_cast<int>(columns.size()));
    grid.setRowCount(rows);
    grid.verticalHeader()->hide();
    for (int c = 0; c < grid.columnCount(); ++c) {
        const grid_column& column = columns[static_cast<std::size_t>(c)];
        grid.setHorizontalHeaderItem(c, new QTableWidgetItem(column.heading));
        grid.setColumnWidth(c, trunc_of(column.width_factor, form_width));
    }
    for (int k = 1; k <= rows; ++k) {
        QTableWidgetItem* number = number_cell(right_aligned(std::to_string(k), 2), false);
        // The button colour sets the number column apart from the data cells.
        number->setBackground(grid.palette().button());
        grid.setItem(k - 1, 0, number);
    }
}

QTableWidgetItem* text_cell(const std::string& utf8, bool editable)
{
    return make_cell(utf8, editable);
}

QTableWidgetItem* number_cell(const std::string& text, bool editable)
{
    QTableWidgetItem* cell = make_cell(text, editable);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}
