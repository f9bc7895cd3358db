// The verification: a case worked by hand, the rules of each state, each
// check on both sides of its limit, the lowest-load defaults, the warnings
// and the refusals.
#include "en13384/verification.h"

#include "en13384/project_file.h"
#include "en13384/wall.h"
#include "method_base/calculation_error.h"
#include "plant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>

using namespace en13384;
using namespace en13384_fixture;

namespace {

// Walks the state's figures for the chimney segment with this index. The index counts chimney
// segments only, so connector and air-supply figures with the same index are skipped. A missing
// segment throws out_of_range, which fails the test where it is called instead of letting it read
// a wrong entry.
const segment_figures& chimney_segment(const state_figures& s, std::size_t index)
{
    for (const segment_figures& f : s.segments)
        if (f.section == section_kind::chimney && f.index == index)
            return f;
    throw std::out_of_range("no such chimney segment");
}

// Both symbols must match because one left symbol can face more than one limit: P_ZO is checked
// against both P_ZOe and P_Zexcess. The first match in the result's check list is returned, and a
// missing pair throws.
const check_result& check_of(const load_result& r, const std::string& left, const std::string& right)
{
    for (const check_result& c : r.checks)
        if (c.left_symbol == left && c.right_symbol == right)
            return c;
    throw std::out_of_range("no check " + left + " / " + right);
}

} // namespace

// Flue gas at the air's own temperature loses no heat, so every figure of the
// minimum-draught state follows from the formulas by hand: natural gas,
// σCO2 8.5 %, 24 kW at 92 %, a Ø130 chimney 10 m high at sea level.
TEST(en13384_verification, flue_gas_at_air_temperature_gives_the_hand_worked_figures)
{
    plant p = gas_boiler();
    p.site.altitude_m = 0;
    // Setting the flue gas to the 15 °C air of the minimum-draught state makes T_mean and T_out
    // equal the inlet. That removes the heat-transfer iteration from the hand calculation.
    p.nominal.flue_gas_temperature_c = 15;
    // With no connector, the chimney is the only flue section, so its segment 0 carries the whole
    // flow and P_FV adds nothing.
    p.connector.clear();
    segment chimney = round_segment(10, 10, 0.13);
    // A single ζ of 1 is the Σζ term in the P_R formula quoted below.
    chimney.zetas = {1.0};
    p.chimney = {chimney};

    const verification v = verify(p);
    const state_figures& lo = v.nominal.minimum;
    const segment_figures& f = chimney_segment(lo, 0);
    // The mass flow does not depend on temperature, so it is the same 12.7116 g/s worked out in
    // the next test: (3.665/8.5 + 0.0561)·24/0.92.
    EXPECT_NEAR(v.nominal.appliance.flue_gas_mass_flow_g_s, 12.71156, 1e-5);
    EXPECT_DOUBLE_EQ(f.t_mean_c, 15);
    EXPECT_DOUBLE_EQ(f.t_out_c, 15);
    // ρ = 97000/(297.805·288.15) ≈ 1.13037. This uses the same sea-level pressure and gas constant
    // as the worked case below, now at 15 °C.
    EXPECT_NEAR(f.density_kg_m3, 1.130371, 1e-6);
    // w = ṁ/(A·ρ) = 12.71156e-3/(0.013273·1.130371) ≈ 0.84723 m/s for the Ø130 section.
    EXPECT_NEAR(f.velocity_m_s, 0.847230, 1e-6);
    // Re = w·D·ρ/η_A, with η_A at 15 °C = 15e-6 + 47e-9·15 − 20e-12·225 ≈ 15.70e-6. That gives
    // about 7929.6.
    EXPECT_NEAR(f.reynolds, 7929.62, 0.01);
    // Gas and air have the same temperature, so the buoyancy comes only from the gas constant:
    // 297.8 J/(kg·K) for the flue gas against 288 for air, over the 10 m height.
    EXPECT_NEAR(lo.p_h_pa, 3.77527, 1e-5);
    EXPECT_NEAR(lo.p_r_pa, 2.57189, 1e-5); // S_E 1.5·(ψ·L/D + ζ)·ρw²/2, ψ 0.0419428
    const check_result& pressure = check_of(v.nominal, "P_Z", "P_Ze");
    // With no connector, no air supply and no wind in the minimum state, P_Z is just P_H − P_R,
    // about 1.20 Pa.
    EXPECT_NEAR(pressure.left, 3.77527 - 2.57189, 1e-5);
    EXPECT_DOUBLE_EQ(pressure.right, 3); // P_W, no pipe, no air supply
    // 1.20 Pa is less than the 3 Pa required, so both the single check and the load's pressure
    // verdict fail.
    EXPECT_FALSE(pressure.ok);
    EXPECT_FALSE(v.nominal.pressure_ok);
}

