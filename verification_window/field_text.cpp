#include "verification_window/field_text.h"

#include "platform/text.h"

#include <QWhatsThis>
#include <QWidget>

#include <cmath>

namespace {

const char* const HELP_PROPERTY = "field_help";
constexpr int SHOWN_DIGITS = 10;

} // namespace

QString number_text(double value)
{
    return QString::number(value, 'g', SHOWN_DIGITS);
}

QString number_text(const std::optional<double>& value)
{
    return value ? number_text(*value) : QString();
}

field_reading read_field(const QString& text, const QString& label, bool optional)
{
    if (optional && text.trimmed().isEmpty())
        return {};
    if (const std::optional<double> value = read_typed_number(text.toStdString()))
        return {.value = value, .refusal = {}};
    return {.value = std::nullopt,
            .refusal = QStringLiteral("«%1»: «%2» non è un numero").arg(label, text.trimmed())};
}

bool shows(const QString& text, const std::optional<double>& value)
{
    if (text.trimmed().isEmpty())
        return !value.has_value();
    const std::optional<double> typed = read_typed_number(text.toStdString());
    return typed && value && number_text(*typed) == number_text(*value);
}

void mark_field(QWidget& field, const QString& message)
{
    if (!field.property(HELP_PROPERTY).isValid())
        field.setProperty(HELP_PROPERTY, field.toolTip());
    const QString help = field.property(HELP_PROPERTY).toString();
    field.setToolTip(message.isEmpty() ? help : QStringLiteral("⚠ %1\n%2").arg(message, help));
    field.setStatusTip(message);
    field.setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("border: 2px solid #c00000;"));
}

void show_field_help(QWidget& field)
{
    QWhatsThis::showText(field.mapToGlobal(QPoint(0, field.height())), field.whatsThis(), &field);
}
