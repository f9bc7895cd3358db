// The limits of a plant's inputs, taken from the field table; each value
// refused with its place (as the project file names it) and the quantity in
// Italian, and with its message as data.
#include "en13384/verification.h"
#include "en13384/wall.h"

#include "platform/text.h"

#include <array>
#include <cmath>
#include <limits>

namespace en13384 {

namespace {

// A figure of a message; a refused value never reads as lying within its limits.
std::string shown(double value, std::initializer_list<double> limits = {})
{
    // NaN and the infinities take a fixed phrase in place of digits; only finite values reach
    // figure_text.
    if (!std::isfinite(value))
        return "un valore non finito";
    return figure_text(value, 6, trailing_zeros::dropped, limits);
}

// Marks a place with no list index; the largest size_t never occurs as a real index into a segment
// or layer vector.
constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();

// A place in the file, "connector[2].wall[0].thickness_m": a key, its index in
// a list, and the place it belongs to; put into words only for a message.
struct place_in_file {
    std::string_view key;
    std::size_t index = NO_INDEX;
    const place_in_file* parent = nullptr;
    // Built recursively from the outermost parent: a key thickness_m under {wall, 0} under
    // {connector, 2} reads connector[2].wall[0].thickness_m. Each parent points to a caller's
    // local, so it must outlive the child while text runs.
    std::string text() const
    {
        std::string t = parent != nullptr ? parent->text() + "." : std::string();
        t += key;
        if (index != NO_INDEX)
            t += "[" + std::to_string(index) + "]";
        return t;
    }
};

// A segment as its messages name it: its place in the file and in the plant.
struct segment_at {
    place_in_file file;
    section_kind section;
    std::size_t index;
    // Builds the field_place for one figure of this segment. field_of must find the group and key,
    // and layer is set only for a wall layer's figure.
    field_place place(field_group group, std::string_view key, std::optional<std::size_t> layer = {}) const
    {
        return {.group = group, .what = &field_of(group, key), .section = section, .segment = index, .layer = layer};
    }
};

// Requires a figure within its field's limits (those of its segment where they
// depend on it); the message is put together only for a value refused.
void require(const place_in_file& file_place, const field_place& place, double value, const segment* s = nullptr)
{
    // Dereferencing f.limits requires every field passed here to carry limits.
    const field& f = *place.what;
    // The common case returns here without building any text.
    if (within(*f.limits, value, s))
        return;
    // Limits are resolved against the segment, so a limit given as a multiple of its length or
    // hydraulic diameter becomes a figure. The same resolved figures go into both the text and the
    // message data.
    const resolved_limits r = limits_for(*f.limits, s);
    const field_message message{.place = place, .problem = field_problem::out_of_range, .value = value, .low = r.low,
                                .high = r.high, .low_included = r.low_included,
                                .segment_length_m = s != nullptr ? s->length_m : 0};
    // The text reads "between low and high" when low is included, and "greater than low and at
    // most high" otherwise. The refused value is formatted with both limits, so its rounding
    // cannot land inside them.
    throw input_error(file_place.text() + ": " + std::string(f.quantity) + " deve essere " +
                          (r.low_included ? "tra " : "maggiore di ") + shown(r.low) +
                          (r.low_included ? " e " : " e al più ") + shown(r.high) + " (è " +
                          shown(value, {r.low, r.high}) + ")",
                      message);
}

// A figure of a group outside the segments, at its key in the file.
void require_in(field_group group, std::string_view key, const place_in_file& parent, double value)
{
    // No segment is passed, which suits site, fuel, load, plant and supply figures. The file place
    // is the key under its parent, such as site.altitude_m.
    require({.key = key, .parent = &parent}, {.group = group, .what = &field_of(group, key)}, value);
}

[[noreturn]] void refuse_missing(const std::string& text, const field_place& place)
{
    // Always throws; callers rely on this to skip what follows, as with a segment's diameter and
    // sides messages.
    throw input_error(text, {.place = place, .problem = field_problem::missing});
}

void check_fuel(const fuel_choice& fuel)
{
    // Tabled fuels are skipped; only a fuel declared in the file has coefficients a person typed.
    if (fuel.source != fuel_source::declared)
        return;
    const place_in_file place{.key = "fuel"};
    // Walks the field table rather than the coefficient list, so checks run in the table's order.
    // A numeric fuel field whose key matches no coefficient is passed over, and the
    // pointer-to-member reads the matching row value.
    for (const field& f : fields())
        if (f.group == field_group::fuel && f.kind == field_kind::number)
            for (const fuel_coefficient& c : FUEL_COEFFICIENTS)
                if (f.key == c.key)
                    require_in(field_group::fuel, f.key, place, fuel.row.*c.field);
}

// The figures of a load by their keys in the file.
constexpr std::pair<std::string_view, std::optional<double> load_data::*> LOAD_FIGURES[] = {
    {"heat_output_kw", &load_data::heat_output_kw},
    {"efficiency_percent", &load_data::efficiency_percent},
    {"co2_percent", &load_data::co2_percent},
    {"flue_gas_temperature_c", &load_data::flue_gas_temperature_c},
    {"flue_gas_mass_flow_g_s", &load_data::flue_gas_mass_flow_g_s},
    {"combustion_air_mass_flow_g_s", &load_data::combustion_air_mass_flow_g_s},
    {"draught_pa", &load_data::draught_pa},
    {"max_draught_pa", &load_data::max_draught_pa},
    {"pressure_pa", &load_data::pressure_pa},
    {"min_pressure_pa", &load_data::min_pressure_pa},
};

void check_load(field_group group, std::string_view name, const load_data& l)
{
    // Each key of LOAD_FIGURES must exist in the table under both the nominal and the lowest
    // group, since field_of is called with either. Blank figures are skipped here and left to
    // check_plant.
    const place_in_file place{.key = name};
    for (const auto& [key, member] : LOAD_FIGURES)
        if (l.*member)
            require_in(group, key, place, *(l.*member));
}

// A segment just added has no length or size yet: its file still opens, and
// the calculation asks for them (require_segment_figures).
bool size_given(const segment& s)
{
    // A round segment counts as sized when its diameter is nonzero, and a rectangular one when
    // either side is. So sides {0.2, 0} count as given, and the zero side then meets its own
    // limits in check_size.
    if (const double* diameter = std::get_if<double>(&s.size_m))
        return *diameter != 0;
    const auto& sides = std::get<std::array<double, 2>>(s.size_m);
    return sides[0] != 0 || sides[1] != 0;
}

// The size and what is measured against it: the layers' shape factor, the
// roughness and the outer diameter.
void check_size(const segment_at& at, const segment& s)
{
    const place_in_file& place = at.file;
    if (const double* diameter = std::get_if<double>(&s.size_m)) {
        require({.key = "diameter_m", .parent = &place}, at.place(field_group::segment, "diameter_m"), *diameter);
    } else {
        const auto& sides = std::get<std::array<double, 2>>(s.size_m);
        // Both sides share the file key sides_m, while the field key, sides_m[0] or sides_m[1],
        // picks each side's own field and limits.
        for (const std::string_view side : {"sides_m[0]", "sides_m[1]"})
            require({.key = "sides_m", .parent = &place}, at.place(field_group::segment, side),
                    sides[side == "sides_m[0]" ? 0 : 1]);
    }
    // The size is checked above before section_of reads it. A shape factor of 0 allows only
    // declared-resistance layers: the first conducting layer or air gap refuses the whole segment.
    const cross_section c = section_of(s);
    if (c.shape_factor == 0)
        for (const wall_layer& layer : s.wall)
            if (!std::holds_alternative<resistance_layer>(layer))
                throw input_error(place.text() + ".sides_m: i lati differiscono più di 1,5 volte e la norma non dà il "
                                  "fattore di forma degli strati; indicarne la resistenza dichiarata",
                                  {.place = {.group = field_group::segment, .section = at.section, .segment = at.index},
                                   .detail = "i lati differiscono più di 1,5 volte e la norma non dà il fattore di "
                                             "forma degli strati; indicarne la resistenza dichiarata"});
    // Roughness and outer diameter receive the segment, so their limits may scale with its
    // hydraulic diameter or length.
    require({.key = "roughness_m", .parent = &place}, at.place(field_group::segment, "roughness_m"), s.roughness_m, &s);
    if (s.outer_diameter_m)
        require({.key = "outer_diameter_m", .parent = &place}, at.place(field_group::segment, "outer_diameter_m"),
                *s.outer_diameter_m, &s);
}

void check_layer(const segment_at& at, std::size_t i, const wall_layer& wall)
{
    // The layer's place nests under the segment's, giving for example chimney[0].wall[1]. Each
    // figure is looked up in the layer group and carries the layer index.
    const place_in_file layer{.key = "wall", .index = i, .parent = &at.file};
    const auto require_layer = [&](std::string_view key, double value) {
        require({.key = key, .parent = &layer}, at.place(field_group::layer, key, i), value);
    };
    // A thickness or conductivity of 0 is a layer just added, not typed yet (require_layer_figures).
    if (const auto* solid = std::get_if<conducting_layer>(&wall)) {
        require_layer("thickness_m", solid->thickness_m);
        require_layer("conductivity_w_mk", solid->conductivity_w_mk);
    } else if (const auto* declared = std::get_if<resistance_layer>(&wall)) {
        require_layer("thickness_m", declared->thickness_m);
        require_layer("resistance_m2k_w", declared->resistance_m2k_w);
    } else {
        // An air gap's width is checked under the field key air_gap_m, not under the member name
        // width_m.
        require_layer("air_gap_m", std::get<air_gap_layer>(wall).width_m);
    }
}

void check_segment(const segment_at& at, const segment& s)
{
    const place_in_file& place = at.file;
    // Length is checked without the segment; height receives it, so its limits may be stated in
    // terms of the segment.
    require({.key = "length_m", .parent = &place}, at.place(field_group::segment, "length_m"), s.length_m);
    require({.key = "height_m", .parent = &place}, at.place(field_group::segment, "height_m"), s.height_m, &s);
    // A segment with no size yet skips every size-related check; require_segment_figures asks for
    // the size later.
    if (size_given(s))
        check_size(at, s);
    for (std::size_t i = 0; i < s.wall.size(); ++i)
        check_layer(at, i, s.wall[i]);
    const zone_shares& z = s.zones;
    // Each share is checked alone against its field's limits. Their sum is tested only in
    // require_segment_figures.
    for (const auto& [key, share] : {std::pair{"zones.boiler_room", z.boiler_room}, {"zones.heated", z.heated},
                                     {"zones.unheated", z.unheated}, {"zones.outside", z.outside}})
        require({.key = "zones", .parent = &place}, at.place(field_group::segment, key), share, &s);
    for (std::size_t i = 0; i < s.zetas.size(); ++i) {
        // One table field, zetas[], serves every entry: item carries which entry it is, and the
        // file place gets the index, as in zetas[3].
        field_place zeta = at.place(field_group::segment, "zetas[]");
        zeta.item = i;
        require({.key = "zetas", .index = i, .parent = &place}, zeta, s.zetas[i]);
    }
    require({.key = "roof_insulation_m2k_w", .parent = &place}, at.place(field_group::segment, "roof_insulation_m2k_w"),
            s.roof_insulation_m2k_w);
}

const char* file_key(section_kind section)
{
    // The air duct's segments sit one level down in the file, under air_supply.segments; the
    // connector and chimney use their section's own name.
    return section == section_kind::air_supply ? "air_supply.segments" : section_name(section);
}

void check_segments(section_kind section, const std::vector<segment>& segments)
{
    // The index is given twice, once in the file place and once as the segment's index in the
    // plant; the two coincide here.
    for (std::size_t i = 0; i < segments.size(); ++i)
        check_segment({.file = {.key = file_key(section), .index = i}, .section = section, .index = i}, segments[i]);
}

void require_layer_figures(const segment_at& at, const std::vector<wall_layer>& wall)
{
    for (std::size_t i = 0; i < wall.size(); ++i) {
        // Only conducting layers are tested for zeros; declared-resistance layers and air gaps
        // pass through unchanged.
        const auto* solid = std::get_if<conducting_layer>(&wall[i]);
        if (solid == nullptr)
            continue;
        const place_in_file layer{.key = "wall", .index = i, .parent = &at.file};
        // A zero here is a figure never typed, and it becomes a missing-value error naming the
        // layer's place.
        if (solid->thickness_m == 0)
            refuse_missing(layer.text() + ".thickness_m: manca lo spessore dello strato",
                           at.place(field_group::layer, "thickness_m", i));
        if (solid->conductivity_w_mk == 0)
            refuse_missing(layer.text() + ".conductivity_w_mk: manca la conducibilità dello strato",
                           at.place(field_group::layer, "conductivity_w_mk", i));
    }
}

void require_segment_figures(section_kind section, const std::vector<segment>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const segment_at at{.file = {.key = file_key(section), .index = i}, .section = section, .index = i};
        const segment& s = segments[i];
        // Refusals come in this order: length, size, layers, then the zone sum. The first one
        // found throws.
        if (s.length_m == 0)
            refuse_missing(at.file.text() + ".length_m: manca la lunghezza del tratto",
                           at.place(field_group::segment, "length_m"));
        if (!size_given(s)) {
            // Because refuse_missing never returns, the sides message below is reached only for a
            // rectangular segment.
            if (std::holds_alternative<double>(s.size_m))
                refuse_missing(at.file.text() + ".diameter_m: manca il diametro del tratto",
                               at.place(field_group::segment, "diameter_m"));
            refuse_missing(at.file.text() + ".sides_m: mancano i lati del tratto", at.place(field_group::segment, "sides_m[0]"));
        }
        require_layer_figures(at, s.wall);
        // Shares typed one by one add up to 1 only at the end: a file may hold them partly entered.
        const zone_shares& z = s.zones;
        const double sum = z.boiler_room + z.heated + z.unheated + z.outside;
        // The 1e-6 tolerance absorbs rounding. Shares of 0.3 and 0.7 pass, while 0.5 and 0.3 sum
        // to 0.8 and are refused with that sum in the message.
        if (std::abs(sum - 1) > 1e-6)
            throw input_error(at.file.text() + ".zones: le quote sommano a " + shown(sum) + " invece di 1",
                              field_message{.place = {.group = field_group::segment, .section = section, .segment = i},
                                            .problem = field_problem::zones_sum, .value = sum, .segment_length_m = s.length_m});
    }
}

} // namespace

