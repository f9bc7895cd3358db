// The limits of a plant's inputs, each refused with its place (as the project
// file names it) and the quantity in Italian.
#include "en13384/verification.h"
#include "en13384/wall.h"

#include "platform/text.h"

#include <charconv>
#include <cmath>

namespace en13384 {

namespace {

const std::string NO_BASE;

constexpr double MIN_CONDUCTIVITY_W_MK = 0.001;

std::string shown(double value)
{
    if (!std::isfinite(value))
        return "un valore non finito";
    // A figure too small for six decimals would show as 0, which it is not.
    if (value != 0 && std::abs(value) < 1e-6) {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 2);
        return std::string(buffer, written.ptr);
    }
    std::string text = fixed_text(value, 0, 6);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.'))
        text.pop_back();
    return text;
}

// A place in the file, put together only for a message.
struct place_in_file {
    const std::string& base;
    std::string_view key;
    std::string text() const { return base + std::string(key); }
};

// Requires low < value <= high (or low <= value when low_included).
void require_range(const place_in_file& place, std::string_view quantity, double value, double low, double high,
                   bool low_included = false)
{
    const bool ok = std::isfinite(value) && (low_included ? value >= low : value > low) && value <= high;
    if (!ok)
        throw input_error(place.text() + ": " + std::string(quantity) + " deve essere " + (low_included ? "tra " : "maggiore di ") +
                          shown(low) + (low_included ? " e " : " e al più ") + shown(high) + " (è " + shown(value) +
                          ")");
}

void check_fuel(const fuel_choice& fuel)
{
    if (fuel.source != fuel_source::declared)
        return;
    const fuel_row& f = fuel.row;
    require_range({NO_BASE, "fuel.f_m1"}, "il coefficiente f_m1", f.f_m1, 0, 100);
    require_range({NO_BASE, "fuel.f_w"}, "il coefficiente f_w", f.f_w, 0, 1000);
    const std::pair<const char*, double> others[] = {{"f_m2", f.f_m2}, {"f_m3", f.f_m3}, {"f_r1", f.f_r1},
                                                     {"f_r2", f.f_r2}, {"f_c0", f.f_c0}, {"f_c1", f.f_c1},
                                                     {"f_c2", f.f_c2}, {"f_c3", f.f_c3}};
    for (const auto& [name, value] : others)
        require_range({NO_BASE, "fuel." + std::string(name)}, "il coefficiente", value, -1000, 1000, true);
    require_range({NO_BASE, "fuel.dew_point_rise_k"}, "l'innalzamento del punto di rugiada", f.dew_point_rise_k, 0, 100, true);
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

std::vector<load_figure> load_figures(const load_data& l, pressure_mode mode)
{
    const bool negative = mode == pressure_mode::negative;
    return {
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
    };
}

void check_load(const std::string& name, const load_data& l)
{
    for (const load_figure& f : load_figures(l, pressure_mode::negative))
        if (f.value)
            require_range({name, std::string(".") + f.key}, f.quantity, *f.value, f.low, f.high, f.low_included);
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
void check_size(const std::string& place, const segment& s)
{
    if (const double* diameter = std::get_if<double>(&s.size_m)) {
        require_range({place, ".diameter_m"}, "il diametro", *diameter, 0, 20);
    } else {
        for (const double side : std::get<std::array<double, 2>>(s.size_m))
            require_range({place, ".sides_m"}, "ogni lato", side, 0, 20);
    }
    const cross_section c = section_of(s);
    if (c.shape_factor == 0)
        for (const wall_layer& layer : s.wall)
            if (!std::holds_alternative<resistance_layer>(layer))
                throw input_error(place + ".sides_m: i lati differiscono più di 1,5 volte e la norma non dà il "
                                  "fattore di forma degli strati; indicarne la resistenza dichiarata");
    require_range({place, ".roughness_m"}, "la rugosità (meno di metà del diametro idraulico)", s.roughness_m, 0,
                  c.hydraulic_diameter_m / 2, true);
    if (s.outer_diameter_m)
        require_range({place, ".outer_diameter_m"}, "il diametro esterno (non meno del diametro idraulico)",
                      *s.outer_diameter_m, c.hydraulic_diameter_m, 40, true);
}

void check_segment(const std::string& place, const segment& s)
{
    require_range({place, ".length_m"}, "la lunghezza", s.length_m, 0, 10000, true);
    require_range({place, ".height_m"}, "il dislivello (non oltre la lunghezza)", s.height_m, -s.length_m, s.length_m,
                  true);
    if (size_given(s))
        check_size(place, s);
    for (std::size_t i = 0; i < s.wall.size(); ++i) {
        const std::string layer = place + ".wall[" + std::to_string(i) + "]";
        if (const auto* solid = std::get_if<conducting_layer>(&s.wall[i])) {
            // 0 is a layer just added, not typed yet (require_layer_figures).
            require_range({layer, ".thickness_m"}, "lo spessore", solid->thickness_m, 0, 10, true);
            // Below the best insulant known, 1/Λ would leave the range of numbers.
            if (solid->conductivity_w_mk != 0)
                require_range({layer, ".conductivity_w_mk"}, "la conducibilità", solid->conductivity_w_mk,
                              MIN_CONDUCTIVITY_W_MK, 1000, true);
        } else if (const auto* declared = std::get_if<resistance_layer>(&s.wall[i])) {
            require_range({layer, ".thickness_m"}, "lo spessore", declared->thickness_m, 0, 10, true);
            require_range({layer, ".resistance_m2k_w"}, "la resistenza termica", declared->resistance_m2k_w, 0, 100,
                          true);
        } else {
            require_range({layer, ".air_gap_m"}, "lo spessore dell'intercapedine", std::get<air_gap_layer>(s.wall[i]).width_m,
                          0, 10, true);
        }
    }
    for (const double share : {s.zones.boiler_room, s.zones.heated, s.zones.unheated, s.zones.outside})
        require_range({place, ".zones"}, "ogni quota di zona", share, 0, 1, true);
    for (std::size_t i = 0; i < s.zetas.size(); ++i)
        require_range({place, ".zetas[" + std::to_string(i) + "]"}, "il coefficiente di perdita", s.zetas[i], -10, 1000,
                      true);
    require_range({place, ".roof_insulation_m2k_w"}, "l'isolamento sopra il tetto", s.roof_insulation_m2k_w, 0, 100,
                  true);
}

void check_segments(const std::string& name, const std::vector<segment>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        check_segment(name + "[" + std::to_string(i) + "]", segments[i]);
}

void require_layer_figures(const std::string& place, const std::vector<wall_layer>& wall)
{
    for (std::size_t i = 0; i < wall.size(); ++i) {
        const auto* solid = std::get_if<conducting_layer>(&wall[i]);
        if (solid == nullptr)
            continue;
        const std::string layer = place + ".wall[" + std::to_string(i) + "]";
        if (solid->thickness_m == 0)
            throw input_error(layer + ".thickness_m: manca lo spessore dello strato");
        if (solid->conductivity_w_mk == 0)
            throw input_error(layer + ".conductivity_w_mk: manca la conducibilità dello strato");
    }
}

void require_segment_figures(const std::string& name, const std::vector<segment>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string place = name + "[" + std::to_string(i) + "]";
        if (segments[i].length_m == 0)
            throw input_error(place + ".length_m: manca la lunghezza del tratto");
        if (!size_given(segments[i]))
            throw input_error(place + (std::holds_alternative<double>(segments[i].size_m)
                                           ? ".diameter_m: manca il diametro del tratto"
                                           : ".sides_m: mancano i lati del tratto"));
        require_layer_figures(place, segments[i].wall);
        // Shares typed one by one add up to 1 only at the end: a file may hold them partly entered.
        const zone_shares& z = segments[i].zones;
        const double sum = z.boiler_room + z.heated + z.unheated + z.outside;
        if (std::abs(sum - 1) > 1e-6)
            throw input_error(place + ".zones: le quote sommano a " + shown(sum) + " invece di 1");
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
    require_range({NO_BASE, "site.altitude_m"}, "la quota", site.altitude_m, -500, 5000, true);
    require_range({NO_BASE, "site.air_temperature_min_draught_c"}, "la temperatura dell'aria", site.air_temperature_min_draught_c,
                  -60, 60, true);
    require_range({NO_BASE, "site.air_temperature_max_draught_c"}, "la temperatura dell'aria", site.air_temperature_max_draught_c,
                  -60, 60, true);
    if (site.outdoor_wall_temperature_c)
        require_range({NO_BASE, "site.outdoor_wall_temperature_c"}, "la temperatura esterna allo sbocco",
                      *site.outdoor_wall_temperature_c, -60, 60, true);
    if (p.chimney_pressure_class_pa)
        require_range({NO_BASE, "chimney_pressure_class_pa"}, "la classe di pressione del camino", *p.chimney_pressure_class_pa, 0,
                      100000, true);
    check_load("nominal", p.nominal);
    if (p.lowest)
        check_load("lowest", *p.lowest);
    if (const double* fixed = std::get_if<double>(&p.supply))
        require_range({NO_BASE, "air_supply.fixed_pa"}, "la resistenza dell'adduzione d'aria", *fixed, 0, 100000, true);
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