// A steel flue losing heat in the heated building, worked by hand (both states):
// natural gas σCO2 8.5 %, 24 kW at 92 %, T_W 140 °C, a Ø130 chimney 10 m high
// with one 0.5 mm steel wall (λ 17), ζ 1, at sea level, dry.
//   ṁ = (3.665/8.5 + 0.0561)·26.087 = 12.7116 g/s; σH2O = 100/(1 + 50.9/8.5) + 1.1 = 15.410 %;
//   R = 288·(0.996 + 0.00413·15.410 − 0.00356·0.8459·8.5) = 297.805 J/(kg·K).
//   1/Λ = 0.13/(2·17)·ln(0.131/0.13) = 2.930e-5 m²K/W; D_ha 0.131 m; α_a 8.
// Minimum draught (T_L = T_u = 15 °C, S_H 0.5, S_E 1.5), properties at T_m, iterated:
//   T_m 89.416 °C: ρ = 97000/(297.805·362.566) = 0.89836; w = 12.7116e-3/(0.013273·0.89836) = 1.06603 m/s;
//   η_A = 15e-6 + 47e-9·89.416 − 20e-12·89.416² = 19.043e-6; Re = 1.06603·0.13·0.89836/η_A = 6537.9;
//   c_p 1096.29, λ_A = 0.0223 + 0.000065·89.416 = 0.028112, Pr = c_p·η_A/λ_A = 0.74261;
//   ψ (r 1 mm) 0.043166, ψ/ψ_smooth from Colebrook; Nu = 23.859; α_i = Nu·λ_A/D_h = 5.1595;
//   k = 1/(1/5.1595 + 0.5·(2.93e-5 + 0.13/(0.131·8))) = 3.9085; K = π·0.13·3.9085·10/(12.7116e-3·1096.29) = 1.14545;
//   T_o = 15 + 125·e^−K = 54.760 °C; T_m = 15 + 125·(1 − e^−K)/K = 89.416 °C;
//   P_H = 10·9.81·(97000/(288·288.15) − 0.89836) = 26.5351 Pa; P_R = 1.5·(0.043166·10/0.13 + 1)·0.89836·1.06603²/2 = 3.30813 Pa.
// Maximum draught (T_L −15 °C, T_u 20 °C heated, S_H 1, S_E 1): T_m 98.409, α_i 5.1682, K 0.92135,
//   T_ob = 67.758 °C; k_ob = 1/(1/5.1682 + 2.93e-5 + 0.13/(0.131·23)) = 4.2254 (outlet outdoors, α_ao 23);
//   T_iob = 67.758 − (4.2254/5.1682)·(67.758 − 0) = 12.361 °C (dry: T_uo 0 °C).
TEST(en13384_verification, a_flue_losing_heat_gives_the_hand_worked_figures)
{
    plant p = gas_boiler();
    p.site.altitude_m = 0;
    p.site.wet = false;
    p.connector.clear();
    segment chimney = round_segment(10, 10, 0.13);
    // The wall is one conducting layer of 0.5 mm steel. Its 1/Λ is the small 2.930e-5 term in k.
    chimney.wall = {conducting_layer{.thickness_m = 0.0005, .conductivity_w_mk = 17}};
    // The whole segment lies in the heated zone. That gives T_u 20 °C in the maximum-draught state
    // and the 15 °C air in the minimum one.
    chimney.zones = {.heated = 1};
    chimney.zetas = {1.0};
    p.chimney = {chimney};

    const verification v = verify(p);
    const state_figures& lo = v.nominal.minimum;
    const segment_figures& f = chimney_segment(lo, 0);
    EXPECT_NEAR(f.t_mean_c, 89.4161, 1e-3);
    EXPECT_NEAR(f.t_out_c, 54.7601, 1e-3);
    EXPECT_NEAR(f.density_kg_m3, 0.898364, 1e-5);
    EXPECT_NEAR(f.velocity_m_s, 1.06603, 1e-4);
    EXPECT_NEAR(f.reynolds, 6537.9, 0.5);
    EXPECT_NEAR(f.k_w_m2k, 3.90846, 1e-3);
    EXPECT_NEAR(lo.p_h_pa, 26.5351, 1e-3);
    EXPECT_NEAR(lo.p_r_pa, 3.30813, 1e-3);
    // The maximum-draught state uses its own air temperature, surroundings and factors. Only the
    // figures the comment works out for it are checked: T_m, T_ob and T_iob.
    const state_figures& hi = v.nominal.maximum;
    EXPECT_NEAR(chimney_segment(hi, 0).t_mean_c, 98.4090, 1e-3);
    EXPECT_NEAR(hi.t_ob_c, 67.7577, 1e-3);
    EXPECT_NEAR(hi.t_iob_c, 12.3612, 1e-3);
}

