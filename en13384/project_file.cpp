/*
 * Reads and writes a plant project as a JSON text, refusing with the place of the fault anything
 * the format does not hold. Reading goes read_project → parse_project → parse_json, where
 * checked_parser, a handler of the library's event parser, builds the tree through the library's
 * own tree builder while bounding values, depth and keys, refusing repeated keys and naming places
 * such as "chimney[0].zetas". Then format and version are checked, and read_version_1 walks the
 * tree with one object_reader per object: each reader records the keys it reads, and its finish
 * refuses the rest. Writing goes project_json → write_project, building an ordered_json whose keys
 * come out in the format's order.
 */
#include "en13384/project_file.h"

#include "en13384/fields.h"
#include "en13384/verification.h"
#include "platform/file_io.h"
#include "platform/text.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace en13384 {

namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json; // files keep the format's order of keys

// Far beyond any plant, with room for long notes; a larger file is refused by its size.
constexpr std::size_t MAX_PROJECT_SIZE = 16 << 20;
// Lists and objects one inside the other: a project has at most six (an air
// duct segment's wall layer); more is refused where it starts.
constexpr std::size_t MAX_DEPTH = 16;
// Values of any kind in one file, far beyond a plant of ten thousand
// segments: a larger count is refused where it passes the limit, so a file of
// any shape is read within a bounded memory.
constexpr std::size_t MAX_VALUES = 1'000'000;
// Keys of one object: the format's largest (a fuel's row) has thirteen.
constexpr std::size_t MAX_KEYS = 64;

// Every refusal is an input_error whose text starts with the place, so the message points the user
// to the value; it never returns.
[[noreturn]] void refuse(const std::string& place, const std::string& text)
{
    throw input_error(place + ": " + text);
}

// One object of the file: its values read by key, each key's place known,
// and at the end every key it holds but the format has not.
class object_reader {
public:
    // value_ is a reference member, so the json must outlive the reader; a value that is not an
    // object is refused here, named "il file" at the root.
    object_reader(const json& value, std::string place) : value_(value), place_(std::move(place))
    {
        if (!value_.is_object())
            refuse(shown_place(), "atteso un oggetto {...}");
    }

    // The root reader has an empty place, so its keys show bare ("site") and nested ones dotted
    // ("site.altitude_m"); the key is escaped for the message.
    std::string place_of(std::string_view key) const { return place_.empty() ? escaped_text(key) : place_ + "." + escaped_text(key); }

    // Marks the key as used even when it is absent; finish walks only the keys present, so marking
    // an absent one changes nothing.
    const json* find(std::string_view key)
    {
        used_.insert(std::string(key));
        const auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }

    // Does not mark the key as used: a key only tested here must still be read, or finish refuses
    // it.
    bool has(std::string_view key) const { return value_.contains(key); }

    const json& required(std::string_view key)
    {
        const json* value = find(key);
        if (value == nullptr)
            refuse(place_of(key), "manca questa chiave");
        return *value;
    }

    // is_number also admits integers, which get<double> converts, so 3 and 3.0 read alike.
    double number(std::string_view key) { return number_of(required(key), place_of(key)); }

    // Absent and null both give nullopt, so the null that optional_value writes for an unset
    // figure reads back as unset.
    std::optional<double> optional_number(std::string_view key)
    {
        const json* value = find(key);
        if (value == nullptr || value->is_null())
            return std::nullopt;
        return number_of(*value, place_of(key));
    }

    // A fallback of nullopt makes the key required: "wet" must be present, "coastal" reads as
    // false when left out.
    bool boolean(std::string_view key, std::optional<bool> fallback)
    {
        const json* value = find(key);
        if (value == nullptr) {
            if (!fallback)
                refuse(place_of(key), "manca questa chiave");
            return *fallback;
        }
        if (!value->is_boolean())
            refuse(place_of(key), "atteso true o false");
        return value->get<bool>();
    }

