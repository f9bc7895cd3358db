/*
 * Turns the text of a flue product's label into a product_designation and checks it against what a
 * plant asks. read_designation trims the text, splits off an optional standard in front, cuts the
 * rest into parts, then a part_reader hands them in label order to the temperature, pressure,
 * condensate, corrosion (with optional liner) and soot-fire readers, and any further parts are
 * kept unchecked. Every reader reports a bad part by throwing part_error, caught only in
 * read_designation and turned into its error text. check_designation and the two fallback verdicts
 * build designation_verdicts, and declared_side, required_side and failure_line put a check's two
 * sides into words.
 */
#include "en13384/designation.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace en13384 {

namespace {

// A T part's number must be one of these, so T190 and T1000 are unknown classes.
constexpr std::array TEMPERATURE_CLASSES = {80, 100, 120, 140, 160, 200, 250, 300, 400, 450, 600};
// Pa allowed by P and H classes; N allows 0.
constexpr double POSITIVE_CLASS_PA = 200;
constexpr double HIGH_CLASS_PA = 5000;
// Longer labels are refused by read_designation and cut by shown_label.
constexpr std::size_t MAX_DESIGNATION_SIZE = 80;

// A part of the label as typed, and in capitals for matching.
struct label_part {
    std::string typed, upper;
};

std::string upper_of(std::string_view text)
{
    // Upper-cases byte by byte, so the copy keeps the length of the text and positions found in it
    // hold in the original.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool all_digits(std::string_view text)
{
    // Empty is not all digits, so a bare "T" or "G()" fails the readers that test it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The length of a separator between parts at text[i]: a blank, a hyphen, a
// comma, an en or em dash (as labels are printed); 0 when there is none.
std::size_t separator_at(std::string_view text, std::size_t i)
{
    if (is_blank(text[i]) || text[i] == '-' || text[i] == ',')
        return 1;
    const std::string_view rest = text.substr(i);
    // An en or em dash is three bytes in UTF-8, so the caller skips all three.
    return rest.starts_with("\u2013") || rest.starts_with("\u2014") ? 3 : 0;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // All blanks gives an empty view, which blank_designation and read_designation treat as no
    // label.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The optional standard in front, "UNI EN 1856-1:2009": its length in text, 0 when there is none.
std::size_t standard_length_of(std::string_view upper)
{
    // "UNI EN 1856-1:2009 T200" gives 18: UNI and its blank to 4, EN to 6, blank to 7, 1856 to 11,
    // "-1" to 13, ":2009" to 18.
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (i < upper.size() && is_blank(upper[i]))
            ++i;
    };
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < upper.size() && upper[i] >= '0' && upper[i] <= '9')
            ++i;
        return i > from;
    };
    // UNI counts only followed by a blank; without EN after it the whole function returns 0, and
    // UNI becomes a part.
    if (upper.starts_with("UNI") && upper.size() > 3 && is_blank(upper[3])) {
        i = 3;
        skip_blanks();
    }
    if (upper.substr(i, 2) != "EN")
        return 0;
    i += 2;
    skip_blanks();
    if (!digits())
        return 0;
    // "-1" of a part, ":2009" of an edition: a hyphen before a letter starts the classes.
    for (const char mark : {'-', ':'}) {
        const std::size_t before = i;
        if (i < upper.size() && upper[i] == mark) {
            ++i;
            // "EN 1856-T200" stops before the hyphen, which then separates T200 as a part; the
            // hyphen is tried before the colon, so ":2009-1" takes only the edition.
            if (!digits())
                i = before;
        }
    }
    return i;
}

// Carries the Italian message out of the readers; read_designation is the only place that catches
// it.
struct part_error {
    std::string text;
};

// A part holding a control or direction character cannot be read, and
// would garble the message that echoes it.
void refuse_hidden_characters(std::string_view part)
{
    // A part is refused when escaping would change it, and the message shows its escaped form.
    if (escaped_text(part) != part)
        throw part_error{"carattere non ammesso in «" + escaped_text(part) +
                         "»: una designazione ha solo lettere, cifre, spazi, trattini e parentesi"};
}

// A part may be followed by what belongs to it: "G (50)" and "G 50" a
// distance, "L20 (40-50)" a range of thicknesses. A hyphen in parentheses
// does not separate: "G(-1)" is one part.
std::vector<label_part> label_parts_of(std::string_view text)
{
    std::vector<label_part> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Separators are dropped, so a part never starts with one and is never empty.
        if (const std::size_t separator = separator_at(text, i)) {
            i += separator;
            continue;
        }
        std::size_t end = i;
        // Inside parentheses separators are ignored; an unclosed '(' runs the part to the end of
        // the text.
        for (int depth = 0; end < text.size() && (depth > 0 || separator_at(text, end) == 0); ++end)
            depth += text[end] == '(' ? 1 : text[end] == ')' && depth > 0 ? -1 : 0;
        const std::string_view typed = text.substr(i, end - i);
        refuse_hidden_characters(typed);
        // Only a part that is exactly G or O takes a following number: "G 50" becomes "G50", while
        // "G(50) 30" keeps 30 as a part of its own.
        const bool soot_fire_letter = !out.empty() && (out.back().upper == "G" || out.back().upper == "O");
        if (!out.empty() && (typed.starts_with('(') || (soot_fire_letter && all_digits(typed)))) {
            // The blank between is not kept: "L20 (40-50)" becomes typed "L20(40-50)".
            out.back().typed += std::string(typed);
            out.back().upper += upper_of(typed);
        } else {
            out.push_back({std::string(typed), upper_of(typed)});
        }
        i = end;
    }
    return out;
}