TEST(en13384_verification, each_state_takes_its_air_surroundings_and_factors)
{
    // One chimney segment in each zone: boiler room, heated, unheated, outside, then one half heated, half outside.
    const auto zoned = [](zone_shares zones, double height) {
        // Each segment is vertical, with length equal to height. The zone shares alone decide its
        // surroundings.
        segment s = round_segment(height, height, 0.13);
        s.zones = zones;
        return s;
    };
    struct state_case {
        const char* name;
        std::function<void(plant&)> change;
        double min_t_l, max_t_l, max_t_uo;
        // Expected surrounding temperatures in the maximum-draught state, in the order of the
        // first four segments built below.
        double max_zones[4]; // T_u of boiler room, heated, unheated, outside
        double min_s_e, min_wind;
    } cases[] = {
        {"dry", [](plant&) {}, 15, -15, 0, {15, 20, 0, 0}, 1.5, 0},
        {"wet", [](plant& p) { p.site.wet = true; }, 15, -15, -15, {15, 20, 0, -15}, 1.5, 0},
        {"ventilated gap, short unheated part",
         [](plant& p) { p.site.wet = true; p.site.ventilated_gap = true; }, 15, -15, 0, {15, 20, 15, 15}, 1.5, 0},
        {"ventilated gap, tall unheated part",
         [](plant& p) { p.site.wet = true; p.site.ventilated_gap = true; p.chimney[2].length_m = p.chimney[2].height_m = 4; },
         15, -15, -15, {15, 20, 0, -15}, 1.5, 0},
        {"national temperatures",
         [](plant& p) {
             // These site values replace the defaults 15, −15 and 0 °C. The expected columns
             // follow them: T_L at minimum draught, T_L at maximum draught and T_uo at maximum
             // draught.
             p.site.air_temperature_min_draught_c = 10;
             p.site.air_temperature_max_draught_c = -20;
             p.site.outdoor_wall_temperature_c = -5;
         },
         10, -20, -5, {15, 20, 0, -5}, 1.5, 0},
        {"supervised", [](plant& p) { p.site.supervised = true; }, 15, -15, 0, {15, 20, 0, 0}, 1.2, 0},
        {"adverse outlet", [](plant& p) { p.site.adverse_outlet = true; }, 15, -15, 0, {15, 20, 0, 0}, 1.5, 25},
        {"adverse coastal outlet", [](plant& p) { p.site.adverse_outlet = p.site.coastal = true; }, 15, -15, 0,
         {15, 20, 0, 0}, 1.5, 40},
        {"coastal alone", [](plant& p) { p.site.coastal = true; }, 15, -15, 0, {15, 20, 0, 0}, 1.5, 0},
    };
    for (const state_case& c : cases) {
        plant p = gas_boiler();
        // The other segments set heated to 0 explicitly. So the empty shares of the second segment
        // stand for the heated zone, matching the 20 °C column. The fifth segment splits its
        // height between heated and outside.
        p.chimney = {zoned({.boiler_room = 1, .heated = 0}, 2), zoned({}, 3), zoned({.heated = 0, .unheated = 1}, 2),
                     zoned({.heated = 0, .outside = 1}, 2), zoned({.heated = 0.5, .outside = 0.5}, 1)};
        c.change(p);
        const verification v = verify(p);
        // The lowest load must see exactly the same air, surroundings and factors as the nominal
        // load. The states depend on the site, not on the load.
        for (const load_result* r : {&v.nominal, &v.lowest}) {
            const state_figures& lo = r->minimum;
            const state_figures& hi = r->maximum;
            EXPECT_EQ(lo.t_l_c, c.min_t_l) << c.name;
            EXPECT_EQ(lo.t_uo_c, c.min_t_l) << c.name;
            EXPECT_EQ(hi.t_l_c, c.max_t_l) << c.name;
            EXPECT_EQ(hi.t_uo_c, c.max_t_uo) << c.name;
            for (std::size_t zone = 0; zone < 4; ++zone) {
                // In the minimum-draught state every zone is surrounded by T_L, whatever the site
                // flags say.
                EXPECT_EQ(chimney_segment(lo, zone).t_surrounding_c, c.min_t_l) << c.name << " zone " << zone;
                EXPECT_EQ(chimney_segment(hi, zone).t_surrounding_c, c.max_zones[zone]) << c.name << " zone " << zone;
            }
            // A split segment takes the share-weighted mean of its zones. For example, dry gives
            // (20 + 0)/2 = 10 °C and wet gives (20 − 15)/2 = 2.5 °C.
            EXPECT_DOUBLE_EQ(chimney_segment(hi, 4).t_surrounding_c, (20 + c.max_zones[3]) / 2) << c.name;
            EXPECT_EQ(lo.s_h, 0.5);
            EXPECT_EQ(hi.s_h, 1.0);
            // S_E drops from 1.5 to 1.2 only when the site is supervised. Wind pressure P_L is 25
            // Pa for an adverse outlet, 40 Pa if it is also coastal, and 0 otherwise, including
            // coastal alone.
            EXPECT_EQ(lo.s_e, c.min_s_e) << c.name;
            EXPECT_EQ(hi.s_e, 1.0);
            EXPECT_EQ(lo.p_l_pa, c.min_wind) << c.name;
            EXPECT_EQ(hi.p_l_pa, 0) << c.name;
        }
    }
}

