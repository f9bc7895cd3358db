#include "en13384/verification.h"

#include "en13384/wall.h"
#include "method_base/calculation_error.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>

namespace en13384 {

namespace {

constexpr double MAX_NU_REYNOLDS = 1e7;
constexpr double ALPHA_INSIDE = 8;   // α_a inside the building, W/(m²K)
constexpr double ALPHA_OUTSIDE = 23; // α_a outside
constexpr double AIR_SUPPLY_SAFETY = 1.2; // S_EB, both states
constexpr double TEMPERATURE_TOLERANCE = 1e-6; // K

// The states' own figures (5.7.1, 5.7.7, 5.7.8, 5.10.4).
constexpr double HEAT_SAFETY_MIN_DRAUGHT = 0.5;        // S_H
constexpr double FLOW_SAFETY_MIN_DRAUGHT = 1.5;        // S_E
constexpr double FLOW_SAFETY_SUPERVISED = 1.2;         // S_E of a permanently supervised plant
constexpr double WIND_ADVERSE_PA = 25, WIND_ADVERSE_COASTAL_PA = 40; // P_L
constexpr double T_UO_WET_C = -15, T_UO_DRY_C = 0;     // T_uo at maximum draught
constexpr double SHORT_VENTILATED_HEIGHT_M = 5;        // unheated height under which a ventilated gap keeps 15 °C
constexpr double T_U_BOILER_ROOM_C = 15, T_U_HEATED_C = 20, T_U_UNHEATED_C = 0, T_U_SHELTERED_C = 15;
constexpr int MAX_PASSES = 200;

std::string place_of(section_kind section, std::size_t index)
{
    return std::string(section_name(section)) + "[" + std::to_string(index) + "]";
}

// A segment's place, put into words only for a message.
struct segment_place {
    section_kind section;
    std::size_t index;
    std::string text() const { return place_of(section, index); }
};

[[noreturn]] void stop(const std::string& place, const std::string& text)
{
    throw calculation_error(place + ": " + text);
}

// Air: λ_A, W/(m·K) and η_A, Pa·s at t °C (5.8.3.2).
double air_conductivity(double t_c) { return 0.0223 + 0.000065 * t_c; }
double air_viscosity(double t_c) { return 15e-6 + 47e-9 * t_c - 20e-12 * t_c * t_c; }

// x = 1/√ψ of Colebrook (35) by Newton's method from a start value: two or
// three steps from Haaland's estimate, one or two from a nearby solution.
double colebrook_x(double reynolds, double relative_roughness, double x)
{
    const double a = 2.51 / reynolds;
    for (int i = 0; i < 50; ++i) {
        const double inner = a * x + relative_roughness;
        // f(x) = x + 2·lg(a·x + r): f' = 1 + q, f'' = -q·a/inner
        const double q = 2 * a / (inner * std::numbers::ln10);
        const double step = (x + 2 / std::numbers::ln10 * std::log(inner)) / (1 + q);
        x -= step;
        // f is monotonic and concave, so Newton's step leaves an error of
        // about |f''|/(2f')·step²: once that is below 1e-14 of x, far below
        // what any result is compared to, stop without another logarithm.
        if (q * a / inner / (2 * (1 + q)) * step * step < 1e-14 * x)
            break;
    }
    return x;
}

// A start for x at reynolds from the solution x_near at reynolds_near, when
// they are close: x moves almost linearly with ln Re (slope -q·x/(1 + q)
// against ln a, a = 2.51/Re), so the first Newton step from here has little
// left to mend. ln(1 + u) to third order is close enough for a start.
double colebrook_start(double x_near, double reynolds_near, double reynolds, double relative_roughness)
{
    const double u = reynolds_near / reynolds - 1; // a/a_near - 1
    if (!(std::abs(u) < 0.2))
        return x_near;
    const double a_near = 2.51 / reynolds_near;
    const double q = 2 * a_near / ((a_near * x_near + relative_roughness) * std::numbers::ln10);
    return x_near - q * x_near / (1 + q) * (u - u * u / 2 + u * u * u / 3);
}

double haaland_x(double reynolds, double relative_roughness)
{
    return -1.8 * std::log10(std::pow(relative_roughness, 1.11) + 6.9 / reynolds);
}

// What a state asks of the surroundings and the safety factors.
struct state_rules {
    draught_state state;
    double t_l_c, t_uo_c;
    double zone_c[4]; // boiler room, heated, unheated, outside
    double alpha_outside;
    double s_h, s_e, wind_pa; // S_H, S_E, P_L
};

double unheated_height(const plant& p)
{
    double height = 0;
    for (const segment& s : p.chimney)
        height += s.height_m * (s.zones.unheated + s.zones.outside);
    return height;
}

state_rules rules_of(const plant& p, draught_state state)
{
    const site_data& site = p.site;
    // A gap ventilated in the flue-gas direction shields the wall from the
    // wind: α_a stays that of still air outside too.
    const double alpha_outside = site.ventilated_gap ? ALPHA_INSIDE : ALPHA_OUTSIDE;
    if (state == draught_state::minimum) {
        const double t_l = site.air_temperature_min_draught_c;
        return {.state = state,
                .t_l_c = t_l,
                .t_uo_c = t_l,
                .zone_c = {t_l, t_l, t_l, t_l},
                .alpha_outside = alpha_outside,
                .s_h = HEAT_SAFETY_MIN_DRAUGHT,
                .s_e = site.supervised ? FLOW_SAFETY_SUPERVISED : FLOW_SAFETY_MIN_DRAUGHT,
                .wind_pa = site.adverse_outlet ? (site.coastal ? WIND_ADVERSE_COASTAL_PA : WIND_ADVERSE_PA) : 0};
    }
    const bool short_ventilated = site.ventilated_gap && unheated_height(p) <= SHORT_VENTILATED_HEIGHT_M;
    const double t_uo = site.outdoor_wall_temperature_c.value_or(short_ventilated ? T_UO_DRY_C
                                                                 : site.wet      ? T_UO_WET_C
                                                                                 : T_UO_DRY_C);
    return {.state = state,
            .t_l_c = site.air_temperature_max_draught_c,
            .t_uo_c = t_uo,
            .zone_c = {T_U_BOILER_ROOM_C, T_U_HEATED_C, short_ventilated ? T_U_SHELTERED_C : T_U_UNHEATED_C,
                       short_ventilated ? T_U_SHELTERED_C : t_uo},
            .alpha_outside = alpha_outside,
            .s_h = 1.0,
            .s_e = 1.0,
            .wind_pa = 0};
}

struct surrounding {
    double t_c, alpha;
};

// T_u and α_a of a segment, weighted by its outer surface in each zone (5.7.1.3).
surrounding surrounding_of(const segment& s, const state_rules& rules)
{
    const double shares[4] = {s.zones.boiler_room, s.zones.heated, s.zones.unheated, s.zones.outside};
    surrounding u{0, 0};
    for (int zone = 0; zone < 4; ++zone) {
        u.t_c += shares[zone] * rules.zone_c[zone];
        u.alpha += shares[zone] * (zone == 3 ? rules.alpha_outside : ALPHA_INSIDE);
    }
    return u;
}

double section_length(std::span<const segment> segments)
{
    double total = 0;
    for (const segment& s : segments)
        total += s.length_m;
    return total;
}

// What a segment is in every state at every load, worked out once per verification.
struct segment_geometry {
    const segment* s;
    cross_section c;
    wall_model wall;    // empty in the air supply, whose wall exchanges no heat
    double length_term; // 1 + (D_h/L_tot)^0.67 of (24), L_tot the section's length
    double zeta;        // Σζ
};

struct plant_geometry {
    std::vector<segment_geometry> supply, connector, chimney;
    double chimney_length_m;
};

std::vector<segment_geometry> geometry_of(std::span<const segment> segments, bool heat_exchanged)
{
    const double total_length = section_length(segments);
    std::vector<segment_geometry> out;
    out.reserve(segments.size());
    for (const segment& s : segments) {
        const cross_section c = section_of(s);
        double zeta = 0;
        for (const double z : s.zetas)
            zeta += z;
        out.push_back({.s = &s, .c = c, .wall = heat_exchanged ? wall_model_of(s) : wall_model{},
                       .length_term = 1 + std::pow(c.hydraulic_diameter_m / total_length, 0.67), .zeta = zeta});
    }
    return out;
}

plant_geometry geometry_of(const plant& p)
{
    const auto* duct = std::get_if<std::vector<segment>>(&p.supply);
    return {.supply = duct != nullptr ? geometry_of(*duct, false) : std::vector<segment_geometry>{},
            .connector = geometry_of(p.connector, true),
            .chimney = geometry_of(p.chimney, true),
            .chimney_length_m = section_length(p.chimney)};
}

struct gas {
    const fuel_row& fuel;
    double co2_percent;
    double mass_flow_kg_s;
    double gas_constant;
    double air_pressure_pa;
    double air_density;
    flow_floors floors;
};

// The inner heat transfer and its figures at one mean temperature.
struct flow_at {
    double cp, density, velocity, reynolds, alpha_i;
    double nu_reynolds, prandtl, roughness_ratio; // what Nu was computed from
    double x_rough, x_smooth;                      // 1/√ψ and 1/√ψ_smooth at nu_reynolds
};

// previous: the flow of the pass before, whose friction solutions start the new ones.
flow_at flow_of(const gas& g, const segment_geometry& geometry, double t_m_c, const segment_place& place,
                const flow_at* previous)
{
    const cross_section& c = geometry.c;
    flow_at f{};
    f.cp = flue_gas_specific_heat(g.fuel, g.co2_percent, t_m_c);
    f.density = g.air_pressure_pa / (g.gas_constant * (t_m_c + KELVIN));
    f.velocity = g.mass_flow_kg_s / (c.area_m2 * f.density);
    const double eta = air_viscosity(t_m_c);
    const double lambda = air_conductivity(t_m_c);
    if (!(f.cp > 0) || !(f.density > 0) || !(eta > 0) || !(lambda > 0))
        stop(place.text(), "alla temperatura media di " + comma_text(t_m_c, 1) +
                        " °C le proprietà dei fumi (c_p, densità, viscosità, conducibilità) non sono positive");
    f.reynolds = f.velocity * c.hydraulic_diameter_m * f.density / eta;
    f.nu_reynolds = std::max(g.floors.reynolds,
                             std::max(f.velocity, g.floors.velocity_m_s) * c.hydraulic_diameter_m * f.density / eta);
    const double relative = geometry.s->roughness_m / (3.71 * c.hydraulic_diameter_m);
    const auto start = [&](double flow_at::*x, double relative_roughness) {
        return previous ? colebrook_start(previous->*x, previous->nu_reynolds, f.nu_reynolds, relative_roughness)
                        : haaland_x(f.nu_reynolds, relative_roughness);
    };
    f.x_rough = colebrook_x(f.nu_reynolds, relative, start(&flow_at::x_rough, relative));
    f.x_smooth = colebrook_x(f.nu_reynolds, 0, start(&flow_at::x_smooth, 0));
    // ψ/ψ_smooth = (x_smooth/x_rough)²
    f.roughness_ratio = f.x_smooth * f.x_smooth / (f.x_rough * f.x_rough);
    f.prandtl = f.cp * eta / lambda;
    // Re^0.8 and (ψ/ψ_smooth)^0.67·Pr^0.4 through exp and log: two
    // exponentials instead of three powers, in the innermost loop.
    const double nusselt = 0.0214 * (std::exp(0.8 * std::log(f.nu_reynolds)) - 100) *
                           std::exp(1.34 * std::log(f.x_smooth / f.x_rough) + 0.4 * std::log(f.prandtl)) *
                           geometry.length_term;
    if (!(nusselt > 0)) // only below the floors, where Nu's formula ends
        stop(place.text(), "Re " + comma_text(f.nu_reynolds, 0) + " troppo basso per il numero di Nusselt");
    f.alpha_i = nusselt * lambda / c.hydraulic_diameter_m;
    return f;
}

void warn_about(const flow_at& f, const segment_place& where, std::vector<std::string>& warnings)
{
    const auto warn = [&](const std::string& text) {
        warnings.push_back(segment_words(where.section, where.index) + ": " + text);
    };
    if (f.reynolds < MIN_REYNOLDS || f.velocity < MIN_NU_VELOCITY)
        warn("velocità " + comma_text_under(f.velocity, MIN_NU_VELOCITY, 2) + " m/s, Re " +
             comma_text_under(f.reynolds, MIN_REYNOLDS, 0) +
             ": il calcolo usa i minimi della norma (0,5 m/s, Re 2300)");
    if (f.nu_reynolds >= MAX_NU_REYNOLDS)
        warn("Re " + comma_text(f.nu_reynolds, 0) + " oltre 10⁷, fuori dal campo di Nu");
    if (f.prandtl <= 0.6 || f.prandtl >= 1.5)
        warn("Pr " + comma_text(f.prandtl, 3) + " fuori dal campo 0,6…1,5 di Nu");
    if (f.roughness_ratio >= 3)
        warn("ψ/ψ_liscio " + comma_text(f.roughness_ratio, 2) + " non inferiore a 3");
}

// The inner wall between gas at t_gas_c and surroundings at t_u_c through a
// transfer coefficient k (5.12, and along the flue with each segment's k).
double inner_wall_temperature(double t_gas_c, double t_u_c, double k, double alpha_i)
{
    return t_gas_c - k / alpha_i * (t_gas_c - t_u_c);
}

double k_of(const flow_at& f, const wall_model& wall, const cross_section& c, double t_gap_c, double s_h,
            double alpha_a)
{
    return 1 / (1 / f.alpha_i + s_h * (wall.at(t_gap_c) + c.hydraulic_diameter_m / (c.outer_diameter_m * alpha_a)));
}

// The flue gas along one section, from t_in; P_G charged at each junction
// from the previous segment's mean dynamic pressure (0 at the appliance).
// The junction belongs to the segment downstream of it, so the change from
// the connecting pipe into the chimney counts in the chimney's P_R.
struct section_run {
    double t_out_c;
    double dynamic_pa; // ρ·w²/2 of the last segment
    flow_at last_flow;
};

// upstream: the last flow of the section before, if any, whose friction solutions start this one's.
section_run run_section(std::span<const segment_geometry> segments, section_kind kind, const gas& g,
                        const state_rules& rules, double t_in_c, std::optional<double> previous_dynamic_pa,
                        const flow_at* upstream, state_figures& out, std::vector<std::string>* warnings)
{
    double t_e = t_in_c;
    std::optional<double> dynamic_before = previous_dynamic_pa;
    flow_at f{};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const segment_geometry& geometry = segments[i];
        const segment& s = *geometry.s;
        const cross_section& c = geometry.c;
        const segment_place place{kind, i};
        const surrounding u = surrounding_of(s, rules);
        // T_m is the fixed point of T -> T_m(K(T)). K changes little with T, so
        // T_m(K(T)) - T falls almost linearly and the secant on it settles in
        // fewer passes than taking each T_m as the next T.
        double t = t_e, t_m = t_e, big_k = 0, k = 0;
        double t_before = 0, change_before = 0;
        for (int pass = 0;; ++pass) {
            if (pass == MAX_PASSES)
                stop(place.text(), "la temperatura media dei fumi non converge");
            // Each friction solution starts from the one before, of the previous pass or segment.
            f = flow_of(g, geometry, t, place, pass == 0 && i == 0 ? upstream : &f);
            k = k_of(f, geometry.wall, c, t, rules.s_h, u.alpha);
            big_k = c.perimeter_m * k * s.length_m / (g.mass_flow_kg_s * f.cp);
            t_m = u.t_c + (t_e - u.t_c) * (big_k > 0 ? -std::expm1(-big_k) / big_k : 1);
            const double change = t_m - t;
            if (std::abs(change) < TEMPERATURE_TOLERANCE)
                break;
            const double secant = t - change * (t - t_before) / (change - change_before);
            const bool usable = pass > 0 && change != change_before && std::isfinite(secant);
            t_before = t;
            change_before = change;
            t = usable ? secant : t_m;
        }
        // The figures are those of the last pass, less than the tolerance away from T_m.
        if (warnings != nullptr)
            warn_about(f, place, *warnings);
        const double t_o = u.t_c + (t_e - u.t_c) * std::exp(-big_k);
        // The loss takes ψ at the real Re (floored), which is Nu's own unless the velocity floor lifted it.
        const double loss_reynolds = std::max(g.floors.reynolds, f.reynolds);
        const double psi = loss_reynolds == f.nu_reynolds
                               ? 1 / (f.x_rough * f.x_rough)
                               : friction_factor(loss_reynolds, s.roughness_m, c.hydraulic_diameter_m);
        const double dynamic = f.density * f.velocity * f.velocity / 2;
        const double p_g = dynamic_before ? dynamic - *dynamic_before : 0;
        const double p_r = rules.s_e * (psi * s.length_m / c.hydraulic_diameter_m + geometry.zeta) * dynamic +
                           (p_g >= 0 ? rules.s_e : 1) * p_g;
        const double p_h = s.height_m * GRAVITY * (g.air_density - f.density);
        out.segments.push_back({.section = kind, .index = i, .t_in_c = t_e, .t_mean_c = t_m, .t_out_c = t_o,
                                .t_surrounding_c = u.t_c, .density_kg_m3 = f.density, .velocity_m_s = f.velocity,
                                .reynolds = f.reynolds, .k_w_m2k = k,
                                .t_wall_in_c = inner_wall_temperature(t_e, u.t_c, k, f.alpha_i),
                                .t_wall_out_c = inner_wall_temperature(t_o, u.t_c, k, f.alpha_i),
                                .p_h_pa = p_h, .p_r_pa = p_r, .p_g_pa = p_g});
        t_e = t_o;
        dynamic_before = dynamic;
    }
    return {t_e, dynamic_before.value_or(0), f};
}

double air_supply_resistance(const plant& p, std::span<const segment_geometry> duct, const state_rules& rules,
                             double air_density, double air_mass_flow_kg_s, state_figures& out)
{
    if (const double* fixed = std::get_if<double>(&p.supply))
        return *fixed;
    // The combustion air comes in at T_B = T_L.
    const double eta = air_viscosity(rules.t_l_c);
    double total = 0;
    for (std::size_t i = 0; i < duct.size(); ++i) {
        const segment& s = *duct[i].s;
        const cross_section& c = duct[i].c;
        const double w = air_mass_flow_kg_s / (c.area_m2 * air_density);
        const double reynolds = w * c.hydraulic_diameter_m * air_density / eta;
        const double psi = friction_factor(std::max(MIN_REYNOLDS, reynolds), s.roughness_m, c.hydraulic_diameter_m);
        const double p_r =
            AIR_SUPPLY_SAFETY * (psi * s.length_m / c.hydraulic_diameter_m + duct[i].zeta) * air_density * w * w / 2;
        out.segments.push_back({.section = section_kind::air_supply, .index = i, .t_in_c = rules.t_l_c,
                                .t_mean_c = rules.t_l_c, .t_out_c = rules.t_l_c, .t_surrounding_c = rules.t_l_c,
                                .density_kg_m3 = air_density, .velocity_m_s = w, .reynolds = reynolds,
                                .p_r_pa = p_r});
        total += p_r;
    }
    return total;
}

// T_iob at the outlet (5.12), its air gaps taken at the inner wall itself.
double outlet_wall_temperature(const segment_geometry& outlet, const flow_at& f, double t_ob_c, double t_uo_c,
                               double alpha_outside)
{
    const cross_section& c = outlet.c;
    const wall_model& wall = outlet.wall;
    double t_wall = t_ob_c;
    for (int pass = 0;; ++pass) {
        if (pass == MAX_PASSES)
            stop("chimney", "la temperatura della parete allo sbocco non converge");
        const double k_ob = 1 / (1 / f.alpha_i + wall.at(t_wall) + outlet.s->roof_insulation_m2k_w +
                                 c.hydraulic_diameter_m / (c.outer_diameter_m * alpha_outside));
        const double next = inner_wall_temperature(t_ob_c, t_uo_c, k_ob, f.alpha_i);
        if (std::abs(next - t_wall) < TEMPERATURE_TOLERANCE)
            return next;
        t_wall = next;
    }
}

state_figures run_state(const plant& p, const plant_geometry& geometry, const appliance_load& load,
                        draught_state state, flow_floors floors, std::vector<std::string>* warnings)
{
    const state_rules rules = rules_of(p, state);
    state_figures out;
    out.segments.reserve(geometry.supply.size() + geometry.connector.size() + geometry.chimney.size());
    out.state = state;
    out.t_l_c = rules.t_l_c;
    out.t_uo_c = rules.t_uo_c;
    out.s_h = rules.s_h;
    out.s_e = rules.s_e;
    out.p_l_pa = rules.wind_pa;
    out.air_pressure_pa = air_pressure_pa(p.site.altitude_m, rules.t_l_c);
    out.air_density_kg_m3 = out.air_pressure_pa / (AIR_GAS_CONSTANT * (rules.t_l_c + KELVIN));

    const fuel_row& fuel = p.fuel.row;
    const gas g{fuel, load.co2_percent, load.flue_gas_mass_flow_g_s / 1000, flue_gas_constant(fuel, load.co2_percent),
                out.air_pressure_pa, out.air_density_kg_m3, floors};
    if (!(g.gas_constant > 0))
        stop("fuel", "la costante dei gas dei fumi R non è positiva");

    out.p_b_pa = air_supply_resistance(p, geometry.supply, rules, out.air_density_kg_m3,
                                       load.combustion_air_mass_flow_g_s / 1000, out);
    const section_run pipe = run_section(geometry.connector, section_kind::connector, g, rules,
                                         load.flue_gas_temperature_c, std::nullopt, nullptr, out, warnings);
    const std::size_t chimney_from = out.segments.size();
    const bool after_pipe = !p.connector.empty();
    const section_run chimney = run_section(geometry.chimney, section_kind::chimney, g, rules, pipe.t_out_c,
                                            after_pipe ? std::optional(pipe.dynamic_pa) : std::nullopt,
                                            after_pipe ? &pipe.last_flow : nullptr, out, warnings);
    double weighted_velocity = 0;
    for (std::size_t i = 0; i < out.segments.size(); ++i) {
        const segment_figures& s = out.segments[i];
        const bool in_chimney = i >= chimney_from;
        if (s.section == section_kind::connector) {
            out.p_hv_pa += s.p_h_pa;
            out.p_rv_pa += s.p_r_pa;
        } else if (in_chimney) {
            out.p_h_pa += s.p_h_pa;
            out.p_r_pa += s.p_r_pa;
            weighted_velocity += s.velocity_m_s * p.chimney[s.index].length_m;
        }
    }
    out.p_fv_pa = out.p_rv_pa - out.p_hv_pa;
    out.velocity_m_s = weighted_velocity / geometry.chimney_length_m;
    out.t_ob_c = chimney.t_out_c;
    out.t_iob_c = outlet_wall_temperature(geometry.chimney.back(), chimney.last_flow, out.t_ob_c, rules.t_uo_c,
                                          rules.alpha_outside);
    out.t_sp_c = dew_point_c(water_vapour_percent(fuel, load.co2_percent), out.air_pressure_pa) + fuel.dew_point_rise_k;
    out.t_ig_c = p.site.wet ? 0 : out.t_sp_c;
    return out;
}

// One check of the table: its symbols and relation from its row, its two sides computed here.
check_result compare(check_kind kind, pressure_mode mode, double left, double right)
{
    const check_description& d = description_of(kind, mode);
    return {.kind = kind, .left_symbol = d.left_symbol, .left = left, .at_least = d.at_least,
            .right_symbol = d.right_symbol, .right = right, .ok = d.at_least ? left >= right : left <= right};
}

// The positive pressure at the chimney's inlet, P_ZO, in the minimum-draught state.
double inlet_pressure(const state_figures& lo)
{
    return lo.p_r_pa - lo.p_h_pa + lo.p_l_pa;
}

void add_checks(const plant& p, load_result& r)
{
    const appliance_load& a = r.appliance;
    const state_figures& lo = r.minimum;
    const state_figures& hi = r.maximum;
    const pressure_mode mode = p.pressure;
    r.checks.reserve(4);
    if (mode == pressure_mode::negative) {
        r.checks.push_back(compare(check_kind::pressure, mode, lo.p_h_pa - lo.p_r_pa - lo.p_l_pa,
                                   a.draught_pa + lo.p_fv_pa + lo.p_b_pa));
        r.checks.push_back(compare(check_kind::max_draught, mode, hi.p_h_pa - hi.p_r_pa,
                                   a.max_draught_pa + hi.p_fv_pa + hi.p_b_pa));
    } else {
        const double p_zo = inlet_pressure(lo);
        r.checks.push_back(compare(check_kind::pressure, mode, p_zo, a.pressure_pa - lo.p_b_pa - lo.p_fv_pa));
        // A chimney without a pressure class, declared or designated, has no P_Zexcess to meet.
        if (const std::optional<double> excess = pressure_excess(p))
            r.checks.push_back(compare(check_kind::excess_pressure, mode, p_zo, *excess));
        r.checks.push_back(compare(check_kind::min_pressure, mode, hi.p_r_pa - hi.p_h_pa,
                                   a.min_pressure_pa - hi.p_b_pa - hi.p_fv_pa));
    }
    r.checks.push_back(compare(check_kind::temperature, mode, hi.t_iob_c, hi.t_ig_c));
    r.pressure_ok = r.max_pressure_ok = r.temperature_ok = true;
    for (const check_result& c : r.checks) {
        const check_group group = group_of(c.kind);
        (group == check_group::pressure ? r.pressure_ok : group == check_group::max_pressure ? r.max_pressure_ok
                                                                                               : r.temperature_ok) &= c.ok;
    }
}

// warnings: null when nobody reads them.
load_result run_load(const plant& p, const plant_geometry& geometry, const appliance_load& load,
                     const std::string& load_name, flow_floors floors, std::vector<std::string>* warnings)
{
    std::vector<std::string> at_minimum, at_maximum;
    const bool wanted = warnings != nullptr;
    load_result r;
    r.appliance = load;
    r.minimum = run_state(p, geometry, load, draught_state::minimum, floors, wanted ? &at_minimum : nullptr);
    r.maximum = run_state(p, geometry, load, draught_state::maximum, floors, wanted ? &at_maximum : nullptr);
    add_checks(p, r);
    // Each said once, with the load and the state it belongs to, in the order of the flue.
    for (const auto& [found, state] : {std::pair{&at_minimum, ", tiraggio minimo, "}, {&at_maximum, ", tiraggio massimo, "}})
        for (const std::string& w : *found)
            if (const std::string said = load_name + state + w;
                std::find(warnings->begin(), warnings->end(), said) == warnings->end())
                warnings->push_back(said);
    return r;
}

// No figure of a result may be NaN or infinite: a step that produced one stops the calculation.
void require_finite(const load_result& r, const std::string& load_name)
{
    auto finite_state = [&](const state_figures& s) {
        bool ok = std::isfinite(s.p_h_pa + s.p_r_pa + s.p_fv_pa + s.p_b_pa + s.t_ob_c + s.t_iob_c + s.t_sp_c +
                                s.velocity_m_s);
        for (const segment_figures& f : s.segments) {
            ok = ok && std::isfinite(f.t_in_c + f.t_mean_c + f.t_out_c + f.density_kg_m3 + f.velocity_m_s +
                                     f.reynolds + f.k_w_m2k + f.t_wall_in_c + f.t_wall_out_c + f.p_h_pa + f.p_r_pa +
                                     f.p_g_pa);
            if (!ok)
                stop(load_name + ", " + place_of(f.section, f.index), "il calcolo dà un valore non finito");
        }
        if (!ok)
            stop(load_name, "il calcolo dà un valore non finito");
    };
    finite_state(r.minimum);
    finite_state(r.maximum);
}

// Each section's product against what the plant asks of it. The connecting
// pipe bears, at its inlet, P_ZO and its own P_FV. A label that cannot be
// read fails as a check of its own; a connecting pipe's label with no
// connecting pipe applies to nothing.
designation_verdicts designation_verdicts_of(const plant& p, const verification& v)
{
    const auto verdict = [&](const std::string& text, bool connector) -> std::optional<designation_verdict> {
        if (blank_designation(text))
            return std::nullopt;
        if (connector && p.connector.empty())
            return designation_of_nothing(text);
        const designation_reading reading = read_designation(text);
        if (!reading.designation)
            return unreadable_designation(text, reading.error);
        double highest = -std::numeric_limits<double>::infinity();
        for (const load_result* r : {&v.nominal, &v.lowest})
            highest = std::max(highest, inlet_pressure(r->minimum) + (connector ? r->minimum.p_fv_pa : 0));
        return check_designation(text, *reading.designation,
                                 {.pressure = p.pressure,
                                  .pressure_symbol = connector ? "P_ZO + P_FV" : "P_ZO",
                                  .highest_pressure_pa = highest,
                                  .flue_gas_temperature_c = v.nominal.appliance.flue_gas_temperature_c,
                                  .wet = p.site.wet,
                                  .fuel = &p.fuel});
    };
    return {.connector = verdict(p.designation.connector, true), .chimney = verdict(p.designation.chimney, false)};
}

} // namespace

