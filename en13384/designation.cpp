#include "en13384/designation.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace en13384 {

namespace {

constexpr std::array TEMPERATURE_CLASSES = {80, 100, 120, 140, 160, 200, 250, 300, 400, 450, 600};
constexpr double POSITIVE_CLASS_PA = 200;
constexpr double HIGH_CLASS_PA = 5000;
constexpr std::size_t MAX_DESIGNATION_SIZE = 80;

// A part of the label as typed, and in capitals for matching.
struct label_part {
    std::string typed, upper;
};

std::string upper_of(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The optional standard in front, "UNI EN 1856-1:2009": its length in text, 0 when there is none.
std::size_t standard_length_of(std::string_view upper)
{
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
            if (!digits())
                i = before;
        }
    }
    return i;
}

std::vector<label_part> label_parts_of(std::string_view text)
{
    std::vector<label_part> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_blank(text[i]) || text[i] == '-') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \t-", i), text.size());
        const std::string_view typed = text.substr(i, end - i);
        // "G (50)": the distance belongs to its letter.
        if (!out.empty() && typed.starts_with('(') && (out.back().upper == "G" || out.back().upper == "O")) {
            out.back().typed += std::string(typed);
            out.back().upper += upper_of(typed);
        } else {
            out.push_back({std::string(typed), upper_of(typed)});
        }
        i = end;
    }
    return out;
}

struct part_error {
    std::string text;
};

// Reads the parts in order; throws part_error.
class part_reader {
public:
    explicit part_reader(std::vector<label_part> tokens) : tokens_(std::move(tokens)) {}

    // The next part, when it starts as this part does; else why it is missing.
    const label_part& next(std::string_view leads, const char* part, const char* values)
    {
        if (at_ == tokens_.size())
            throw part_error{std::string("manca la ") + part + " (" + values + ")"};
        const label_part& t = tokens_[at_];
        if (leads.find(t.upper.front()) == std::string_view::npos)
            throw part_error{std::string("manca la ") + part + " (" + values + ") prima di «" + t.typed + "»"};
        ++at_;
        return t;
    }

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
    const label_part& t = r.next("T", "classe di temperatura", values);
    const std::string_view digits = std::string_view(t.upper).substr(1);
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
    if (t.upper.size() != 2 || (t.upper[1] != '1' && t.upper[1] != '2'))
        unknown_class("classe di pressione", t, values);
    d.pressure_class = t.upper;
    d.positive_pressure_pa = t.upper[0] == 'N' ? 0 : t.upper[0] == 'P' ? POSITIVE_CLASS_PA : HIGH_CLASS_PA;
}

void read_condensate_class(part_reader& r, product_designation& d)
{
    static const char* const values = "W a umido, D a secco";
    const label_part& t = r.next("WD", "classe di resistenza alla condensa", values);
    if (t.upper.size() != 1)
        unknown_class("classe di resistenza alla condensa", t, values);
    d.wet = t.upper == "W";
}

void read_corrosion_class(part_reader& r, product_designation& d)
{
    static const char* const values = "1, 2, 3, V1, V2, V3, Vm";
    const label_part& t = r.next("0123456789V", "classe di resistenza alla corrosione", values);
    const std::string_view level = std::string_view(t.upper).substr(t.upper.front() == 'V' ? 1 : 0);
    if (level == "M" && t.upper.front() == 'V') {
        d.corrosion_class = "Vm";
    } else if (level.size() == 1 && level[0] >= '1' && level[0] <= '3') {
        d.corrosion_class = t.upper;
        d.corrosion_level = level[0] - '0';
    } else {
        unknown_class("classe di resistenza alla corrosione", t, values);
    }
    const label_part* liner = r.peek();
    if (liner == nullptr || liner->upper.front() != 'L')
        return;
    if (liner->upper.size() != 6 || !all_digits(std::string_view(liner->upper).substr(1)))
        throw part_error{"materiale del condotto " + liner->typed + " non valido (L seguita da cinque cifre, es. L50040)"};
    d.liner_material = liner->upper;
    r.skip();
}

