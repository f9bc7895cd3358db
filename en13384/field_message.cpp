/*
 * Turns a field_message into two texts: the key path the project file uses for the place, and an
 * Italian sentence for the engineer. The sentence names the place, what is wrong and the figures
 * in the units the window shows. Place words start with the page, from the group or the section,
 * then add the segment and layer numbered from 1, then the field's label. Key paths keep the
 * file's 0-based indices. Every figure goes through engineer_figure, which gives a decimal comma
 * and a superscript power of ten.
 */
#include "en13384/field_message.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace en13384 {

namespace {

// The chimney case returns after the switch, so every enum value, and any value outside it, yields
// a prefix.
const char* section_key(section_kind section)
{
    switch (section) {
    case section_kind::air_supply: return "air_supply.segments";
    case section_kind::connector: return "connector";
    case section_kind::chimney: break;
    }
    return "chimney";
}

const char* section_words(section_kind section)
{
    switch (section) {
    case section_kind::air_supply: return "Aria comburente";
    case section_kind::connector: return "Canale da fumo";
    case section_kind::chimney: break;
    }
    return "Camino";
}

// Plant, segment and layer have no key of their own and give an empty prefix. Segments and layers
// get their prefix from the section in key_path instead.
const char* group_key(field_group group)
{
    switch (group) {
    case field_group::project: return "project";
    case field_group::nominal: return "nominal";
    case field_group::lowest: return "lowest";
    case field_group::site: return "site";
    case field_group::fuel: return "fuel";
    case field_group::air_supply: return "air_supply";
    case field_group::designation: return "designation";
    case field_group::plant:
    case field_group::segment:
    case field_group::layer: break;
    }
    return "";
}

// The page a field of the plant sits on, as the window names it.
std::string group_words(const field_place& p)
{
    switch (p.group) {
    case field_group::project: return "Progetto";
    case field_group::nominal: return "Apparecchio, carico nominale";
    case field_group::lowest: return "Apparecchio, carico minimo";
    case field_group::site: return "Sito";
    case field_group::fuel: return "Combustibile";
    case field_group::air_supply: return "Aria comburente";
    case field_group::designation:
        // A designation field's page is chosen by its key: "connector" reads on the connector
        // page, any other key on the chimney page.
        return p.what != nullptr && p.what->key == "connector" ? "Canale da fumo" : "Camino";
    case field_group::plant:
        // Among plant fields only the chimney pressure class names a page. Every other plant field
        // has no page words.
        return p.what != nullptr && p.what->key == "chimney_pressure_class_pa" ? "Camino" : "";
    case field_group::segment:
    case field_group::layer: break;
    }
    // Segments and layers take their section's page; without a section the place starts empty.
    return p.section ? section_words(*p.section) : "";
}

// "Potenza utile" reads "potenza utile" after its place; "CO₂", "Ø", "λ" stay.
std::string label_after_place(std::string_view label)
{
    std::string text(label);
    // Lowers only an ASCII capital followed by an ASCII lower-case letter. "CO₂" has two capitals,
    // and the first bytes of "Ø" and "λ" are not ASCII, so all three keep their case.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string place_words(const field_message& m)
{
    const field_place& p = m.place;
    std::string words = group_words(p);
    const auto add = [&words](const std::string& part) { words += (words.empty() ? "" : ", ") + part; };
    if (p.segment)
        add("tratto " + std::to_string(*p.segment + 1));
    if (p.layer)
        add("strato " + std::to_string(*p.layer + 1));
    if (m.problem == field_problem::zones_sum)
        add("zone");
    if (p.what != nullptr) {
        // The label keeps its capital when nothing comes before it, as for a plant field with no
        // page.
        std::string label = words.empty() ? std::string(p.what->label) : label_after_place(p.what->label);
        if (p.item)
            label += " n. " + std::to_string(*p.item + 1);
        add(label);
    }
    return words;
}

std::string superscript(std::string_view exponent)
{
    static constexpr const char* DIGITS[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out;
    for (const char c : exponent)
        out += c == '-' ? "⁻" : DIGITS[c - '0'];
    return out;
}

// The figures of a message in the unit the field shows; a zone in metres
// only when its segment has a length.
struct shown_figures {
    figure_mapping mapping;
    double length_m;
    // A zone share is a fraction of its segment. With a length of 0 it cannot be turned into
    // metres, so the file's fraction is shown as it is and range_words drops the unit.
    bool as_shown() const { return mapping != figure_mapping::metres_of_segment || length_m > 0; }
    double operator()(double file_figure) const
    {
        return as_shown() ? shown_figure(mapping, file_figure, length_m) : file_figure;
    }
};

std::string range_words(const field_message& m)
{
    const field* f = m.place.what;
    const shown_figures shown{.mapping = f != nullptr ? f->mapping : figure_mapping::same, .length_m = m.segment_length_m};
    const double low = shown(m.low), high = shown(m.high);
    const std::string unit = f != nullptr && !f->unit.empty() && shown.as_shown() ? " " + std::string(f->unit) : "";
    // With an included low end this reads "deve essere tra 0,001 e 1000 W/(m·K) (è …)". With an
    // excluded one it reads "deve essere maggiore di 0 e al più 120 %".
    return "deve essere " + std::string(m.low_included ? "tra " : "maggiore di ") + engineer_figure(low) +
           (m.low_included ? " e " : " e al più ") + engineer_figure(high) + unit + " (è " +
           engineer_figure(shown(m.value), {low, high}) + ")";
}

} // namespace

std::string engineer_figure(double value, std::initializer_list<double> limits)
{
    // NaN and infinities get words instead of figure_text's output.
    if (!std::isfinite(value))
        return "un valore non finito";
    std::string text = figure_text(value, 6, trailing_zeros::dropped, limits);
    // The decimal comma: "1.00e-320" becomes "1,00e-320", and the next step turns that into
    // "1,00·10⁻³²⁰".
    std::replace(text.begin(), text.end(), '.', ',');
    if (const std::size_t e = text.find('e'); e != std::string::npos)
        text = text.substr(0, e) + "·10" + superscript(std::string_view(text).substr(e + 1));
    return text;
}

std::string key_path(const field_message& m)
{
    const field_place& p = m.place;
    std::string path;
    if (p.section) {
        path = section_key(*p.section);
        if (p.segment)
            path += "[" + std::to_string(*p.segment) + "]";
        if (p.layer)
            path += ".wall[" + std::to_string(*p.layer) + "]";
    } else {
        path = group_key(p.group);
    }
    const auto add = [&path](std::string_view key) { path += (path.empty() ? "" : ".") + std::string(key); };
    if (m.problem == field_problem::zones_sum)
        add("zones");
    if (p.what != nullptr) {
        std::string_view key = p.what->key;
        // A list key such as "zetas[]" takes the item's index inside its brackets, as in
        // "zetas[2]". A list key without an item, or an item on a plain key, adds the key
        // unchanged.
        if (p.item && key.ends_with("[]"))
            add(std::string(key.substr(0, key.size() - 2)) + "[" + std::to_string(*p.item) + "]");
        else
            add(key);
    }
    return path;
}

std::string engineer_words(const field_message& m)
{
    std::string what;
    switch (m.problem) {
    case field_problem::out_of_range: what = range_words(m); break;
    case field_problem::missing: what = "manca il valore"; break;
    case field_problem::zones_sum:
        // value is the sum of the shares as fractions, so times the length it gives metres. Shares
        // summing to 0.9 on a 10 m segment read "le zone sommano a 9 m invece dei 10 m del
        // tratto".
        what = "le zone sommano a " + engineer_figure(m.value * m.segment_length_m) + " m invece dei " +
               engineer_figure(m.segment_length_m) + " m del tratto";
        break;
    case field_problem::other: what = m.detail; break;
    }
    const std::string place = place_words(m);
    // With no place words the sentence starts directly with what is wrong.
    return place.empty() ? what : place + ": " + what;
}

} // namespace en13384