    // Absent gives an empty string; a null or a number is refused, since only is_string passes.
    std::string text(std::string_view key)
    {
        const json* value = find(key);
        if (value == nullptr)
            return {};
        if (!value->is_string())
            refuse(place_of(key), "attesa una stringa di testo");
        return value->get<std::string>();
    }

    // Refuses the first key the format does not have here.
    void finish() const
    {
        // Walks the keys in the json object's own order, so with several unknown keys the message
        // names the first of them in that order.
        for (const auto& [key, ignored] : value_.items())
            if (!used_.contains(key))
                refuse(place_of(key), "chiave sconosciuta");
    }

    // Static so that list items and the two sides of a rectangle can be read without a reader of
    // their own.
    static double number_of(const json& value, const std::string& place)
    {
        if (!value.is_number())
            refuse(place, "atteso un numero");
        return value.get<double>();
    }

private:
    std::string shown_place() const { return place_.empty() ? "il file" : place_; }

    const json& value_;
    std::string place_;
    // The keys read or looked for, checked by finish.
    std::set<std::string> used_;
};

// The item type is whatever read_item returns, so the same walk gives segments, layers or plain
// numbers; each item is named by index, as "connector[2]".
template <typename item_reader>
auto read_list(const json& value, const std::string& place, item_reader read_item)
{
    if (!value.is_array())
        refuse(place, "attesa una lista [...]");
    std::vector<decltype(read_item(value, place))> items;
    for (std::size_t i = 0; i < value.size(); ++i)
        items.push_back(read_item(value[i], place + "[" + std::to_string(i) + "]"));
    return items;
}

// A string picks a tabled fuel by its key; an object declares a fuel's coefficients, every one of
// FUEL_COEFFICIENTS required as a number.
fuel_choice read_fuel(const json& value)
{
    if (value.is_string()) {
        const fuel_choice* tabled = find_fuel(value.get<std::string>());
        if (tabled == nullptr)
            refuse("fuel", "combustibile sconosciuto \"" + escaped_text(value.get<std::string>()) +
                               "\" (wood, pellets, natural_gas, natural_gas_methane, natural_gas_l, propane, butane, "
                               "fuel_oil, oppure un oggetto con i coefficienti)");
        return *tabled;
    }
    object_reader o(value, "fuel");
    fuel_choice fuel;
    fuel.source = fuel_source::declared;
    fuel_row& r = fuel.row;
    // A missing name is refused through required, with its message, before text would quietly read
    // it as empty.
    if (!o.has("name"))
        o.required("name");
    r.name = o.text("name");
    // Each coefficient is written through its member pointer, so the table alone decides the keys
    // of a declared fuel.
    for (const fuel_coefficient& c : FUEL_COEFFICIENTS)
        r.*c.field = o.number(c.key);
    o.finish();
    return fuel;
}

// Every text of the sheet is optional and reads as empty when left out.
project_sheet read_sheet(const json& value)
{
    object_reader o(value, "project");
    project_sheet s{.title = o.text("title"), .client = o.text("client"), .address = o.text("address"),
                    .designer = o.text("designer"), .date = o.text("date"), .notes = o.text("notes")};
    o.finish();
    return s;
}

site_data read_site(const json& value)
{
    object_reader o(value, "site");
    site_data s;
    s.locality = o.text("locality");
    s.altitude_m = o.number("altitude_m");
    // Only "wet" must be given; the other flags default to false.
    s.wet = o.boolean("wet", std::nullopt);
    s.coastal = o.boolean("coastal", false);
    s.adverse_outlet = o.boolean("adverse_outlet", false);
    s.ventilated_gap = o.boolean("ventilated_gap", false);
    s.supervised = o.boolean("supervised", false);
    // A temperature left out is the method's, as the field table gives it.
    const auto temperature = [&o](std::string_view key) {
        // blank_value is dereferenced unchecked, so the field table must give one for each key
        // read here.
        return o.optional_number(key).value_or(*field_of(field_group::site, key).blank_value);
    };
    s.air_temperature_min_draught_c = temperature("air_temperature_min_draught_c");
    s.air_temperature_max_draught_c = temperature("air_temperature_max_draught_c");
    // Left unset when absent: unlike the two air temperatures, no blank value takes its place.
    s.outdoor_wall_temperature_c = o.optional_number("outdoor_wall_temperature_c");
    o.finish();
    return s;
}

