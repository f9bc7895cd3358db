// The limits of a plant's inputs, each refused with its place (as the project
// file names it) and the quantity in Italian.
#include "en13384/verification.h"
#include "en13384/wall.h"

#include "platform/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace en13384 {

namespace {

constexpr double MIN_CONDUCTIVITY_W_MK = 0.001;

// A figure of a message; a refused value never reads as lying within its limits.
std::string shown(double value, std::initializer_list<double> limits = {})
{
    if (!std::isfinite(value))
        return "un valore non finito";
    return figure_text(value, 6, trailing_zeros::dropped, limits);
}

constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();

// A place in the file, "connector[2].wall[0].thickness_m": a key, its index in
// a list, and the place it belongs to; put into words only for a message.
struct place_in_file {
    std::string_view key;
    std::size_t index = NO_INDEX;
    const place_in_file* parent = nullptr;
    std::string text() const
    {
        std::string t = parent != nullptr ? parent->text() + "." : std::string();
        t += key;
        if (index != NO_INDEX)
            t += "[" + std::to_string(index) + "]";
        return t;
    }
};

[[noreturn]] void refuse_range(const place_in_file& place, std::string_view quantity, double value, double low,
                               double high, bool low_included)
{
    throw input_error(place.text() + ": " + std::string(quantity) + " deve essere " +
                      (low_included ? "tra " : "maggiore di ") + shown(low) + (low_included ? " e " : " e al più ") +
                      shown(high) + " (è " + shown(value, {low, high}) + ")");
}

// Requires low < value <= high (or low <= value when low_included); the
// message is put together only for a value refused.
inline void require_range(const place_in_file& place, std::string_view quantity, double value, double low,
                          double high, bool low_included = false)
{
    if (!(std::isfinite(value) && (low_included ? value >= low : value > low) && value <= high))
        refuse_range(place, quantity, value, low, high, low_included);
}

void check_fuel(const fuel_choice& fuel)
{
    if (fuel.source != fuel_source::declared)
        return;
    const fuel_row& f = fuel.row;
    const place_in_file place{.key = "fuel"};
    require_range({.key = "f_m1", .parent = &place}, "il coefficiente f_m1", f.f_m1_g_percent_kw_s, 0, 100);
    require_range({.key = "f_w", .parent = &place}, "il coefficiente f_w", f.f_w_percent, 0, 1000);
    for (const fuel_coefficient& c : FUEL_COEFFICIENTS)
        if (c.field != &fuel_row::dew_point_rise_k)
            require_range({.key = c.key, .parent = &place}, "il coefficiente", f.*c.field, -1000, 1000, true);
    require_range({.key = "dew_point_rise_k", .parent = &place}, "l'innalzamento del punto di rugiada",
                  f.dew_point_rise_k, 0, 100, true);
}

// A figure of a load with its range; the nominal load must give it when used.
struct load_figure {
    const char* key;
    const char* quantity;
    const std::optional<double>& value;
    double low, high;
    bool low_included;
    bool needed_at_nominal;
};

std::array<load_figure, 10> load_figures(const load_data& l, pressure_mode mode)
{
    const bool negative = mode == pressure_mode::negative;
    return {{
        {"heat_output_kw", "la potenza utile", l.heat_output_kw, 0, 100000, false, true},
        {"efficiency_percent", "il rendimento", l.efficiency_percent, 0, 120, false, true},
        {"co2_percent", "il tenore di CO2", l.co2_percent, 0, 25, false, true},
        {"flue_gas_temperature_c", "la temperatura dei fumi", l.flue_gas_temperature_c, 0, 1500, false, true},
        {"flue_gas_mass_flow_g_s", "la portata dei fumi", l.flue_gas_mass_flow_g_s, 0, 1e6, false, false},
        {"combustion_air_mass_flow_g_s", "la portata dell'aria comburente", l.combustion_air_mass_flow_g_s, 0, 1e6,
         false, false},
        {"draught_pa", "il tiraggio minimo richiesto P_W", l.draught_pa, -100000, 100000, true, negative},
        {"max_draught_pa", "il tiraggio massimo ammesso P_Wmax", l.max_draught_pa, -100000, 100000, true, negative},
        {"pressure_pa", "la pressione massima P_WO", l.pressure_pa, -100000, 100000, true, !negative},
        {"min_pressure_pa", "la pressione minima P_WOmin", l.min_pressure_pa, -100000, 100000, true, !negative},
    }};
}

void check_load(std::string_view name, const load_data& l)
{
    const place_in_file place{.key = name};
    for (const load_figure& f : load_figures(l, pressure_mode::negative))
        if (f.value)
            require_range({.key = f.key, .parent = &place}, f.quantity, *f.value, f.low, f.high, f.low_included);
}

// A segment just added has no length or size yet: its file still opens, and
// the calculation asks for them (require_segment_figures).
bool size_given(const segment& s)
{
    if (const double* diameter = std::get_if<double>(&s.size_m))
        return *diameter != 0;
    const auto& sides = std::get<std::array<double, 2>>(s.size_m);
    return sides[0] != 0 || sides[1] != 0;
}

// The size and what is measured against it: the layers' shape factor, the
// roughness and the outer diameter.
void check_size(const place_in_file& place, const segment& s)
{
    if (const double* diameter = std::get_if<double>(&s.size_m)) {
        require_range({.key = "diameter_m", .parent = &place}, "il diametro", *diameter, 0, 20);
    } else {
        for (const double side : std::get<std::array<double, 2>>(s.size_m))
            require_range({.key = "sides_m", .parent = &place}, "ogni lato", side, 0, 20);
    }
    const cross_section c = section_of(s);
    if (c.shape_factor == 0)
        for (const wall_layer& layer : s.wall)
            if (!std::holds_alternative<resistance_layer>(layer))
                throw input_error(place.text() + ".sides_m: i lati differiscono più di 1,5 volte e la norma non dà il "
                                  "fattore di forma degli strati; indicarne la resistenza dichiarata");
    require_range({.key = "roughness_m", .parent = &place}, "la rugosità (meno di metà del diametro idraulico)", s.roughness_m, 0,
                  c.hydraulic_diameter_m / 2, true);
    if (s.outer_diameter_m)
        require_range({.key = "outer_diameter_m", .parent = &place}, "il diametro esterno (non meno del diametro idraulico)",
                      *s.outer_diameter_m, c.hydraulic_diameter_m, 40, true);
}

void check_segment(const place_in_file& place, const segment& s)
{
    require_range({.key = "length_m", .parent = &place}, "la lunghezza", s.length_m, 0, 10000, true);
    require_range({.key = "height_m", .parent = &place}, "il dislivello (non oltre la lunghezza)", s.height_m, -s.length_m, s.length_m,
                  true);
    if (size_given(s))
        check_size(place, s);
    for (std::size_t i = 0; i < s.wall.size(); ++i) {
        const place_in_file layer{.key = "wall", .index = i, .parent = &place};
        if (const auto* solid = std::get_if<conducting_layer>(&s.wall[i])) {
            // 0 is a layer just added, not typed yet (require_layer_figures).
            require_range({.key = "thickness_m", .parent = &layer}, "lo spessore", solid->thickness_m, 0, 10, true);
            // Below the best insulant known, 1/Λ would leave the range of numbers.
            if (solid->conductivity_w_mk != 0)
                require_range({.key = "conductivity_w_mk", .parent = &layer}, "la conducibilità", solid->conductivity_w_mk,
                              MIN_CONDUCTIVITY_W_MK, 1000, true);
        } else if (const auto* declared = std::get_if<resistance_layer>(&s.wall[i])) {
            require_range({.key = "thickness_m", .parent = &layer}, "lo spessore", declared->thickness_m, 0, 10, true);
            require_range({.key = "resistance_m2k_w", .parent = &layer}, "la resistenza termica", declared->resistance_m2k_w, 0, 100,
                          true);
        } else {
            require_range({.key = "air_gap_m", .parent = &layer}, "lo spessore dell'intercapedine", std::get<air_gap_layer>(s.wall[i]).width_m,
                          0, 10, true);
        }
    }
    for (const double share : {s.zones.boiler_room, s.zones.heated, s.zones.unheated, s.zones.outside})
        require_range({.key = "zones", .parent = &place}, "ogni quota di zona", share, 0, 1, true);
    for (std::size_t i = 0; i < s.zetas.size(); ++i)
        require_range({.key = "zetas", .index = i, .parent = &place}, "il coefficiente di perdita", s.zetas[i], -10,
                      1000, true);
    require_range({.key = "roof_insulation_m2k_w", .parent = &place}, "l'isolamento sopra il tetto", s.roof_insulation_m2k_w, 0, 100,
                  true);
}

void check_segments(std::string_view name, const std::vector<segment>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        check_segment({.key = name, .index = i}, segments[i]);
}

void require_layer_figures(const place_in_file& place, const std::vector<wall_layer>& wall)
{
    for (std::size_t i = 0; i < wall.size(); ++i) {
        const auto* solid = std::get_if<conducting_layer>(&wall[i]);
        if (solid == nullptr)
            continue;
        const place_in_file layer{.key = "wall", .index = i, .parent = &place};
        if (solid->thickness_m == 0)
            throw input_error(layer.text() + ".thickness_m: manca lo spessore dello strato");
        if (solid->conductivity_w_mk == 0)
            throw input_error(layer.text() + ".conductivity_w_mk: manca la conducibilità dello strato");
    }
}

void require_segment_figures(std::string_view name, const std::vector<segment>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const place_in_file place{.key = name, .index = i};
        if (segments[i].length_m == 0)
            throw input_error(place.text() + ".length_m: manca la lunghezza del tratto");
        if (!size_given(segments[i]))
            throw input_error(place.text() + (std::holds_alternative<double>(segments[i].size_m)
                                           ? ".diameter_m: manca il diametro del tratto"
                                           : ".sides_m: mancano i lati del tratto"));
        require_layer_figures(place, segments[i].wall);
        // Shares typed one by one add up to 1 only at the end: a file may hold them partly entered.
        const zone_shares& z = segments[i].zones;
        const double sum = z.boiler_room + z.heated + z.unheated + z.outside;
        if (std::abs(sum - 1) > 1e-6)
            throw input_error(place.text() + ".zones: le quote sommano a " + shown(sum) + " invece di 1");
    }
}