double friction_factor(double reynolds, double roughness_m, double diameter_m)
{
    const double relative = roughness_m / (3.71 * diameter_m);
    const double x = colebrook_x(reynolds, relative, haaland_x(reynolds, relative));
    return 1 / (x * x);
}

std::string segment_words(section_kind section, std::size_t index)
{
    const char* name = section == section_kind::air_supply ? "adduzione d'aria"
                       : section == section_kind::connector ? "canale da fumo"
                                                            : "camino";
    return std::string(name) + ", tratto " + std::to_string(index + 1);
}

const char* section_name(section_kind section)
{
    switch (section) {
    case section_kind::air_supply: return "air_supply";
    case section_kind::connector: return "connector";
    case section_kind::chimney: return "chimney";
    }
    return "";
}

appliance_load resolve_nominal(const plant& p)
{
    const load_data& n = p.nominal;
    appliance_load a;
    a.heat_output_kw = n.heat_output_kw.value_or(0);
    a.heat_input_kw = 100 * a.heat_output_kw / n.efficiency_percent.value_or(100);
    a.co2_percent = n.co2_percent.value_or(0);
    a.flue_gas_temperature_c = n.flue_gas_temperature_c.value_or(0);
    a.flue_gas_mass_flow_g_s =
        n.flue_gas_mass_flow_g_s.value_or(flue_gas_mass_flow_per_kw(p.fuel.row, a.co2_percent) * a.heat_input_kw);
    a.combustion_air_mass_flow_g_s = n.combustion_air_mass_flow_g_s.value_or(
        combustion_air_mass_flow_per_kw(p.fuel.row, a.co2_percent) * a.heat_input_kw);
    a.draught_pa = std::max(0.0, n.draught_pa.value_or(0));
    a.max_draught_pa = n.max_draught_pa.value_or(0);
    a.pressure_pa = n.pressure_pa.value_or(0);
    a.min_pressure_pa = n.min_pressure_pa.value_or(0);
    return a;
}