// Every figure of a load is optional; place is "nominal" or "lowest" and names the messages.
load_data read_load(const json& value, const std::string& place)
{
    object_reader o(value, place);
    load_data l{.heat_output_kw = o.optional_number("heat_output_kw"),
                .efficiency_percent = o.optional_number("efficiency_percent"),
                .co2_percent = o.optional_number("co2_percent"),
                .flue_gas_temperature_c = o.optional_number("flue_gas_temperature_c"),
                .flue_gas_mass_flow_g_s = o.optional_number("flue_gas_mass_flow_g_s"),
                .combustion_air_mass_flow_g_s = o.optional_number("combustion_air_mass_flow_g_s"),
                .draught_pa = o.optional_number("draught_pa"),
                .max_draught_pa = o.optional_number("max_draught_pa"),
                .pressure_pa = o.optional_number("pressure_pa"),
                .min_pressure_pa = o.optional_number("min_pressure_pa")};
    o.finish();
    return l;
}

// The kind is picked by the first key found in this order: air_gap_m, resistance_m2k_w,
// conductivity_w_mk. Keys of another kind stay unread, so {"air_gap_m": 0.02, "thickness_m": 0.1}
// reads as an air gap and finish then refuses thickness_m.
wall_layer read_layer(const json& value, const std::string& place)
{
    object_reader o(value, place);
    wall_layer layer;
    if (o.has("air_gap_m")) {
        layer = air_gap_layer{.width_m = o.number("air_gap_m")};
    } else if (o.has("resistance_m2k_w")) {
        layer = resistance_layer{.thickness_m = o.number("thickness_m"), .resistance_m2k_w = o.number("resistance_m2k_w")};
    } else if (o.has("conductivity_w_mk")) {
        layer = conducting_layer{.thickness_m = o.number("thickness_m"),
                                 .conductivity_w_mk = o.number("conductivity_w_mk"),
                                 .material = o.text("material")};
    } else {
        refuse(place, "uno strato ha conductivity_w_mk, resistance_m2k_w oppure air_gap_m");
    }
    o.finish();
    return layer;
}

// A zone left out takes a share of 0.
zone_shares read_zones(const json& value, const std::string& place)
{
    object_reader o(value, place);
    zone_shares z{.boiler_room = o.optional_number("boiler_room").value_or(0),
                  .heated = o.optional_number("heated").value_or(0),
                  .unheated = o.optional_number("unheated").value_or(0),
                  .outside = o.optional_number("outside").value_or(0)};
    o.finish();
    return z;
}

segment read_segment(const json& value, const std::string& place)
{
    object_reader o(value, place);
    segment s;
    s.length_m = o.number("length_m");
    s.height_m = o.number("height_m");
    const bool round = o.has("diameter_m");
    // Equal answers mean both keys or neither, each refused with its own message.
    if (round == o.has("sides_m"))
        refuse(place, round ? "diameter_m e sides_m insieme: indicarne uno solo" : "manca diameter_m oppure sides_m");
    if (round) {
        s.size_m = o.number("diameter_m");
    } else {
        // required marks sides_m as used; the value must be a list of exactly two numbers, named
        // "...sides_m[0]" and "...sides_m[1]".
        const json& sides = o.required("sides_m");
        const std::string sides_place = o.place_of("sides_m");
        if (!sides.is_array() || sides.size() != 2)
            refuse(sides_place, "attesa una lista di due lati [a, b]");
        s.size_m = std::array{object_reader::number_of(sides[0], sides_place + "[0]"),
                              object_reader::number_of(sides[1], sides_place + "[1]")};
    }
    s.roughness_m = o.number("roughness_m");
    // wall, zones and zetas are optional; when absent the segment keeps its default for them.
    if (const json* wall = o.find("wall"))
        s.wall = read_list(*wall, o.place_of("wall"), read_layer);
    s.outer_diameter_m = o.optional_number("outer_diameter_m");
    if (const json* zones = o.find("zones"))
        s.zones = read_zones(*zones, o.place_of("zones"));
    if (const json* zetas = o.find("zetas"))
        s.zetas = read_list(*zetas, o.place_of("zetas"), object_reader::number_of);
    // Same rule as the site temperatures: left out, it takes the field table's blank value, which
    // must exist.
    s.roof_insulation_m2k_w = o.optional_number("roof_insulation_m2k_w")
                                  .value_or(*field_of(field_group::segment, "roof_insulation_m2k_w").blank_value);
    o.finish();
    return s;
}