TEST(en13384_verification, wind_and_the_safety_factor_enter_the_available_draught)
{
    plant calm = gas_boiler();
    plant windy = calm;
    windy.site.adverse_outlet = true;
    const verification a = verify(calm);
    const verification b = verify(windy);
    // The adverse outlet's 25 Pa wind pressure is subtracted from P_Z as-is. No other term of the
    // available draught changes.
    EXPECT_NEAR(check_of(b.nominal, "P_Z", "P_Ze").left, check_of(a.nominal, "P_Z", "P_Ze").left - 25, 1e-9);
    plant supervised = calm;
    supervised.site.supervised = true;
    // Friction and fittings scale with S_E (the gain at the widening, P_G < 0, does not).
    EXPECT_GT(verify(supervised).nominal.minimum.p_r_pa, 0);
    // With S_E at 1.2 instead of 1.5, P_R shrinks but stays positive, because the negative P_G at
    // the widening is not scaled.
    EXPECT_LT(verify(supervised).nominal.minimum.p_r_pa, a.nominal.minimum.p_r_pa);
}

TEST(en13384_verification, each_check_passes_up_to_its_limit_and_fails_beyond)
{
    const verification base = verify(gas_boiler());
    const load_result& n = base.nominal;
    // The check P_Z ≥ P_W + P_FV + P_B passes for any P_W up to this value. Setting P_W one step
    // above or below it straddles the limit.
    const double p_w_limit = check_of(n, "P_Z", "P_Ze").left - n.minimum.p_fv_pa - n.minimum.p_b_pa;
    // The maximum check is P_Zmax ≤ P_Wmax + P_FV + P_B, so P_Wmax may fall to this value. The
    // case below subtracts the step, so a negative step raises P_Wmax and passes.
    const double p_wmax_limit = check_of(n, "P_Zmax", "P_Zemax").left - n.maximum.p_fv_pa - n.maximum.p_b_pa;
    plant hot = gas_boiler();
    // At 250 °C the outlet wall stays above the dew point. That leaves room to move the dew-point
    // limit by declaring a larger rise.
    hot.nominal.flue_gas_temperature_c = 250;
    const state_figures hot_state = verify(hot).nominal.maximum;
    ASSERT_GT(p_w_limit, 0);
    // The dry dew-point case needs a positive margin to move, or the declared rise below would be
    // negative.
    ASSERT_GT(hot_state.t_iob_c, hot_state.t_sp_c);

    struct limit_case {
        const char* name;
        // Called with −0.01 and +0.01. Each lambda places the limit so that a negative step is on
        // the passing side.
        std::function<void(plant&, double)> set; // moves the limit by the given step across the result
        const char* left;
        const char* right;
        // Pointer to the load's summary flag, checked against the same expectation as the single
        // check.
        bool load_result::*verdict;
    } cases[] = {
        {"P_W", [&](plant& p, double step) { p.nominal.draught_pa = p_w_limit + step; }, "P_Z", "P_Ze",
         &load_result::pressure_ok},
        {"P_Wmax", [&](plant& p, double step) { p.nominal.max_draught_pa = p_wmax_limit - step; }, "P_Zmax", "P_Zemax",
         &load_result::max_pressure_ok},
        {"dry dew point", [&](plant& p, double step) {
             p.nominal.flue_gas_temperature_c = 250;
             // A declared fuel row is used as given, so its dew_point_rise_k sets T_ig. That puts
             // the limit at T_iob plus the step.
             p.fuel.source = fuel_source::declared;
             p.fuel.row.dew_point_rise_k = hot_state.t_iob_c - hot_state.t_sp_c + step;
         }, "T_iob", "T_ig", &load_result::temperature_ok},
    };
    for (const limit_case& c : cases)
        for (const double step : {-0.01, 0.01}) {
            plant p = gas_boiler();
            c.set(p, step);
            const verification v = verify(p);
            const check_result& check = check_of(v.nominal, c.left, c.right);
            // Only the negative step passes, so the check's boundary sits within 0.01 of the
            // computed limit.
            EXPECT_EQ(check.ok, step < 0) << c.name << " " << step << ": " << check.left << " / " << check.right;
            EXPECT_EQ(v.nominal.*c.verdict, step < 0) << c.name << " " << step;
        }
}

