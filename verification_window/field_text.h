// Figures in the fields of the EN 13384-1 window: shown with a decimal comma
// and no needless digits, read as typed ("," or "."), and a refused text
// marked at its field with the message, not by colour alone.
#pragma once

#include "en13384/plant.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The window's edits: the plant as it stands, an edit that makes another
// one (the refusal of a figure the plant cannot hold, empty when taken), a
// field whose text is refused (message) or right again (empty), and a word
// to the user about what became of a refused text.
struct plant_editor {
    std::function<const en13384::plant&()> current;
    std::function<QString(const QString& what, const QString& field, en13384::plant after)> change;
    std::function<void(const QString& field, const QString& message)> refuse;
    std::function<void(const QString& message)> tell;
};

// A figure as the window shows it: a decimal comma, no needless digits.
QString number_text(double value);
QString number_text(const std::optional<double>& value);
// A figure with decimals decimals and a decimal comma.
QString fixed_figure(double value, int decimals);
// A message of the calculation with its figures' decimal points made commas.
QString italian_figures(const QString& message);

struct field_reading {
    std::optional<double> value; // empty for a blank optional field
    QString refusal;             // why the text is no figure, empty when it is one
};

// A figure typed in the field named label; blank is empty when optional, else 0.
field_reading read_field(const QString& text, const QString& label, bool optional);

// What the user is told when a refused text gives way to the figure before it (empty: a blank field).
QString restored_text(const QString& refusal, const QString& previous);

// Whether text already shows value, so a refresh leaves what the user is typing alone.
bool shows(const QString& text, const std::optional<double>& value);

// Sets a control's tooltip and its F1 help text together.
void set_help(QWidget& control, const QString& help);

// Shows a field's help text (its What's This) below it: F1 on the field, or a right click on its label.
void show_field_help(QWidget& field);

// Gives a figure's field the room of six digits and their decimals.
void fit_figures(QLineEdit& field);

// Marks a field as refused (its tooltip then begins with the message), or clears the mark.
void mark_field(QWidget& field, const QString& message);