void check_values(const plant& p)
{
    // Range checks only: blank figures pass, so a partly filled file can still be read. The first
    // value out of range throws and stops the rest, in the order fuel, site, pressure class,
    // loads, air supply, connector, chimney.
    check_fuel(p.fuel);
    const site_data& site = p.site;
    const place_in_file site_place{.key = "site"};
    require_in(field_group::site, "altitude_m", site_place, site.altitude_m);
    require_in(field_group::site, "air_temperature_min_draught_c", site_place, site.air_temperature_min_draught_c);
    require_in(field_group::site, "air_temperature_max_draught_c", site_place, site.air_temperature_max_draught_c);
    if (site.outdoor_wall_temperature_c)
        require_in(field_group::site, "outdoor_wall_temperature_c", site_place, *site.outdoor_wall_temperature_c);
    if (p.chimney_pressure_class_pa)
        require({.key = "chimney_pressure_class_pa"},
                 {.group = field_group::plant, .what = &field_of(field_group::plant, "chimney_pressure_class_pa")},
                 *p.chimney_pressure_class_pa);
    check_load(field_group::nominal, "nominal", p.nominal);
    if (p.lowest)
        check_load(field_group::lowest, "lowest", *p.lowest);
    // The air supply is checked only when it is a fixed pressure or a duct; when there is no
    // supply, nothing is checked.
    if (const double* fixed = std::get_if<double>(&p.supply))
        require_in(field_group::air_supply, "fixed_pa", {.key = "air_supply"}, *fixed);
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        check_segments(section_kind::air_supply, *duct);
    check_segments(section_kind::connector, p.connector);
    check_segments(section_kind::chimney, p.chimney);
}