void check_designations(const designation_texts& d)
{
    for (const auto& [key, text] : {std::pair{"designation.connector", &d.connector}, {"designation.chimney", &d.chimney}})
        if (!text->empty())
            if (const designation_reading r = read_designation(*text); !r.designation)
                throw input_error(std::string(key) + ": " + r.error);
}

} // namespace

void check_values(const plant& p)
{
    check_fuel(p.fuel);
    const site_data& site = p.site;
    require_range({.key = "site.altitude_m"}, "la quota", site.altitude_m, -500, 5000, true);
    require_range({.key = "site.air_temperature_min_draught_c"}, "la temperatura dell'aria", site.air_temperature_min_draught_c,
                  -60, 60, true);
    require_range({.key = "site.air_temperature_max_draught_c"}, "la temperatura dell'aria", site.air_temperature_max_draught_c,
                  -60, 60, true);
    if (site.outdoor_wall_temperature_c)
        require_range({.key = "site.outdoor_wall_temperature_c"}, "la temperatura esterna allo sbocco",
                      *site.outdoor_wall_temperature_c, -60, 60, true);
    if (p.chimney_pressure_class_pa)
        require_range({.key = "chimney_pressure_class_pa"}, "la classe di pressione del camino", *p.chimney_pressure_class_pa, 0,
                      100000, true);
    check_load("nominal", p.nominal);
    if (p.lowest)
        check_load("lowest", *p.lowest);
    if (const double* fixed = std::get_if<double>(&p.supply))
        require_range({.key = "air_supply.fixed_pa"}, "la resistenza dell'adduzione d'aria", *fixed, 0, 100000, true);
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        check_segments("air_supply.segments", *duct);
    check_segments("connector", p.connector);
    check_segments("chimney", p.chimney);
    check_designations(p.designation);
}