TEST(en13384_verification, wet_operation_compares_the_outlet_wall_with_zero)
{
    plant p = gas_boiler();
    p.site.wet = true;
    const verification v = verify(p);
    const check_result& t = check_of(v.lowest, "T_iob", "T_ig");
    // In wet operation the outlet wall is compared with 0 °C instead of the dew point.
    EXPECT_EQ(t.right, 0);
    EXPECT_EQ(t.ok, t.left >= 0);
    // T_sp is still computed and reported even though it no longer decides the check.
    EXPECT_GT(v.lowest.maximum.t_sp_c, 40); // the dew point is still reported
}

TEST(en13384_verification, positive_pressure_checks_on_both_sides_of_their_limits)
{
    plant base = gas_boiler();
    base.pressure = pressure_mode::positive;
    // Positive pressure needs its own inputs. Without pressure_pa, verification refuses the plant,
    // as the refusal test shows.
    base.nominal.draught_pa = base.nominal.max_draught_pa = std::nullopt;
    base.nominal.pressure_pa = 1000;
    base.nominal.min_pressure_pa = -1000;
    base.nominal.flue_gas_temperature_c = 60; // a condensing boiler on a narrow liner
    // The narrow 0.05 liner makes friction outweigh buoyancy, so P_ZO comes out positive, as the
    // assert requires.
    for (segment& s : base.chimney)
        s.size_m = 0.05;
    const verification v = verify(base);
    const load_result& n = v.nominal;
    const double p_zo = check_of(n, "P_ZO", "P_ZOe").left;
    ASSERT_GT(p_zo, 0);
    // The overpressure is friction minus buoyancy plus wind, taken from the minimum state.
    EXPECT_NEAR(p_zo, n.minimum.p_r_pa - n.minimum.p_h_pa + n.minimum.p_l_pa, 1e-12);
    // The P_ZO ≤ P_ZOe check passes while P_WO is at least P_ZO + P_B + P_FV. Setting pressure_pa
    // to this limit minus the step makes a negative step pass.
    const double p_wo_limit = p_zo + n.minimum.p_b_pa + n.minimum.p_fv_pa;
    const double p_zomin = check_of(n, "P_ZOmin", "P_ZOemin").left;
    // The lower limit uses the maximum state's P_B and P_FV, and min_pressure_pa adds the step. So
    // again only the negative step passes.
    const double p_womin_limit = p_zomin + n.maximum.p_b_pa + n.maximum.p_fv_pa;
    for (const double step : {-0.01, 0.01}) {
        plant p = base;
        p.nominal.pressure_pa = p_wo_limit - step;
        p.nominal.min_pressure_pa = p_womin_limit + step;
        // The chimney's pressure class must not be below P_ZO. A class one step under P_ZO fails
        // P_Zexcess.
        p.chimney_pressure_class_pa = p_zo - step;
        const load_result r = verify(p).nominal;
        EXPECT_EQ(check_of(r, "P_ZO", "P_ZOe").ok, step < 0);
        EXPECT_EQ(check_of(r, "P_ZO", "P_Zexcess").ok, step < 0);
        EXPECT_EQ(check_of(r, "P_ZOmin", "P_ZOemin").ok, step < 0);
        EXPECT_EQ(r.pressure_ok, step < 0);
        EXPECT_EQ(r.max_pressure_ok, step < 0);
    }
}