void check_plant(const plant& p)
{
    // Ranges come first, then completeness. Nominal figures whose blank means missing, and which
    // apply in the plant's pressure mode, must be present; blanks at the lowest load are not
    // required here.
    check_values(p);
    for (const auto& [key, member] : LOAD_FIGURES) {
        const field& f = field_of(field_group::nominal, key);
        if (f.blank == blank_meaning::missing && applies(f, p.pressure) && !(p.nominal.*member))
            refuse_missing("nominal." + std::string(key) + ": manca " + std::string(f.quantity),
                           {.group = field_group::nominal, .what = &f});
    }
    const auto section_message = [](section_kind section, const char* text) {
        return field_message{.place = {.group = field_group::segment, .section = section}, .detail = text};
    };
    // An air duct chosen with no segments is refused, and so is a chimney with no segments; an
    // empty connector is accepted.
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply); duct != nullptr && duct->empty())
        throw input_error("air_supply.segments: il condotto dell'aria non ha tratti",
                          section_message(section_kind::air_supply, "il condotto dell'aria non ha tratti"));
    if (p.chimney.empty())
        throw input_error("chimney: il camino non ha tratti", section_message(section_kind::chimney, "il camino non ha tratti"));
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        require_segment_figures(section_kind::air_supply, *duct);
    require_segment_figures(section_kind::connector, p.connector);
    require_segment_figures(section_kind::chimney, p.chimney);
    // Both loads are resolved and then their flows are tested, nominal first.
    const std::pair<field_group, appliance_load> loads[] = {{field_group::nominal, resolve_nominal(p)},
                                                            {field_group::lowest, resolve_lowest(p)}};
    constexpr const char* NOT_POSITIVE = "le portate dei fumi e dell'aria comburente non sono positive";
    // The negated form also refuses NaN, since every comparison with NaN is false, and the finite
    // test on the sum catches an infinite flow. Example: flows of 5 and 4.8 pass, while 0 and 4.8
    // fail.
    for (const auto& [group, a] : loads)
        if (!(a.flue_gas_mass_flow_g_s > 0 && a.combustion_air_mass_flow_g_s > 0 &&
              std::isfinite(a.flue_gas_mass_flow_g_s + a.combustion_air_mass_flow_g_s)))
            throw input_error(std::string(group == field_group::nominal ? "nominal" : "lowest") + ": " + NOT_POSITIVE,
                              {.place = {.group = group}, .detail = NOT_POSITIVE});
}

} // namespace en13384