appliance_load resolve_lowest(const plant& p)
{
    const appliance_load nominal = resolve_nominal(p);
    const load_data l = p.lowest.value_or(load_data{});
    appliance_load a;
    a.co2_percent = l.co2_percent.value_or(nominal.co2_percent);
    // 5.5.3: T_Wmin = 2/3·T_WN, taken in °C.
    a.flue_gas_temperature_c = l.flue_gas_temperature_c.value_or(2.0 / 3 * nominal.flue_gas_temperature_c);
    const bool input_known = l.heat_output_kw && l.efficiency_percent;
    if (input_known) {
        a.heat_output_kw = *l.heat_output_kw;
        a.heat_input_kw = 100 * a.heat_output_kw / *l.efficiency_percent;
    }
    a.flue_gas_mass_flow_g_s = l.flue_gas_mass_flow_g_s.value_or(
        input_known ? flue_gas_mass_flow_per_kw(p.fuel.row, a.co2_percent) * a.heat_input_kw
                    : nominal.flue_gas_mass_flow_g_s / 3);
    a.combustion_air_mass_flow_g_s = l.combustion_air_mass_flow_g_s.value_or(
        input_known ? combustion_air_mass_flow_per_kw(p.fuel.row, a.co2_percent) * a.heat_input_kw
                    : nominal.combustion_air_mass_flow_g_s / 3);
    // The appliance's declared draughts stand for both loads unless the lowest has its own:
    // the figure at nominal load asks more of the chimney.
    a.draught_pa = std::max(0.0, l.draught_pa.value_or(nominal.draught_pa));
    a.max_draught_pa = l.max_draught_pa.value_or(nominal.max_draught_pa);
    a.pressure_pa = l.pressure_pa.value_or(nominal.pressure_pa);
    a.min_pressure_pa = l.min_pressure_pa.value_or(nominal.min_pressure_pa);
    return a;
}