// Exactly one of fixed_pa and segments; the choice fills the matching alternative of the variant.
air_supply_choice read_air_supply(const json& value)
{
    object_reader o(value, "air_supply");
    air_supply_choice supply;
    if (o.has("fixed_pa") == o.has("segments"))
        refuse("air_supply", "indicare fixed_pa oppure segments, uno solo");
    if (o.has("fixed_pa"))
        supply = o.number("fixed_pa");
    else
        supply = read_list(o.required("segments"), "air_supply.segments", read_segment);
    o.finish();
    return supply;
}

pressure_mode read_pressure(const json* value)
{
    // A file without the key reads as negative pressure.
    if (value == nullptr)
        return pressure_mode::negative;
    if (value->is_string() && (*value == "negative" || *value == "positive"))
        return *value == "negative" ? pressure_mode::negative : pressure_mode::positive;
    // refuse never returns, so the function needs no return after it.
    refuse("pressure", "atteso \"negative\" oppure \"positive\"");
}

// Each text is checked with the other values (check_values), so its message names the part.
designation_texts read_designation_texts(const json& value)
{
    object_reader o(value, "designation");
    designation_texts d{.connector = o.text("connector"), .chimney = o.text("chimney")};
    o.finish();
    return d;
}

// Reads the root keys of this version from the caller's reader; format and version are already
// marked, and the caller's finish then refuses any other root key. The optional parts (project,
// lowest, air_supply, designation) keep the plant's defaults when absent.
plant read_version_1(object_reader& o)
{
    plant p;
    if (const json* sheet = o.find("project"))
        p.project = read_sheet(*sheet);
    p.fuel = read_fuel(o.required("fuel"));
    p.site = read_site(o.required("site"));
    p.pressure = read_pressure(o.find("pressure"));
    p.chimney_pressure_class_pa = o.optional_number("chimney_pressure_class_pa");
    p.nominal = read_load(o.required("nominal"), "nominal");
    if (const json* lowest = o.find("lowest"))
        p.lowest = read_load(*lowest, "lowest");
    if (const json* supply = o.find("air_supply"))
        p.supply = read_air_supply(*supply);
    p.connector = read_list(o.required("connector"), "connector", read_segment);
    p.chimney = read_list(o.required("chimney"), "chimney", read_segment);
    if (const json* designation = o.find("designation"))
        p.designation = read_designation_texts(*designation);
    return p;
}

// An unset value is written as null, which optional_number reads back as unset.
ordered optional_value(const std::optional<double>& value)
{
    return value ? ordered(*value) : ordered(nullptr);
}

// Only the figures set are written; a missing key reads back as nullopt, so a load survives a save
// and a read unchanged.
ordered load_json(const load_data& l)
{
    ordered out = ordered::object();
    const std::pair<const char*, const std::optional<double>*> fields[] = {
        {"heat_output_kw", &l.heat_output_kw},
        {"efficiency_percent", &l.efficiency_percent},
        {"co2_percent", &l.co2_percent},
        {"flue_gas_temperature_c", &l.flue_gas_temperature_c},
        {"flue_gas_mass_flow_g_s", &l.flue_gas_mass_flow_g_s},
        {"combustion_air_mass_flow_g_s", &l.combustion_air_mass_flow_g_s},
        {"draught_pa", &l.draught_pa},
        {"max_draught_pa", &l.max_draught_pa},
        {"pressure_pa", &l.pressure_pa},
        {"min_pressure_pa", &l.min_pressure_pa},
    };
    for (const auto& [key, value] : fields)
        if (*value)
            out[key] = **value;
    return out;
}