// Reads the parts in order; throws part_error.
class part_reader {
public:
    // Parts are read once, front to back; at_ is the next unread one.
    explicit part_reader(std::vector<label_part> tokens) : tokens_(std::move(tokens)) {}

    // The next part, when it starts as this part does; else why it is missing.
    const label_part& next(std::string_view leads, const char* part, const char* values)
    {
        if (at_ == tokens_.size())
            throw part_error{std::string("manca la ") + part + " (" + values + ")"};
        const label_part& t = tokens_[at_];
        // leads is the set of first letters the part may have; a part with another first letter is
        // reported as the missing part, naming what was found instead.
        if (leads.find(t.upper.front()) == std::string_view::npos)
            throw part_error{std::string("manca la ") + part + " (" + values + ") prima di «" + t.typed + "»"};
        ++at_;
        return t;
    }

    // Null at the end; the optional readers look ahead with it and call skip() only after
    // accepting the part.
    const label_part* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
    void skip() { ++at_; }

private:
    std::vector<label_part> tokens_;
    std::size_t at_ = 0;
};

[[noreturn]] void unknown_class(const char* part, const label_part& t, const char* values)
{
    throw part_error{std::string(part) + " " + t.typed + " sconosciuta (" + values + ")"};
}

void read_temperature_class(part_reader& r, product_designation& d)
{
    static const char* const values = "T080, T100, T120, T140, T160, T200, T250, T300, T400, T450, T600";
    // "T080" and "T80" both read as 80 and pass; the class is stored upper-cased as typed.
    const label_part& t = r.next("T", "classe di temperatura", values);
    const std::string_view digits = std::string_view(t.upper).substr(1);
    // At most three digits keeps stoi in range; anything else becomes 0, which is in no class.
    const int value = all_digits(digits) && digits.size() <= 3 ? std::stoi(std::string(digits)) : 0;
    if (std::find(TEMPERATURE_CLASSES.begin(), TEMPERATURE_CLASSES.end(), value) == TEMPERATURE_CLASSES.end())
        unknown_class("classe di temperatura", t, values);
    d.temperature_class = t.upper;
    d.temperature_c = value;
}

void read_pressure_class(part_reader& r, product_designation& d)
{
    static const char* const values = "N1, N2, P1, P2, H1, H2";
    const label_part& t = r.next("NPH", "classe di pressione", values);
    // The first letter was already checked by next; the digit must be 1 or 2 and does not change
    // the allowed pressure.
    if (t.upper.size() != 2 || (t.upper[1] != '1' && t.upper[1] != '2'))
        unknown_class("classe di pressione", t, values);
    d.pressure_class = t.upper;
    // "P1" gives 200 Pa, "H2" 5000 Pa, "N1" 0.
    d.positive_pressure_pa = t.upper[0] == 'N' ? 0 : t.upper[0] == 'P' ? POSITIVE_CLASS_PA : HIGH_CLASS_PA;
}