TEST(en13384_verification, lowest_load_defaults_follow_the_method)
{
    plant p = gas_boiler();
    const appliance_load n = resolve_nominal(p);
    // Heat input is output divided by efficiency: 24 kW/0.92 ≈ 26.087 kW.
    EXPECT_NEAR(n.heat_input_kw, 2400.0 / 92, 1e-12);
    // The mass flows use 0.0561 for flue gas and 0.0357 for combustion air. Both are per kW of
    // heat input.
    EXPECT_NEAR(n.flue_gas_mass_flow_g_s, (3.665 / 8.5 + 0.0561) * 2400 / 92, 1e-9);
    EXPECT_NEAR(n.combustion_air_mass_flow_g_s, (3.665 / 8.5 + 0.0357) * 2400 / 92, 1e-9);

    // With no lowest-load data, the lowest load keeps the CO2 and the draught, takes two thirds of
    // the gas temperature (140 → 93.3 °C) and a third of both mass flows.
    const appliance_load thirds = resolve_lowest(p);
    EXPECT_EQ(thirds.co2_percent, 8.5);
    EXPECT_NEAR(thirds.flue_gas_temperature_c, 140.0 * 2 / 3, 1e-12);
    EXPECT_NEAR(thirds.flue_gas_mass_flow_g_s, n.flue_gas_mass_flow_g_s / 3, 1e-12);
    EXPECT_NEAR(thirds.combustion_air_mass_flow_g_s, n.combustion_air_mass_flow_g_s / 3, 1e-12);
    EXPECT_EQ(thirds.draught_pa, 3);

    // Given lowest-load data replace the defaults. The mass flow then follows from 8 kW at 95 %
    // and 6 % CO2.
    p.lowest = load_data{.heat_output_kw = 8, .efficiency_percent = 95, .co2_percent = 6, .draught_pa = -2};
    const appliance_load known = resolve_lowest(p);
    EXPECT_NEAR(known.flue_gas_mass_flow_g_s, (3.665 / 6 + 0.0561) * 800 / 95, 1e-9);
    EXPECT_EQ(known.draught_pa, 0); // a negative P_W counts as 0

    // A declared mass flow is used as-is instead of the formula.
    p.nominal.flue_gas_mass_flow_g_s = 20;
    EXPECT_EQ(resolve_nominal(p).flue_gas_mass_flow_g_s, 20);
}

TEST(en13384_verification, junctions_pipe_and_air_supply_enter_the_pressures)
{
    plant p = gas_boiler();
    const state_figures& lo = verify(p).nominal.minimum;
    // The Ø100 pipe widens into the Ø130 chimney: the flow slows, P_G < 0.
    EXPECT_LT(chimney_segment(lo, 0).p_g_pa, 0);
    // The first flue segment has no junction before it, so P_G is zero.
    EXPECT_EQ(lo.segments.front().p_g_pa, 0); // at the appliance outlet
    // The connecting pipe's net pressure is its friction minus its own buoyancy.
    EXPECT_NEAR(lo.p_fv_pa, lo.p_rv_pa - lo.p_hv_pa, 1e-12);
    // With no air supply described, P_B is zero.
    EXPECT_EQ(lo.p_b_pa, 0);
    // The gas cools along the chimney, so the second segment's mean temperature is lower than the
    // first's.
    EXPECT_LT(chimney_segment(lo, 1).t_mean_c, chimney_segment(lo, 0).t_mean_c);

    // A plain number supplies P_B directly, with no calculation.
    p.supply = 4.0;
    EXPECT_EQ(verify(p).nominal.maximum.p_b_pa, 4);
    // A 3 m horizontal duct makes P_B come from flow losses. It is larger at nominal load than at
    // the lowest load because more air flows.
    segment duct = round_segment(3, 0, 0.08);
    duct.zetas = {1.5};
    p.supply = std::vector<segment>{duct};
    const verification v = verify(p);
    EXPECT_GT(v.nominal.minimum.p_b_pa, 0);
    EXPECT_GT(v.nominal.minimum.p_b_pa, v.lowest.minimum.p_b_pa);
    // Air-supply figures come before the flue segments in the state's list.
    EXPECT_EQ(v.nominal.minimum.segments.front().section, section_kind::air_supply);
}