void read_soot_fire_class(part_reader& r, product_designation& d)
{
    const label_part& t = r.next("GO", "classe di resistenza al fuoco di fuliggine",
                            "G oppure O con la distanza dai materiali combustibili in mm, es. G(50)");
    std::string_view distance = std::string_view(t.upper).substr(1);
    if (distance.starts_with('(') && distance.ends_with(')'))
        distance = distance.substr(1, distance.size() - 2);
    if (distance.empty() && t.upper.size() == 1)
        throw part_error{"manca la distanza dai materiali combustibili dopo " + t.typed + " (in mm, es. " + t.upper +
                         "(50))"};
    if (!all_digits(distance) || distance.size() > 4)
        throw part_error{"classe di resistenza al fuoco di fuliggine " + t.typed +
                         " sconosciuta (G oppure O con la distanza in mm, es. G(50))"};
    d.soot_fire = t.upper.front() == 'G';
    d.clearance_mm = std::stoi(std::string(distance));
}

// The least corrosion class and whether a soot-fire resistance is needed, by fuel.
struct fuel_needs {
    std::string_view key;
    int corrosion_level;
    bool soot_fire;
};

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
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {.designation = std::nullopt, .error = "designazione vuota"};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // A label's line, as the report prints it whole.
    if (text.size() > MAX_DESIGNATION_SIZE)
        return {.designation = std::nullopt,
                .error = "designazione troppo lunga (al più " + std::to_string(MAX_DESIGNATION_SIZE) + " caratteri)"};
    const std::size_t standard = standard_length_of(upper_of(text));
    product_designation d;
    d.standard = std::string(text.substr(0, standard));
    part_reader r(label_parts_of(text.substr(standard)));
    try {
        read_temperature_class(r, d);
        read_pressure_class(r, d);
        read_condensate_class(r, d);
        read_corrosion_class(r, d);
        read_soot_fire_class(r, d);
        if (const label_part* extra = r.peek())
            throw part_error{"parte in più «" + extra->typed + "» dopo la distanza dai materiali combustibili"};
    } catch (const part_error& e) {
        return {.designation = std::nullopt, .error = e.text};
    }
    return {.designation = std::move(d), .error = {}};
}

designation_verdict check_designation(std::string text, const product_designation& d, const designation_demands& demands)
{
    designation_verdict v{.text = std::move(text), .designation = d, .checks = {}, .warnings = {}};
    v.checks.push_back({.rule = designation_rule::temperature, .declared = d.temperature_class,
                        .declared_value = d.temperature_c, .required = "T_W",
                        .required_value = demands.flue_gas_temperature_c,
                        .reason = "carico nominale",
                        .ok = d.temperature_c >= demands.flue_gas_temperature_c});
    if (demands.pressure == pressure_mode::negative) {
        v.checks.push_back({.rule = designation_rule::pressure, .declared = d.pressure_class,
                            .declared_value = d.positive_pressure_pa, .required = "qualsiasi", .required_value = {},
                            .reason = "camino in depressione", .ok = true});
    } else {
        const bool for_pressure = d.positive_pressure_pa > 0;
        v.checks.push_back({.rule = designation_rule::pressure, .declared = d.pressure_class,
                            .declared_value = d.positive_pressure_pa, .required = demands.pressure_symbol,
                            .required_value = demands.highest_pressure_pa,
                            .reason = for_pressure ? "il maggiore dei due carichi"
                                                   : "in sovrappressione serve P o H",
                            .ok = for_pressure && demands.highest_pressure_pa <= d.positive_pressure_pa});
    }
    v.checks.push_back({.rule = designation_rule::condensate, .declared = d.wet ? "W" : "D", .declared_value = {},
                        .required = demands.wet ? "W" : "D o W", .required_value = {},
                        .reason = demands.wet ? "funzionamento a umido" : "funzionamento a secco",
                        .ok = d.wet || !demands.wet});
    const fuel_needs* needs = demands.fuel == nullptr ? nullptr : needs_of(*demands.fuel);
    if (needs == nullptr) {
        v.warnings.push_back("combustibile con coefficienti dichiarati: la classe di resistenza alla corrosione " +
                             d.corrosion_class + " e la classe di resistenza al fuoco di fuliggine " +
                             (d.soot_fire ? "G" : "O") + " vanno verificate per il combustibile usato");
        return v;
    }
    const std::string fuel_name = demands.fuel->row.name;
    const bool maker_list = d.corrosion_level == 0;
    v.checks.push_back({.rule = designation_rule::corrosion, .declared = d.corrosion_class,
                        .declared_value = maker_list ? std::nullopt : std::optional<double>(d.corrosion_level),
                        .required = std::to_string(needs->corrosion_level),
                        .required_value = needs->corrosion_level, .reason = fuel_name,
                        .ok = maker_list || d.corrosion_level >= needs->corrosion_level});
    if (maker_list)
        v.warnings.push_back("classe di resistenza alla corrosione Vm: l'elenco dei combustibili dichiarato dal "
                             "produttore deve comprendere " + quoted_name(*demands.fuel));
    v.checks.push_back({.rule = designation_rule::soot_fire, .declared = d.soot_fire ? "G" : "O", .declared_value = {},
                        .required = needs->soot_fire ? "G" : "O o G", .required_value = {}, .reason = fuel_name,
                        .ok = d.soot_fire || !needs->soot_fire});
    return v;
}

