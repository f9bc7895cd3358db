// Grid cells that remember what they were filled with: the text, and for a
// number the exact value behind its rounded text. A cell whose text the user
// left as it was gives back that exact value, so a value does not lose its
// decimals by passing through a grid; an edited cell is read as typed.
#pragma once

#include <QString>

#include <optional>

class QTableWidgetItem;

// The cell's current text is what it was filled with (a text cell).
void remember_filled_text(QTableWidgetItem& cell);

// The cell shows value (rounded to its text); reading it unchanged gives value.
void remember_filled_number(QTableWidgetItem& cell, double value);

// The text typed since the cell was filled, or nothing while it still shows the filled text.
std::optional<QString> edited_text(const QTableWidgetItem& cell);

// edited_text, and from then on the cell counts as filled with what was typed,
// so a second reading gives the same without reading the text anew.
std::optional<QString> take_edit(QTableWidgetItem& cell);

// The number the cell holds: its exact value while unchanged, else the typed
// number ("." or "," as separator, blank gives 0); nothing when the text is
// not a number.
std::optional<double> cell_number(const QTableWidgetItem& cell);

// cell_number, and from then on the cell counts as filled with that number.
std::optional<double> take_number(QTableWidgetItem& cell);