// Writes only the keys of its kind, so read_layer picks the same kind again; an air gap is the
// only layer written without thickness_m.
ordered layer_json(const wall_layer& layer)
{
    if (const auto* solid = std::get_if<conducting_layer>(&layer)) {
        ordered out = {{"thickness_m", solid->thickness_m}, {"conductivity_w_mk", solid->conductivity_w_mk}};
        if (!solid->material.empty()) // optional: a file without it reads as before
            out["material"] = solid->material;
        return out;
    }
    if (const auto* declared = std::get_if<resistance_layer>(&layer))
        return {{"thickness_m", declared->thickness_m}, {"resistance_m2k_w", declared->resistance_m2k_w}};
    return {{"air_gap_m", std::get<air_gap_layer>(layer).width_m}};
}

// Writes every field, the empty wall list and zero zone shares included, so the segment reads back
// through read_segment as it was.
ordered segment_json(const segment& s)
{
    ordered out = {{"length_m", s.length_m}, {"height_m", s.height_m}};
    if (const double* diameter = std::get_if<double>(&s.size_m))
        out["diameter_m"] = *diameter;
    else
        out["sides_m"] = std::get<std::array<double, 2>>(s.size_m);
    out["roughness_m"] = s.roughness_m;
    out["wall"] = ordered::array();
    for (const wall_layer& layer : s.wall)
        out["wall"].push_back(layer_json(layer));
    if (s.outer_diameter_m)
        out["outer_diameter_m"] = *s.outer_diameter_m;
    out["zones"] = {{"boiler_room", s.zones.boiler_room}, {"heated", s.zones.heated},
                    {"unheated", s.zones.unheated}, {"outside", s.zones.outside}};
    out["zetas"] = s.zetas;
    out["roof_insulation_m2k_w"] = s.roof_insulation_m2k_w;
    return out;
}

ordered segments_json(const std::vector<segment>& segments)
{
    ordered out = ordered::array();
    for (const segment& s : segments)
        out.push_back(segment_json(s));
    return out;
}

// A tabled fuel is saved as its key string, a declared one as the object read_fuel expects.
ordered fuel_json(const fuel_choice& fuel)
{
    if (fuel.source != fuel_source::declared)
        return fuel.key;
    const fuel_row& r = fuel.row;
    ordered row = {{"name", r.name}};
    for (const fuel_coefficient& c : FUEL_COEFFICIENTS)
        row[c.key] = r.*c.field;
    return row;
}

// "riga L, colonna C" of a byte offset, as an editor shows it.
std::string position_of(std::string_view text, std::size_t byte)
{
    // byte is a 1-based position, clamped to the text; columns count bytes, so a multi-byte
    // character moves the column by more than one.
    byte = std::min(byte, text.size());
    std::size_t line = 1, column = 1;
    // Counts the bytes before position byte: in "{\n x", position 4 gives "riga 2, colonna 2", the
    // x.
    for (std::size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "riga " + std::to_string(line) + ", colonna " + std::to_string(column);
}

// Walks the brackets outside strings: the byte after the first one at which
// stop(opening, depth after it) holds, or the text's end.
template <class stop_rule>
std::size_t after_bracket(std::string_view text, stop_rule stop)
{
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[' || c == '}' || c == ']') {
            const bool opening = c == '{' || c == '[';
            depth = opening ? depth + 1 : depth - 1;
            if (stop(opening, depth))
                return i + 1;
        }
    }
    return text.size();
}

// Where the root object ends: the byte after its closing brace.
std::size_t end_of_root(std::string_view text)
{
    // On "{\"a\":[1]}" the depth goes 1, 2, 1, 0 and the walk stops at the closing brace, giving
    // 9, the text's size.
    return after_bracket(text, [](bool opening, std::size_t depth) { return !opening && depth == 0; });
}