void check_plant(const plant& p)
{
    check_values(p);
    for (const load_figure& f : load_figures(p.nominal, p.pressure))
        if (f.needed_at_nominal && !f.value)
            throw input_error(std::string("nominal.") + f.key + ": manca " + f.quantity);
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply); duct != nullptr && duct->empty())
        throw input_error("air_supply.segments: il condotto dell'aria non ha tratti");
    if (p.chimney.empty())
        throw input_error("chimney: il camino non ha tratti");
    if (const auto* duct = std::get_if<std::vector<segment>>(&p.supply))
        require_segment_figures("air_supply.segments", *duct);
    require_segment_figures("connector", p.connector);
    require_segment_figures("chimney", p.chimney);
    const std::pair<const char*, appliance_load> loads[] = {{"nominal", resolve_nominal(p)},
                                                            {"lowest", resolve_lowest(p)}};
    for (const auto& [name, a] : loads)
        if (!(a.flue_gas_mass_flow_g_s > 0 && a.combustion_air_mass_flow_g_s > 0 &&
              std::isfinite(a.flue_gas_mass_flow_g_s + a.combustion_air_mass_flow_g_s)))
            throw input_error(std::string(name) + ": le portate dei fumi e dell'aria comburente non sono positive");
}

} // namespace en13384