void read_condensate_class(part_reader& r, product_designation& d)
{
    static const char* const values = "W a umido, D a secco";
    const label_part& t = r.next("WD", "classe di resistenza alla condensa", values);
    // Only "W" or "D" alone; "WD" is an unknown class.
    if (t.upper.size() != 1)
        unknown_class("classe di resistenza alla condensa", t, values);
    d.wet = t.upper == "W";
}

// "L50040": the material and the thickness in hundredths of a mm; "L20(40-50)": the material and a range.
bool liner_code(std::string_view upper)
{
    // "L50040": six characters, five digits after the first; the first letter is checked by the
    // caller.
    if (upper.size() == 6 && all_digits(upper.substr(1)))
        return true;
    // Else two digits, optionally followed by "(a-b)" with digits on both sides: "L20" and
    // "L20(40-50)" pass, "L2" and "L20(40)" do not.
    if (upper.size() < 3 || !all_digits(upper.substr(1, 2)))
        return false;
    std::string_view range = upper.substr(3);
    if (range.empty())
        return true;
    if (!range.starts_with('(') || !range.ends_with(')'))
        return false;
    range = range.substr(1, range.size() - 2);
    const std::size_t dash = range.find('-');
    return dash != std::string_view::npos && all_digits(range.substr(0, dash)) && all_digits(range.substr(dash + 1));
}

void read_corrosion_class(part_reader& r, product_designation& d)
{
    static const char* const values = "1, 2, 3, V1, V2, V3, Vm";
    // A leading digit 0 or 4-9 passes next but then fails as an unknown class.
    const label_part& t = r.next("0123456789V", "classe di resistenza alla corrosione", values);
    const std::string_view level = std::string_view(t.upper).substr(t.upper.front() == 'V' ? 1 : 0);
    // "VM" is stored as "Vm" and leaves corrosion_level at 0, which check_designation reads as a
    // maker's list of fuels.
    if (level == "M" && t.upper.front() == 'V') {
        d.corrosion_class = "Vm";
    } else if (level.size() == 1 && level[0] >= '1' && level[0] <= '3') {
        // "V2" gives level 2, a bare "3" gives level 3.
        d.corrosion_class = t.upper;
        d.corrosion_level = level[0] - '0';
    } else {
        unknown_class("classe di resistenza alla corrosione", t, values);
    }
    const label_part* liner = r.peek();
    // The liner is optional and read only when the next part starts with L; it is kept both as
    // liner_material and among the unchecked parts.
    if (liner == nullptr || liner->upper.front() != 'L')
        return;
    if (!liner_code(liner->upper))
        throw part_error{"materiale del condotto " + liner->typed +
                         " non valido (L seguita da cinque cifre, es. L50040, o da due con gli spessori, es. L20(40-50))"};
    d.liner_material = liner->upper;
    d.unchecked.push_back(liner->typed);
    r.skip();
}

void read_soot_fire_class(part_reader& r, product_designation& d)
{
    const label_part& t = r.next("GO", "classe di resistenza al fuoco di fuliggine",
                            "G oppure O con la distanza dai materiali combustibili in mm, es. G(50)");
    std::string_view distance = std::string_view(t.upper).substr(1);
    if (distance.starts_with('(') && distance.ends_with(')'))
        distance = distance.substr(1, distance.size() - 2);
    // A bare "G" has no distance; "G()" has size 3 and falls through to the unknown-class error.
    if (distance.empty() && t.upper.size() == 1)
        throw part_error{"manca la distanza dai materiali combustibili dopo " + t.typed + " (in mm, es. " + t.upper +
                         "(50))"};
    if (distance.starts_with('-') && all_digits(distance.substr(1)))
        throw part_error{"distanza dai materiali combustibili negativa in «" + t.typed +
                         "»: è in mm, da 0 in su, es. " + t.upper.substr(0, 1) + "(50)"};
    // At most four digits keeps stoi in range: "G(12345)" is refused.
    if (!all_digits(distance) || distance.size() > 4)
        throw part_error{"classe di resistenza al fuoco di fuliggine " + t.typed +
                         " sconosciuta (G oppure O con la distanza in mm, es. G(50))"};
    d.soot_fire = t.upper.front() == 'G';
    d.clearance_mm = std::stoi(std::string(distance));
}