// Builds the document as the library would, and refuses what the library
// lets through or reports without a place: a key given twice in one object,
// a number beyond a double, text after the project, lists and objects nested
// deeper than MAX_DEPTH. Each open list or object keeps only its own key or
// index, so memory stays linear in the file: a place is put into words only
// for a message.
class checked_parser {
public:
    // dom_ is handed root_ with the library's exceptions off, so the tree is built as the library
    // would and errors come to parse_error.
    explicit checked_parser(std::string_view text) : text_(text), dom_(root_, false) {}

    json parse()
    {
        // The library calls this handler for each event and stops at the first false return; the
        // errors here are thrown instead.
        json::sax_parse(text_, this);
        return std::move(root_);
    }

    // Each event is first counted and placed here, then passed on to the tree builder.
    bool null() { return value() && dom_.null(); }
    bool boolean(bool b) { return value() && dom_.boolean(b); }
    bool number_integer(json::number_integer_t n) { return value() && dom_.number_integer(n); }
    bool number_unsigned(json::number_unsigned_t n) { return value() && dom_.number_unsigned(n); }
    bool number_float(json::number_float_t n, const std::string& text) { return value() && dom_.number_float(n, text); }
    bool string(std::string& s) { return value() && dom_.string(s); }
    bool binary(json::binary_t& b) { return value() && dom_.binary(b); }
    bool start_object(std::size_t n) { return open(false) && dom_.start_object(n); }
    bool end_object() { return close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return open(true) && dom_.start_array(n); }
    bool end_array() { return close() && dom_.end_array(); }
    // The innermost frame is the object being read. The count is checked before the insert, so the
    // 65th key is refused; key_ is kept to name the next value and any object or list opened under
    // this key.
    bool key(std::string& k)
    {
        frame& f = frames_.back();
        if (f.keys.size() == MAX_KEYS)
            refuse(place_of_key(k), "l'oggetto ha più di " + std::to_string(MAX_KEYS) +
                                        " chiavi (nessun oggetto del formato ne ha tante)");
        if (!f.keys.insert(k).second)
            refuse(place_of_key(k), "chiave ripetuta: ogni chiave compare una sola volta");
        key_ = k;
        return dom_.key(k);
    }

    // Always throws. Once the root value is complete, any error is text after it: the position
    // skips the whitespace after the root and points at the first extra byte.
    [[noreturn]] bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e)
    {
        if (root_done_) {
            std::size_t start = end_of_root(text_);
            while (start < text_.size() && std::string_view(" \t\r\n").find(text_[start]) != std::string_view::npos)
                ++start;
            throw input_error("JSON non valido: testo dopo la fine del progetto alla " + position_of(text_, start + 1));
        }
        if (e.id == 406) { // a number beyond a double
            // start is byte minus the token's length plus one, so byte 8 and the five-character
            // token "1e999" give 4, the number's first character.
            const std::size_t start = byte >= token.size() ? byte - token.size() + 1 : byte;
            throw input_error(shown(next_place()) + ": il numero " + token + " alla " + position_of(text_, start) +
                              " è fuori dal campo rappresentabile");
        }
        throw input_error("JSON non valido alla " + position_of(text_, byte));
    }

