/*
 * Keeps two Qt user-role values on a table cell: the text it was filled with, and the exact number
 * behind that text. edited_text compares the current text with the stored text. cell_number
 * returns the stored number while the text is unchanged, and parses the text otherwise. The take_
 * functions store what they read as the new filled state, so reading the cell again reports no
 * edit.
 */
#include "platform/filled_cell.h"

#include "platform/text.h"

#include <QTableWidgetItem>

namespace {

constexpr int FILLED_TEXT = Qt::UserRole;
constexpr int FILLED_NUMBER = Qt::UserRole + 1;

std::optional<double> typed_number(const QString& text)
{
    return read_typed_number(text.toStdString());
}

} // namespace

void remember_filled_text(QTableWidgetItem& cell)
{
    cell.setData(FILLED_TEXT, cell.text());
    // Clears any number stored earlier, so a text cell that is later read as a number is parsed
    // from its own text.
    cell.setData(FILLED_NUMBER, QVariant());
}

void remember_filled_number(QTableWidgetItem& cell, double value)
{
    cell.setData(FILLED_TEXT, cell.text());
    cell.setData(FILLED_NUMBER, value);
}

std::optional<QString> edited_text(const QTableWidgetItem& cell)
{
    const QVariant filled = cell.data(FILLED_TEXT);
    const QString text = cell.text();
    // A cell that was never filled has no stored text, so all of its text counts as edited.
    if (filled.isValid() && text == filled.toString())
        return std::nullopt;
    return text;
}

std::optional<QString> take_edit(QTableWidgetItem& cell)
{
    std::optional<QString> edit = edited_text(cell);
    if (edit)
        remember_filled_text(cell);
    return edit;
}

std::optional<double> cell_number(const QTableWidgetItem& cell)
{
    if (const std::optional<QString> edit = edited_text(cell))
        return typed_number(*edit);
    const QVariant filled = cell.data(FILLED_NUMBER);
    return filled.isValid() ? filled.toDouble() : typed_number(cell.text());
}

std::optional<double> take_number(QTableWidgetItem& cell)
{
    const std::optional<double> value = cell_number(cell);
    if (value)
        remember_filled_number(cell, *value);
    return value;
}