bool designation_verdict::passed() const
{
    return std::all_of(checks.begin(), checks.end(), [](const designation_check& c) { return c.ok; });
}

bool designation_verdicts::passed() const
{
    return (!connector || connector->passed()) && (!chimney || chimney->passed());
}

const char* rule_name(designation_rule rule)
{
    switch (rule) {
    case designation_rule::temperature: return "classe di temperatura";
    case designation_rule::pressure: return "classe di pressione";
    case designation_rule::condensate: return "resistenza alla condensa";
    case designation_rule::corrosion: return "resistenza alla corrosione";
    case designation_rule::soot_fire: return "resistenza al fuoco di fuliggine";
    }
    return "";
}

const char* rule_key(designation_rule rule)
{
    switch (rule) {
    case designation_rule::temperature: return "temperature";
    case designation_rule::pressure: return "pressure";
    case designation_rule::condensate: return "condensate";
    case designation_rule::corrosion: return "corrosion";
    case designation_rule::soot_fire: return "soot_fire";
    }
    return "";
}

std::string declared_side(const designation_check& c)
{
    switch (c.rule) {
    case designation_rule::temperature: return c.declared + " (" + comma_text(c.declared_value.value_or(0), 0) + " °C)";
    case designation_rule::pressure:
        return c.declared + (c.declared_value.value_or(0) > 0
                                 ? " (fino a " + comma_text(*c.declared_value, 0) + " Pa)"
                                 : " (solo depressione)");
    case designation_rule::condensate: return c.declared + (c.declared == "W" ? " (a umido)" : " (solo a secco)");
    case designation_rule::corrosion:
        if (!c.declared_value)
            return c.declared + " (combustibili del produttore)";
        return c.declared.starts_with('V') ? c.declared + " (classe " + comma_text(*c.declared_value, 0) + ")"
                                           : "classe " + c.declared;
    case designation_rule::soot_fire:
        return c.declared + (c.declared == "G" ? " (resistente)" : " (non resistente)");
    }
    return c.declared;
}

std::string required_side(const designation_check& c)
{
    std::string text = c.rule == designation_rule::corrosion ? "classe " + c.required : c.required;
    if (c.required_value && c.rule != designation_rule::corrosion)
        text += " = " + comma_text(*c.required_value, 1) +
                (c.rule == designation_rule::temperature ? " °C" : " Pa");
    return text + " (" + c.reason + ")";
}

std::string failure_line(const designation_check& c)
{
    return std::string(rule_name(c.rule)) + ": dichiarata " + declared_side(c) + ", richiesta " + required_side(c);
}

std::optional<double> pressure_excess(const plant& p)
{
    if (p.chimney_pressure_class_pa || p.designation.chimney.empty())
        return p.chimney_pressure_class_pa;
    const designation_reading r = read_designation(p.designation.chimney);
    return r.designation ? std::optional(r.designation->positive_pressure_pa) : std::nullopt;
}

} // namespace en13384