plant with_defaults(const plant& p)
{
    plant filled = p;
    const auto fill = [](load_data& d, const appliance_load& a) {
        if (a.heat_input_kw > 0) {
            d.heat_output_kw = a.heat_output_kw;
            d.efficiency_percent = 100 * a.heat_output_kw / a.heat_input_kw;
        }
        d.co2_percent = a.co2_percent;
        d.flue_gas_temperature_c = a.flue_gas_temperature_c;
        d.flue_gas_mass_flow_g_s = a.flue_gas_mass_flow_g_s;
        d.combustion_air_mass_flow_g_s = a.combustion_air_mass_flow_g_s;
        d.draught_pa = a.draught_pa;
        d.max_draught_pa = a.max_draught_pa;
        d.pressure_pa = a.pressure_pa;
        d.min_pressure_pa = a.min_pressure_pa;
    };
    fill(filled.nominal, resolve_nominal(p));
    filled.lowest.emplace();
    fill(*filled.lowest, resolve_lowest(p));
    for (auto* section : {&filled.connector, &filled.chimney})
        for (segment& s : *section)
            s.outer_diameter_m = section_of(s).outer_diameter_m;
    return filled;
}

verification verify(const plant& p, warnings_wanted warnings, flow_floors floors)
{
    check_plant(p);
    verification v;
    const bool wanted = warnings == warnings_wanted::yes;
    if (wanted && p.fuel.source == fuel_source::derived)
        v.warnings.push_back("I coefficienti del combustibile \"" + p.fuel.row.name +
                             "\" sono ricavati dalla sua composizione, non pubblicati nella tabella B.1.");
    if (wanted && p.fuel.source == fuel_source::derived && p.fuel.row.dew_point_rise_k == 0)
        v.warnings.push_back("L'innalzamento del punto di rugiada ΔT_sp = 0 K non è un valore pubblicato.");
    std::vector<std::string>* found = wanted ? &v.warnings : nullptr;
    const plant_geometry geometry = geometry_of(p);
    v.nominal = run_load(p, geometry, resolve_nominal(p), "Carico nominale", floors, found);
    v.lowest = run_load(p, geometry, resolve_lowest(p), "Carico minimo", floors, found);
    require_finite(v.nominal, "Carico nominale");
    require_finite(v.lowest, "Carico minimo");
    v.designation = designation_verdicts_of(p, v);
    for (const auto& [verdict, name] : {std::pair{&v.designation.connector, "Designazione del canale da fumo: "},
                                        {&v.designation.chimney, "Designazione del camino: "}})
        if (wanted && *verdict)
            for (const std::string& w : (*verdict)->warnings)
                v.warnings.push_back(name + w);
    return v;
}

} // namespace en13384