private:
    // An open list or object: where it stands in the one around it, and what it holds so far.
    struct frame {
        std::string key;        // its key in the object around it
        std::size_t index;      // its index in the list around it
        bool in_array;          // it stands in a list (index), else in an object (key) or at the root
        bool array;             // it is a list
        std::size_t count;      // a list: the values read so far
        // The keys met so far in an object, for the repeat and MAX_KEYS checks; a list leaves it
        // empty.
        std::set<std::string> keys;
    };

    static std::string shown(const std::string& place) { return place.empty() ? "il file" : place; }

    // The place of frames_[0..depth), as the reader names it: "chimney[0].zetas".
    std::string place_of_frames(std::size_t depth) const
    {
        std::string place;
        for (std::size_t i = 1; i < depth; ++i) {
            const frame& f = frames_[i];
            if (f.in_array)
                place += "[" + std::to_string(f.index) + "]";
            else
                place += (place.empty() ? "" : ".") + escaped_text(f.key);
        }
        return place;
    }

    // The place of a key in the innermost open object.
    std::string place_of_key(const std::string& key) const
    {
        const std::string base = place_of_frames(frames_.size());
        return base.empty() ? escaped_text(key) : base + "." + escaped_text(key);
    }

    // The place of the value about to be read.
    std::string next_place() const
    {
        if (frames_.empty())
            return {};
        const frame& f = frames_.back();
        const std::string base = place_of_frames(frames_.size());
        if (f.array)
            return base + "[" + std::to_string(f.count) + "]";
        return base.empty() ? escaped_text(key_) : base + "." + escaped_text(key_);
    }

    // Every value counts, lists and objects too, so the 1,000,001st value of any kind throws.
    void count_value()
    {
        if (++values_ > MAX_VALUES)
            throw input_error(shown(next_place()) + ": il file ha più di " + std::to_string(MAX_VALUES) +
                              " valori (un progetto ne ha molti meno)");
    }

    // The depth check comes before the push, so at most MAX_DEPTH frames are open and the 17th
    // nested opening is refused. In a list the new frame takes the next index, counted like any
    // other value.
    bool open(bool array)
    {
        count_value();
        if (frames_.size() == MAX_DEPTH)
            throw input_error(shown(next_place()) + ": liste e oggetti annidati oltre " + std::to_string(MAX_DEPTH) +
                              " livelli alla " + position_of(text_, opening_byte()) +
                              " (un progetto non ne ha tanti)");
        const bool in_array = !frames_.empty() && frames_.back().array;
        frame f{.key = {}, .index = 0, .in_array = in_array, .array = array, .count = 0, .keys = {}};
        if (in_array)
            f.index = frames_.back().count++;
        else if (!frames_.empty())
            f.key = key_;
        frames_.push_back(std::move(f));
        return true;
    }

    // The byte after the bracket being opened: the library tells a handler no position.
    std::size_t opening_byte() const
    {
        // The one opened is the (MAX_DEPTH + 1)th still open.
        return after_bracket(text_, [](bool opening, std::size_t depth) { return opening && depth > MAX_DEPTH; });
    }

    // A scalar read with nothing open is the whole document, so root_done_ turns true and any
    // later text is reported as trailing; object_reader then refuses the scalar itself.
    bool value()
    {
        count_value();
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().count;
        root_done_ = frames_.empty();
        return true;
    }

    // Closing the last frame completes the root, so a later parse error is trailing text.
    bool close()
    {
        frames_.pop_back();
        root_done_ = frames_.empty();
        return true;
    }

    std::string_view text_;
    json root_;
    // Declared after root_, so root_ exists when dom_ is built on it.
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<frame> frames_;
    std::string key_;
    std::size_t values_ = 0;
    bool root_done_ = false;
};

json parse_json(std::string_view text)
{
    try {
        return checked_parser(text).parse();
    } catch (const json::exception&) { // a document beyond the library's own limits
        throw input_error("JSON non valido: il documento supera i limiti del lettore");
    }
}

// Only the designations given.
ordered designation_json(const designation_texts& d)
{
    ordered out = ordered::object();
    if (!d.connector.empty())
        out["connector"] = d.connector;
    if (!d.chimney.empty())
        out["chimney"] = d.chimney;
    return out;
}

} // namespace

