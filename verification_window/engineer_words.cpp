/*
 * Rewrites a calculation message of the form "place: text" for the window. place_words looks the
 * place up first among the plant-wide keys, then as a load field or a fuel coefficient, and last
 * as a segment path parsed by a regular expression. The lookup yields a label, the unit the window
 * uses, and whether metres become millimetres. in_engineer_words then restates the rest of the
 * message: a zones sum in the segment's metres, a range in the field's unit, and anything else
 * only with decimal commas. A message whose place is not recognised keeps its text, with its
 * figures made Italian.
 */
#include "verification_window/engineer_words.h"

#include "verification_window/field_text.h"
#include "verification_window/plant_pages.h"

#include <QRegularExpression>

#include <cmath>
#include <map>

namespace {

constexpr double MM_PER_METRE = 1000;

// A place in place_text, and the unit the window shows its figures in
// (millimetres for lengths the file holds in metres).
struct place_text {
    QString text;
    // An empty unit makes in_field_units leave the figures unscaled and unlabelled.
    QString unit = {};
    bool millimetres = false;
    // Points into the plant passed to place_words, so it lives only as long as that plant.
    const en13384::segment* zoned = nullptr; // the segment whose zones the message is about
};

const QString MM_UNIT = QStringLiteral("mm");

using key_words = std::map<QString, place_text>;

const key_words& segment_keys()
{
    // Keyed by the field name that follows a segment's path; entries marked millimetres are
    // multiplied by 1000 when shown.
    static const key_words keys = {
        {QStringLiteral("length_m"), {QStringLiteral("lunghezza"), QStringLiteral("m")}},
        {QStringLiteral("height_m"), {QStringLiteral("dislivello"), QStringLiteral("m")}},
        {QStringLiteral("diameter_m"), {QStringLiteral("Ø"), MM_UNIT, true}},
        {QStringLiteral("sides_m"), {QStringLiteral("lati"), MM_UNIT, true}},
        {QStringLiteral("roughness_m"), {QStringLiteral("scabrezza"), MM_UNIT, true}},
        {QStringLiteral("outer_diameter_m"), {QStringLiteral("Ø esterno"), MM_UNIT, true}},
        {QStringLiteral("zones"), {QStringLiteral("zone"), {}}},
        {QStringLiteral("roof_insulation_m2k_w"), {QStringLiteral("1/Λo"), QStringLiteral("m²·K/W")}},
        {QStringLiteral("thickness_m"), {QStringLiteral("spessore"), MM_UNIT, true}},
        {QStringLiteral("air_gap_m"), {QStringLiteral("spessore dell'intercapedine"), MM_UNIT, true}},
        {QStringLiteral("conductivity_w_mk"), {QStringLiteral("λ"), QStringLiteral("W/(m·K)")}},
        {QStringLiteral("resistance_m2k_w"), {QStringLiteral("R"), QStringLiteral("m²·K/W")}},
    };
    return keys;
}

const key_words& plant_keys()
{
    // Places matched whole; the section and load entries also name the sections for segment_words
    // and the load branch of place_words.
    static const key_words keys = {
        {QStringLiteral("site.altitude_m"), {QStringLiteral("Altitudine"), QStringLiteral("m")}},
        {QStringLiteral("site.air_temperature_min_draught_c"), {QStringLiteral("Temperatura esterna, tiraggio minimo"), QStringLiteral("°C")}},
        {QStringLiteral("site.air_temperature_max_draught_c"), {QStringLiteral("Temperatura esterna, tiraggio massimo"), QStringLiteral("°C")}},
        {QStringLiteral("site.outdoor_wall_temperature_c"), {QStringLiteral("Temperatura esterna di parete"), QStringLiteral("°C")}},
        {QStringLiteral("chimney_pressure_class_pa"), {QStringLiteral("Sovrappressione ammessa, se diversa"), QStringLiteral("Pa")}},
        {QStringLiteral("air_supply.fixed_pa"), {QStringLiteral("Resistenza dell'aria comburente"), QStringLiteral("Pa")}},
        {QStringLiteral("air_supply.segments"), {QStringLiteral("Aria comburente")}},
        {QStringLiteral("connector"), {QStringLiteral("Canale da fumo")}},
        {QStringLiteral("chimney"), {QStringLiteral("Camino")}},
        {QStringLiteral("designation.connector"), {QStringLiteral("Designazione del canale da fumo")}},
        {QStringLiteral("designation.chimney"), {QStringLiteral("Designazione del camino")}},
        {QStringLiteral("nominal"), {QStringLiteral("Carico nominale")}},
        {QStringLiteral("lowest"), {QStringLiteral("Carico minimo")}},
    };
    return keys;
}

QString section_words(const QString& key)
{
    // "air_supply" has no entry of its own; the regular expression in segment_words passes only
    // the sections named here.
    return key == QStringLiteral("air_supply") ? QStringLiteral("Aria comburente") : plant_keys().at(key).text;
}

const en13384::segment* segment_at(const en13384::plant& p, const QString& section, int index)
{
    // The supply is a list of segments only when the variant holds one; otherwise duct is null,
    // and an air-supply place gets no segment.
    const auto* duct = std::get_if<std::vector<en13384::segment>>(&p.supply);
    // Any section other than connector or chimney, spelled "air_supply" or "air_supply.segments",
    // falls to the duct.
    const std::vector<en13384::segment>* segments = section == QStringLiteral("connector") ? &p.connector
                                                    : section == QStringLiteral("chimney") ? &p.chimney
                                                                                           : duct;
    // An index past the end gives null, so the zones message then goes through in_field_units
    // instead.
    return segments != nullptr && index < static_cast<int>(segments->size()) ? &(*segments)[static_cast<std::size_t>(index)]
                                                                              : nullptr;
}

// Zones that do not add up, in the metres the table shows them.
QString zones_in_metres(const QString& text, const en13384::segment& s)
{
    // Only this exact sum message is restated; other zone messages get decimal commas only.
    static const QRegularExpression sum(QStringLiteral("^le quote sommano a (-?\\d+(?:[.,]\\d+)?) invece di 1$"));
    const QRegularExpressionMatch m = sum.match(text);
    if (!m.hasMatch())
        return italian_figures(text);
    // The message gives the share to six decimals: the metres to the millimetre.
    const double share = QString(m.captured(1)).replace(u',', u'.').toDouble();
    return QStringLiteral("le zone sommano a %1 m invece dei %2 m del tratto")
        .arg(number_text(std::round(share * s.length_m * MM_PER_METRE) / MM_PER_METRE), number_text(s.length_m));
}

// A segment's place: "chimney[0]", then nothing, ".key", ".wall[k].key" or ".zetas[k]".
std::optional<place_text> segment_words(const QString& place, const en13384::plant& p)
{
    // Groups: 1 the section, 2 the segment index, 3 an optional wall layer, 4 an optional key, and
    // 5 an optional index after the key, used by zetas.
    static const QRegularExpression segment(QStringLiteral(
        "^(air_supply\\.segments|air_supply|connector|chimney)\\[(\\d+)\\](?:\\.wall\\[(\\d+)\\])?(?:\\.(\\w+))?(?:\\[(\\d+)\\])?$"));
    const QRegularExpressionMatch m = segment.match(place);
    if (!m.hasMatch())
        return std::nullopt;
    const QString section = m.captured(1) == QStringLiteral("air_supply.segments") ? QStringLiteral("air_supply") : m.captured(1);
    const int index = m.captured(2).toInt();
    // File indexes start at 0 and the tables at 1: "chimney[0].wall[1]" becomes "Camino, tratto 1,
    // strato 2".
    place_text w{.text = QStringLiteral("%1, tratto %2").arg(section_words(section)).arg(index + 1)};
    if (m.hasCaptured(3))
        w.text += QStringLiteral(", strato %1").arg(m.captured(3).toInt() + 1);
    // zetas has no entry in segment_keys, so it is handled before the lookup and carries no unit.
    if (m.captured(4) == QStringLiteral("zetas"))
        return place_text{.text = w.text + QStringLiteral(", ζ n. %1").arg(m.captured(5).toInt() + 1)};
    if (m.hasCaptured(4)) {
        const auto key = segment_keys().find(m.captured(4));
        // An unknown key makes the whole place unrecognised, so the message keeps the file's
        // place.
        if (key == segment_keys().end())
            return std::nullopt;
        w.text += QStringLiteral(", ") + key->second.text;
        w.unit = key->second.unit;
        w.millimetres = key->second.millimetres;
        if (m.captured(4) == QStringLiteral("zones"))
            w.zoned = segment_at(p, m.captured(1), index);
    }
    return w;
}

std::optional<place_text> place_words(const QString& place, const en13384::plant& p)
{
    // A whole-place match comes first, so "connector" on its own names the section, not a segment.
    if (const auto known = plant_keys().find(place); known != plant_keys().end())
        return known->second;
    static const QRegularExpression load(QStringLiteral("^(nominal|lowest)\\.(\\w+)$"));
    if (const QRegularExpressionMatch m = load.match(place); m.hasMatch()) {
        const QString label = load_field_label(m.captured(2).toStdString());
        // An empty label marks a load field without a name, so the place counts as unrecognised.
        if (label.isEmpty())
            return std::nullopt;
        // For example, "lowest.x" gets the field's label followed by "(carico minimo)".
        return place_text{.text = QStringLiteral("%1 (%2)").arg(label, plant_keys().at(m.captured(1)).text.toLower()),
                          .unit = load_field_unit(m.captured(2).toStdString())};
    }
    static const QRegularExpression fuel(QStringLiteral("^fuel\\.(\\w+)$"));
    if (const QRegularExpressionMatch m = fuel.match(place); m.hasMatch())
        return place_text{.text = QStringLiteral("Combustibile, coefficiente %1").arg(m.captured(1))};
    return segment_words(place, p);
}

// The figures of a range ("deve essere tra 0 e 120 (è 123)") in the unit
// the window shows them in; the figures before it are words' own ("1,5 volte").
QString in_field_units(const QString& text, const place_text& place)
{
    static const QRegularExpression figure(QStringLiteral("-?\\d+(?:[.,]\\d+)?"));
    // Only figures from " deve essere " onward are converted; a message without a range, or a
    // place without a unit, gets decimal commas only.
    const qsizetype range = text.indexOf(QStringLiteral(" deve essere "));
    if (range < 0 || place.unit.isEmpty())
        return italian_figures(text);
    // Example: thickness_m "deve essere tra 0.01 e 0.2 (è 0.3)" becomes "tra 10 mm e 200 mm (è 300
    // mm)".
    const double scale = place.millimetres ? MM_PER_METRE : 1;
    QString shown = italian_figures(text.left(range));
    qsizetype from = range;
    for (const QRegularExpressionMatch& m : figure.globalMatch(text, range)) {
        // The text between figures is copied unchanged.
        shown += text.mid(from, m.capturedStart() - from);
        // A no-break space: a wrapped banner keeps "0 %" on one line.
        shown += number_text(QString(m.captured()).replace(u',', u'.').toDouble() * scale) + QChar(0x00A0) + place.unit;
        from = m.capturedEnd();
    }
    return shown + text.mid(from);
}

} // namespace

QString in_engineer_words(const std::string& message, const en13384::plant& p)
{
    const QString text = QString::fromStdString(message);
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    // colon > 0 rules out both a message with no ": " and one that starts with it; neither has a
    // place.
    const std::optional<place_text> place = colon > 0 ? place_words(text.left(colon), p) : std::nullopt;
    if (!place)
        return italian_figures(text);
    const QString rest = text.mid(colon + 2);
    // zoned is set only for a zones key whose segment exists.
    const QString words = place->zoned ? zones_in_metres(rest, *place->zoned) : in_field_units(rest, *place);
    return QStringLiteral("%1: %2").arg(place->text, words);
}