// What follows the soot-fire class: parts other product standards add
// (EN 14471's place of installation, reaction to fire, outer wall), kept
// unchecked; a second soot-fire class would contradict the first.
void read_further_parts(part_reader& r, product_designation& d)
{
    while (const label_part* extra = r.peek()) {
        const std::string_view rest = std::string_view(extra->upper).substr(1);
        // A G or O followed by a parenthesis or digits is taken as a second soot-fire class; a
        // bare O or G, or any other part, is kept unchecked.
        if ((extra->upper.front() == 'G' || extra->upper.front() == 'O') && !rest.empty() &&
            (rest.front() == '(' || all_digits(rest)))
            throw part_error{"parte in più «" + extra->typed + "» dopo la distanza dai materiali combustibili: "
                             "una sola classe di resistenza al fuoco di fuliggine"};
        d.unchecked.push_back(extra->typed);
        r.skip();
    }
}

// The least corrosion class and whether a soot-fire resistance is needed, by fuel.
struct fuel_needs {
    std::string_view key;
    int corrosion_level;
    bool soot_fire;
};

// Matched by fuel key; a fuel not listed here gets no corrosion or soot-fire check, only a
// warning.
constexpr fuel_needs FUEL_NEEDS[] = {
    {"wood", 3, true},         {"pellets", 3, true},      {"natural_gas", 1, false}, {"natural_gas_methane", 1, false},
    {"natural_gas_l", 1, false}, {"propane", 1, false}, {"butane", 1, false},      {"fuel_oil", 2, false},
};

const fuel_needs* needs_of(const fuel_choice& fuel)
{
    for (const fuel_needs& n : FUEL_NEEDS)
        if (n.key == fuel.key)
            return &n;
    return nullptr;
}

std::string quoted_name(const fuel_choice& fuel)
{
    return "«" + fuel.row.name + "»";
}

} // namespace

designation_reading read_designation(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return {.designation = std::nullopt, .error = "designazione vuota"};
    // A label's line, as the report prints it whole.
    if (text.size() > MAX_DESIGNATION_SIZE)
        return {.designation = std::nullopt,
                .error = "designazione troppo lunga (al più " + std::to_string(MAX_DESIGNATION_SIZE) + " caratteri)"};
    // The prefix is measured on the upper-cased copy but kept as typed, which works because both
    // have the same length.
    const std::size_t standard = standard_length_of(upper_of(text));
    product_designation d;
    d.standard = std::string(text.substr(0, standard));
    try {
        // The readers must run in this order: each takes the next part and names the one it
        // expected when it is missing.
        part_reader r(label_parts_of(text.substr(standard)));
        read_temperature_class(r, d);
        read_pressure_class(r, d);
        read_condensate_class(r, d);
        read_corrosion_class(r, d);
        read_soot_fire_class(r, d);
        read_further_parts(r, d);
    } catch (const part_error& e) {
        return {.designation = std::nullopt, .error = e.text};
    }
    return {.designation = std::move(d), .error = {}};
}

bool blank_designation(std::string_view text)
{
    return trimmed(text).empty();
}

std::string shown_label(std::string_view text)
{
    text = trimmed(text);
    if (text.size() <= MAX_DESIGNATION_SIZE)
        return escaped_text(text);
    std::size_t cut = MAX_DESIGNATION_SIZE;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a character's
    // first byte; text[cut] exists because the text is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) // not inside a character
        --cut;
    return escaped_text(text.substr(0, cut)) + "…";
}

