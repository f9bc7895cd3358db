/*
 * Turns figures into the window's text with a decimal comma, reads typed text back as numbers, and
 * marks refused fields. read_field and shows read typed text through read_typed_number, and shows
 * compares the result through number_text, so the same figure typed two ways counts as equal.
 * mark_field saves a field's own tooltip in a dynamic property the first time the field is marked,
 * and a later clear brings it back.
 */
#include "verification_window/field_text.h"

#include "platform/text.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QWhatsThis>
#include <QWidget>

#include <cmath>

namespace {

const char* const HELP_PROPERTY = "field_help";
constexpr int SHOWN_DIGITS = 10;
// Six digits and two decimals, as a field must show whole.
const QString WIDEST_FIGURE = QStringLiteral("888888,888");

} // namespace

QString number_text(double value)
{
    // Ten significant digits in 'g' form drop trailing zeros: 2.50 gives "2,5".
    return QString::number(value, 'g', SHOWN_DIGITS).replace(u'.', u',');
}

QString fixed_figure(double value, int decimals)
{
    return QString::fromStdString(fixed_text(value, 0, decimals)).replace(u'.', u',');
}

QString italian_figures(const QString& message)
{
    // One point between digits: clause numbers such as 5.10.4 keep theirs.
    static const QRegularExpression figure(QStringLiteral("(?<![\\d.])(\\d+)\\.(\\d+)(?![\\d.])"));
    // Example: "1.5 volte" becomes "1,5 volte".
    return QString(message).replace(figure, QStringLiteral("\\1,\\2"));
}

QString number_text(const std::optional<double>& value)
{
    return value ? number_text(*value) : QString();
}

field_reading read_field(const QString& text, const QString& label, bool optional)
{
    // A blank optional field gives no value and no refusal.
    if (optional && text.trimmed().isEmpty())
        return {};
    if (const std::optional<double> value = read_typed_number(text.toStdString()))
        return {.value = value, .refusal = {}};
    return {.value = std::nullopt,
            .refusal = QStringLiteral("«%1»: «%2» non è un numero").arg(label, text.trimmed())};
}

QString restored_text(const QString& refusal, const QString& previous)
{
    return previous.isEmpty() ? QStringLiteral("Non accettato: %1. Il campo torna vuoto.").arg(refusal)
                              : QStringLiteral("Non accettato: %1. Il campo torna a %2.").arg(refusal, previous);
}

bool shows(const QString& text, const std::optional<double>& value)
{
    if (text.trimmed().isEmpty())
        return !value.has_value();
    const std::optional<double> typed = read_typed_number(text.toStdString());
    // Comparing through number_text makes "2,50" show 2.5; a blank text matches only an empty
    // value.
    return typed && value && number_text(*typed) == number_text(*value);
}

void fit_figures(QLineEdit& field)
{
    // A line edit's hint holds 17 "x": the hint's frame and margins around the widest figure instead.
    const QFontMetrics metrics = field.fontMetrics();
    // What remains after the 17 "x" widths is the hint's frame and margins.
    const int frame = field.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    field.setMinimumWidth(frame + metrics.horizontalAdvance(WIDEST_FIGURE));
    // The field may grow to twice its minimum width and no further.
    field.setMaximumWidth(2 * field.minimumWidth());
}

void mark_field(QWidget& field, const QString& message)
{
    // Only the first call saves the tooltip, so later marks keep wrapping the field's own help,
    // not an earlier message.
    if (!field.property(HELP_PROPERTY).isValid())
        field.setProperty(HELP_PROPERTY, field.toolTip());
    const QString help = field.property(HELP_PROPERTY).toString();
    field.setToolTip(message.isEmpty() ? help : QStringLiteral("⚠ %1\n%2").arg(message, help));
    field.setStatusTip(message);
    field.setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("border: 2px solid #c00000;"));
}

void set_help(QWidget& control, const QString& help)
{
    control.setToolTip(help);
    control.setWhatsThis(help);
}

void show_field_help(QWidget& field)
{
    QWhatsThis::showText(field.mapToGlobal(QPoint(0, field.height())), field.whatsThis(), &field);
}
