// The grids of the archive forms: the heading row is the grid's header and
// stays in view while the rows scroll; the first column shows each row's
// number and cannot be edited.
#pragma once

#include <QString>

#include <span>
#include <string>

class QDialog;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

struct grid_column {
    QString heading;
    double width_factor; // column width = Trunc(factor x form width)
};

// Covers the screen with the form, then places the grid at 1,1 with
// Trunc(0.99 W) x Trunc(0.85 H) and the button 10 pixels below it at Trunc(0.45 W).
void lay_out_grid_form(QDialog& form, QTableWidget& grid, QPushButton& ok);

// Empties the grid and gives it its columns and rows 1..rows, numbered in column 0.
void set_up_grid(QTableWidget& grid, std::span<const grid_column> columns, int rows, int form_width);

// A cell showing UTF-8 text; numbers are right-aligned like their fixed-point text.
QTableWidgetItem* text_cell(const std::string& utf8, bool editable);
QTableWidgetItem* number_cell(const std::string& text, bool editable);