designation_verdict check_designation(std::string_view text, const product_designation& d,
                                      const designation_demands& demands)
{
    // Checks are added in a fixed order: temperature, pressure, condensate, then corrosion and
    // soot fire only for a listed fuel.
    designation_verdict v{.text = shown_label(text), .designation = d, .checks = {}, .warnings = {}};
    if (!d.unchecked.empty()) {
        std::string parts;
        for (const std::string& part : d.unchecked)
            parts += (parts.empty() ? "" : ", ") + escaped_text(part);
        v.warnings.push_back("parti non verificate: " + parts);
    }
    v.checks.push_back({.kind = check_kind::designation_temperature, .declared = d.temperature_class,
                        .declared_value = d.temperature_c, .required = "T_W",
                        .required_value = demands.flue_gas_temperature_c,
                        .reason = "carico nominale",
                        .ok = d.temperature_c >= demands.flue_gas_temperature_c});
    // In negative pressure any pressure class passes, with no required value.
    if (demands.pressure == pressure_mode::negative) {
        v.checks.push_back({.kind = check_kind::designation_pressure, .declared = d.pressure_class,
                            .declared_value = d.positive_pressure_pa, .required = "qualsiasi", .required_value = {},
                            .reason = "camino in depressione", .ok = true});
    } else {
        const bool for_pressure = d.positive_pressure_pa > 0;
        v.checks.push_back({.kind = check_kind::designation_pressure, .declared = d.pressure_class,
                            .declared_value = d.positive_pressure_pa, .required = demands.pressure_symbol,
                            .required_value = demands.highest_pressure_pa,
                            .reason = for_pressure ? "il maggiore dei due carichi"
                                                   : "in sovrappressione serve P o H",
                            .ok = for_pressure && demands.highest_pressure_pa <= d.positive_pressure_pa});
    }
    v.checks.push_back({.kind = check_kind::designation_condensate, .declared = d.wet ? "W" : "D", .declared_value = {},
                        .required = demands.wet ? "W" : "D o W", .required_value = {},
                        .reason = demands.wet ? "funzionamento a umido" : "funzionamento a secco",
                        .ok = d.wet || !demands.wet});
    const fuel_needs* needs = demands.fuel == nullptr ? nullptr : needs_of(*demands.fuel);
    // Without a fuel or with one not in FUEL_NEEDS the verdict ends here, with a warning instead
    // of the last two checks.
    if (needs == nullptr) {
        v.warnings.push_back("combustibile con coefficienti dichiarati: la classe di resistenza alla corrosione " +
                             d.corrosion_class + " e la classe di resistenza al fuoco di fuliggine " +
                             (d.soot_fire ? "G" : "O") + " vanno verificate per il combustibile usato");
        return v;
    }
    const std::string fuel_name = demands.fuel->row.name;
    // Vm passes the corrosion check without a number, and a warning asks that the maker's list
    // include the fuel.
    const bool maker_list = d.corrosion_level == 0;
    v.checks.push_back({.kind = check_kind::designation_corrosion, .declared = d.corrosion_class,
                        .declared_value = maker_list ? std::nullopt : std::optional<double>(d.corrosion_level),
                        .required = std::to_string(needs->corrosion_level),
                        .required_value = needs->corrosion_level, .reason = fuel_name,
                        .ok = maker_list || d.corrosion_level >= needs->corrosion_level});
    if (maker_list)
        v.warnings.push_back("classe di resistenza alla corrosione Vm: l'elenco dei combustibili dichiarato dal "
                             "produttore deve comprendere " + quoted_name(*demands.fuel));
    v.checks.push_back({.kind = check_kind::designation_soot_fire, .declared = d.soot_fire ? "G" : "O", .declared_value = {},
                        .required = needs->soot_fire ? "G" : "O o G", .required_value = {}, .reason = fuel_name,
                        .ok = d.soot_fire || !needs->soot_fire});
    return v;
}

designation_verdict unreadable_designation(std::string_view text, const std::string& why)
{
    // One failing reading check, so passed() is false and readable() is false.
    return {.text = shown_label(text), .designation = {},
            .checks = {{.kind = check_kind::designation_reading, .declared = "non leggibile", .declared_value = {},
                        .required = "leggibile", .required_value = {}, .reason = why, .ok = false}},
            .warnings = {}};
}