// Checks format and version before anything else, reads the rest, then refuses unknown root keys;
// check_values runs last on the whole plant.
plant parse_project(std::string_view text)
{
    const json root = parse_json(text);
    object_reader o(root, "");
    const json& format = o.required("format");
    // The string test comes first, so a number or an object gets the same message as a wrong
    // string.
    if (!format.is_string() || format != PROJECT_FORMAT)
        refuse("format", std::string("atteso \"") + PROJECT_FORMAT + "\": il file non è un progetto EN 13384-1 di Sovelo");
    const json& version = o.required("version");
    // Only an integer passes: 1.0 is refused even where it equals the version.
    if (!version.is_number_integer())
        refuse("version", "atteso un numero intero");
    // Each version has its own reader; all of them give today's plant.
    if (version != PROJECT_VERSION)
        refuse("version", "versione " + version.dump() + " non supportata (questo programma legge la versione " +
                              std::to_string(PROJECT_VERSION) + ")");
    plant p = read_version_1(o);
    o.finish();
    // A partly entered project reads back as saved; the calculation says what it lacks.
    check_values(p);
    return p;
}

plant read_project(const std::filesystem::path& file)
{
    // read_file is asked for one byte past the limit, so a text longer than MAX_PROJECT_SIZE (16
    // << 20, 16,777,216 bytes) means the file is too large.
    const std::string text = read_file(file, MAX_PROJECT_SIZE + 1);
    if (text.size() > MAX_PROJECT_SIZE) {
        std::error_code unknown;
        // The size is only for the message; when it cannot be read, the message says "oltre" the
        // limit instead.
        const std::uintmax_t size = std::filesystem::file_size(file, unknown);
        throw input_error(display_name(file) + ": il file è troppo grande per un progetto (" +
                          (unknown ? "oltre " + std::to_string(MAX_PROJECT_SIZE) : std::to_string(size)) +
                          " byte; al massimo " + std::to_string(MAX_PROJECT_SIZE) + ")");
    }
    try {
        return parse_project(text);
    } catch (const input_error& e) {
        const std::string named = display_name(file) + ": " + e.what();
        if (e.message())
            throw input_error(named, *e.message());
        throw input_error(named);
    }
}

ordered project_json(const plant& p)
{
    // ordered keeps keys in insertion order, so format and version open the file and the rest
    // follow the format's order.
    ordered out = {{"format", PROJECT_FORMAT}, {"version", PROJECT_VERSION}};
    const project_sheet& s = p.project;
    out["project"] = {{"title", s.title}, {"client", s.client}, {"address", s.address},
                      {"designer", s.designer}, {"date", s.date}, {"notes", s.notes}};
    out["fuel"] = fuel_json(p.fuel);
    const site_data& site = p.site;
    out["site"] = {{"altitude_m", site.altitude_m},
                   {"wet", site.wet},
                   {"coastal", site.coastal},
                   {"adverse_outlet", site.adverse_outlet},
                   {"ventilated_gap", site.ventilated_gap},
                   {"supervised", site.supervised},
                   {"air_temperature_min_draught_c", site.air_temperature_min_draught_c},
                   {"air_temperature_max_draught_c", site.air_temperature_max_draught_c},
                   {"outdoor_wall_temperature_c", optional_value(site.outdoor_wall_temperature_c)}};
    // An empty locality is left out, and text reads it back as empty.
    if (!site.locality.empty()) // optional: a file without it reads as before
        out["site"]["locality"] = site.locality;
    out["pressure"] = p.pressure == pressure_mode::negative ? "negative" : "positive";
    out["chimney_pressure_class_pa"] = optional_value(p.chimney_pressure_class_pa);
    out["nominal"] = load_json(p.nominal);
    if (p.lowest)
        out["lowest"] = load_json(*p.lowest);
    // air_supply is written only for a fixed P_B or a duct; for any other alternative the key is
    // left out.
    if (const double* fixed = std::get_if<double>(&p.supply))
        out["air_supply"] = {{"fixed_pa", *fixed}};
    else if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        out["air_supply"] = {{"segments", segments_json(*duct)}};
    out["connector"] = segments_json(p.connector);
    out["chimney"] = segments_json(p.chimney);
    // An empty object means no designation was given, and the key is left out.
    if (const ordered designation = designation_json(p.designation); !designation.empty())
        out["designation"] = designation;
    return out;
}

void write_project(const plant& p, const std::filesystem::path& file)
{
    // Two-space indentation, with a final newline after the text.
    write_file_atomic(file, project_json(p).dump(2) + "\n");
}

} // namespace en13384