// Each segment's friction is solved from the one before it along the flue;
// ψ read back from its P_R must be Colebrook's own, solved afresh, in every
// state of both examples and of a rougher, wider variant.
TEST(en13384_verification, each_segment_s_friction_is_colebrook_s_solved_afresh)
{
    const std::string examples = SOVELO_EXAMPLES_DIR;
    std::vector<plant> plants = {read_project(examples + "/pellet_stove_outdoor.json"),
                                 read_project(examples + "/gas_boiler_masonry.json")};
    plant rough = plants[0];
    for (segment& s : rough.chimney) {
        s.size_m = 0.15;
        s.roughness_m = 0.005;
    }
    plants.push_back(rough);
    int compared = 0;
    for (const plant& p : plants) {
        const verification v = verify(p);
        for (const state_figures* state : {&v.nominal.minimum, &v.nominal.maximum, &v.lowest.minimum, &v.lowest.maximum})
            for (const segment_figures& f : state->segments) {
                if (f.section == section_kind::air_supply)
                    continue;
                // The figure's section picks the vector that its index counts within.
                const segment& s = (f.section == section_kind::chimney ? p.chimney : p.connector)[f.index];
                const double d_h = section_of(s).hydraulic_diameter_m;
                double zeta = 0;
                for (const double z : s.zetas)
                    zeta += z;
                // P_R = S_E·(ψ·L/D_h + Σζ)·ρw²/2 + S_E·P_G (P_G >= 0) or P_G
                const double dynamic = f.density_kg_m3 * f.velocity_m_s * f.velocity_m_s / 2;
                // A positive P_G is scaled by S_E, but a negative one is not, as in verification's
                // P_R.
                const double p_g = f.p_g_pa >= 0 ? state->s_e * f.p_g_pa : f.p_g_pa;
                // Inverts P_R = S_E·(ψ·L/D_h + Σζ)·ρw²/2 + P_G to read ψ back from the reported
                // figures.
                const double psi = ((f.p_r_pa - p_g) / (state->s_e * dynamic) - zeta) * d_h / s.length_m;
                // Reynolds is floored at MIN_REYNOLDS before solving, so laminar segments compare
                // with the same ψ the calculation used.
                const double fresh = friction_factor(std::max(MIN_REYNOLDS, f.reynolds), s.roughness_m, d_h);
                // The tolerance is relative, so small and large ψ are held to the same precision.
                EXPECT_NEAR(psi, fresh, 1e-10 * fresh) << section_name(f.section) << " " << f.index;
                ++compared;
            }
    }
    // Four states each for the pellet example (7 flue segments), the gas example (4) and the rough
    // variant of the pellet plant (7).
    EXPECT_EQ(compared, 4 * (7 + 4 + 7));
}

TEST(en13384_verification, warnings_name_derived_rows_and_the_floors_that_decide)
{
    plant gas = gas_boiler();
    const verification v = verify(gas);
    // For the default gas, the first warning says the fuel row was derived from its composition.
    // The second names the zero dew-point rise.
    ASSERT_GE(v.warnings.size(), 2u);
    EXPECT_NE(v.warnings[0].find("ricavati dalla sua composizione"), std::string::npos);
    EXPECT_NE(v.warnings[1].find("ΔT_sp = 0 K"), std::string::npos);

    plant stove = gas_boiler();
    // The pellet fuel is looked up by name. The dereference assumes the lookup finds it.
    stove.fuel = *find_fuel("pellets");
    stove.nominal = {.heat_output_kw = 6, .efficiency_percent = 90, .co2_percent = 10, .flue_gas_temperature_c = 150,
                     .draught_pa = 10, .max_draught_pa = 20};
    const verification s = verify(stove);
    // Named as the report names the segment, with the load and the state, each said once.
    bool floor_warned = false;
    for (std::size_t i = 0; i < s.warnings.size(); ++i) {
        const std::string& w = s.warnings[i];
        EXPECT_EQ(w.find("composizione"), std::string::npos) << w;
        // Every pellet warning starts with its load and draught state, and none repeats.
        EXPECT_TRUE(w.starts_with("Carico nominale, tiraggio m") || w.starts_with("Carico minimo, tiraggio m")) << w;
        EXPECT_EQ(std::count(s.warnings.begin(), s.warnings.end(), w), 1) << w;
        // The expected floor warning is for the lowest load's minimum-draught state, on chimney
        // segment 1 as the report numbers it, and mentions the minima.
        floor_warned = floor_warned || (w.starts_with("Carico minimo, tiraggio minimo, camino, tratto 1: velocità ") &&
                                        w.find("minimi") != std::string::npos);
    }
    EXPECT_TRUE(floor_warned);
    // The last segment's flow is laminar at the lowest load, which is why the floor is reached.
    EXPECT_LT(s.lowest.minimum.segments.back().reynolds, 2300);
}