designation_verdict designation_of_nothing(std::string_view text)
{
    // No checks, so passed() is true; the warning alone says nothing was checked.
    return {.text = shown_label(text), .designation = {}, .checks = {},
            .warnings = {"il progetto non ha canale da fumo: la designazione non si applica a nulla e non è verificata"}};
}

bool designation_verdict::passed() const
{
    return std::all_of(checks.begin(), checks.end(), [](const designation_check& c) { return c.ok; });
}

bool designation_verdict::readable() const
{
    // Only the first check decides, as an unreadable label's verdict has just the reading check.
    return checks.empty() || checks.front().kind != check_kind::designation_reading;
}

bool designation_verdicts::passed() const
{
    // A section with no verdict counts as passed.
    return (!connector || connector->passed()) && (!chimney || chimney->passed());
}

const char* rule_key(check_kind kind)
{
    switch (kind) {
    case check_kind::designation_reading: return "reading";
    case check_kind::designation_temperature: return "temperature";
    case check_kind::designation_pressure: return "pressure";
    case check_kind::designation_condensate: return "condensate";
    case check_kind::designation_corrosion: return "corrosion";
    case check_kind::designation_soot_fire: return "soot_fire";
    // A method's checks have no key of their own here.
    default: return "";
    }
}

std::string declared_side(const designation_check& c)
{
    switch (c.kind) {
    case check_kind::designation_reading: return c.declared + " (" + c.reason + ")";
    case check_kind::designation_temperature:
        // "T200 (200 °C)"; comma_text writes the number with a decimal comma and, here, no
        // decimals.
        return c.declared + " (" + comma_text(c.declared_value.value_or(0), 0) + " °C)";
    case check_kind::designation_pressure:
        // "P1 (fino a 200 Pa)", and an N class "N1 (solo depressione)".
        return c.declared + (c.declared_value.value_or(0) > 0
                                 ? " (fino a " + comma_text(*c.declared_value, 0) + " Pa)"
                                 : " (solo depressione)");
    case check_kind::designation_condensate: return c.declared + (c.declared == "W" ? " (a umido)" : " (solo a secco)");
    case check_kind::designation_corrosion:
        // Vm has no value: "Vm (combustibili del produttore)".
        if (!c.declared_value)
            return c.declared + " (combustibili del produttore)";
        // "V2" becomes "V2 (classe 2)", a bare "2" becomes "classe 2".
        return c.declared.starts_with('V') ? c.declared + " (classe " + comma_text(*c.declared_value, 0) + ")"
                                           : "classe " + c.declared;
    case check_kind::designation_soot_fire:
        return c.declared + (c.declared == "G" ? " (resistente)" : " (non resistente)");
    default: return c.declared;
    }
}

std::string required_side(const designation_check& c)
{
    if (c.kind == check_kind::designation_reading)
        return c.required;
    std::string text = c.kind == check_kind::designation_corrosion ? "classe " + c.required : c.required;
    // The corrosion class is already the required text, so its value is not repeated; a pressure
    // check in negative pressure has no value and reads "qualsiasi (camino in depressione)".
    if (c.required_value && c.kind != check_kind::designation_corrosion)
        text += " = " + comma_text(*c.required_value, 1) + " " + check_unit(c.kind);
    return text + " (" + c.reason + ")";
}

std::string failure_line(const designation_check& c)
{
    if (c.kind == check_kind::designation_reading)
        return "designazione non leggibile: " + c.reason;
    return std::string(check_name(c.kind)) + ": dichiarata " + declared_side(c) + ", richiesta " + required_side(c);
}

std::optional<double> pressure_excess(const plant& p)
{
    // A project's own class wins; with none and a blank label the result is empty.
    if (p.chimney_pressure_class_pa || blank_designation(p.designation.chimney))
        return p.chimney_pressure_class_pa;
    const designation_reading r = read_designation(p.designation.chimney);
    // An unreadable label gives empty, while an N class gives 0 Pa.
    return r.designation ? std::optional(r.designation->positive_pressure_pa) : std::nullopt;
}

} // namespace en13384