TEST(en13384_verification, impossible_inputs_are_refused_with_their_place)
{
    struct refusal {
        std::function<void(plant&)> change;
        const char* message;
    } cases[] = {
        {[](plant& p) { p.chimney[1].zones = {.heated = 0.7, .outside = 0.5}; },
         "chimney[1].zones: le quote sommano a 1.2 invece di 1"},
        {[](plant& p) { p.chimney[0].length_m = -1; }, "chimney[0].length_m: la lunghezza"},
        {[](plant& p) { p.chimney[0].height_m = 9; }, "chimney[0].height_m"},
        {[](plant& p) { p.connector[0].size_m = 0.0; }, "connector[0].diameter_m: manca il diametro"}, // 0: not yet typed
        {[](plant& p) { p.connector[0].wall = {conducting_layer{.thickness_m = 0.01, .conductivity_w_mk = 0}}; },
         "connector[0].wall[0].conductivity_w_mk"},
        {[](plant& p) { p.chimney[1].size_m = std::array{0.1, 0.2}; }, "chimney[1].sides_m: i lati differiscono"},
        {[](plant& p) { p.nominal.co2_percent.reset(); }, "nominal.co2_percent: manca"},
        {[](plant& p) { p.nominal.efficiency_percent = 0; }, "nominal.efficiency_percent: il rendimento"},
        {[](plant& p) { p.lowest = load_data{.flue_gas_temperature_c = -5}; }, "lowest.flue_gas_temperature_c"},
        {[](plant& p) { p.nominal.draught_pa.reset(); }, "nominal.draught_pa: manca"},
        {[](plant& p) { p.pressure = pressure_mode::positive; }, "nominal.pressure_pa: manca"},
        {[](plant& p) { p.chimney.clear(); }, "chimney: il camino non ha tratti"},
        {[](plant& p) { p.supply = std::vector<segment>{}; }, "air_supply.segments"},
        {[](plant& p) { p.site.altitude_m = std::nan(""); }, "site.altitude_m: la quota"},
        {[](plant& p) { p.fuel.source = fuel_source::declared; p.fuel.row.f_m1_g_percent_kw_s = 0; }, "fuel.f_m1"},
        {[](plant& p) { p.chimney[0].roughness_m = 0.1; }, "chimney[0].roughness_m"},
    };
    for (const refusal& c : cases) {
        plant p = gas_boiler();
        c.change(p);
        try {
            verify(p);
            // Reaching this line means verify accepted input it should refuse.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const input_error& e) {
            // The message must begin with the field path, so that the user can find the place in
            // the project file.
            EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what();
        }
    }
}

TEST(en13384_verification, extreme_but_valid_inputs_give_finite_figures_or_a_named_stop)
{
    const std::function<void(plant&)> changes[] = {
        [](plant& p) { p.nominal.flue_gas_temperature_c = 1500; },
        [](plant& p) { p.nominal.heat_output_kw = 100000; },
        [](plant& p) { p.nominal.flue_gas_mass_flow_g_s = 1e-9; },
        [](plant& p) { p.site.altitude_m = 5000; p.site.air_temperature_max_draught_c = -60; },
        [](plant& p) { p.chimney[0].length_m = p.chimney[0].height_m = 10000; },
    };
    for (const auto& change : changes) {
        plant p = gas_boiler();
        change(p);
        try {
            const verification v = verify(p);
            for (const load_result* r : {&v.nominal, &v.lowest})
                for (const state_figures* s : {&r->minimum, &r->maximum}) {
                    // Summing the figures makes any NaN or infinity among them fail one check.
                    EXPECT_TRUE(std::isfinite(s->p_h_pa + s->p_r_pa + s->t_iob_c + s->velocity_m_s));
                    for (const segment_figures& f : s->segments)
                        EXPECT_TRUE(std::isfinite(f.t_mean_c + f.p_r_pa + f.k_w_m2k + f.reynolds));
                }
        } catch (const calculation_error& e) {
            // A stop must name its place before ": ", like input errors do.
            EXPECT_NE(std::string(e.what()).find(": "), std::string::npos) << e.what();
        }
    }
}
