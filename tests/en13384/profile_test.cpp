// The profile along the flue: its ends are the verification's own figures,
// the air supply, a fixed P_B and the wind sit where the gas meets them, and
// the inner wall follows the outlet's formula along every segment.
#include "en13384/profile.h"

#include "en13384/project_file.h"
#include "plant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace en13384;
using namespace en13384_fixture;

namespace {

plant example(const char* name)
{
    return read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / name);
}

double rise_of(const std::vector<segment>& segments)
{
    double rise = 0;
    for (const segment& s : segments)
        rise += s.height_m;
    return rise;
}

double supply_rise(const plant& p)
{
    const auto* duct = std::get_if<std::vector<segment>>(&p.supply);
    return duct == nullptr ? 0 : rise_of(*duct);
}

void expect_point(const profile_point& point, double height_m, double value, const char* what)
{
    EXPECT_NEAR(point.height_m, height_m, 1e-12) << what;
    EXPECT_NEAR(point.value, value, 1e-9 * std::max(1.0, std::abs(value))) << what;
}

plant windy_boiler_with_fixed_air_resistance()
{
    plant p = gas_boiler();
    p.site.adverse_outlet = true; // P_L 25 Pa at minimum draught
    p.supply = 2.0;
    return p;
}

} // namespace

TEST(en13384_profile, its_ends_are_the_verifications_own_figures)
{
    const struct {
        const char* name;
        plant p;
    } cases[] = {
        {"gas example: negative pressure, wet, P_B fixed at 0", example("gas_boiler_masonry.json")},
        {"pellet example: positive pressure, air supply duct", example("pellet_stove_outdoor.json")},
        {"boiler with wind and a fixed P_B", windy_boiler_with_fixed_air_resistance()},
    };
    for (const auto& c : cases) {
        const verification v = verify(c.p);
        const double connector_top = rise_of(c.p.connector);
        const double top = connector_top + rise_of(c.p.chimney);
        const double inlet = -supply_rise(c.p);
        for (const load_result* r : {&v.nominal, &v.lowest}) {
            const load_profile profile = profile_of(c.p, *r);
            for (const auto& [s, figures] : {std::pair{&profile.minimum, &r->minimum}, {&profile.maximum, &r->maximum}}) {
                SCOPED_TRACE(std::string(c.name) + (r == &v.nominal ? ", nominal" : ", lowest") +
                             (s->state == draught_state::minimum ? ", minimum draught" : ", maximum draught"));
                EXPECT_EQ(s->state, figures->state);
                // The state's pressure check, the one the report gives.
                const auto& shown = s->check; // a structured binding is not captured by clang 14
                const auto check = std::find_if(r->checks.begin(), r->checks.end(), [&](const check_result& k) {
                    return k.left_symbol == shown.left_symbol && k.right_symbol == shown.right_symbol;
                });
                ASSERT_NE(check, r->checks.end());
                EXPECT_EQ(group_of(check->kind),
                          s->state == draught_state::minimum ? check_group::pressure : check_group::max_pressure);
                EXPECT_EQ(s->check.right, check->right);

                expect_point(s->running_pa.front(), connector_top, 0, "P_Z at the chimney's inlet");
                expect_point(s->running_pa.back(), top, check->left, "P_Z at the outlet");
                expect_point(s->static_draught_pa.front(), inlet, 0, "P_H at the air inlet");
                expect_point(s->static_draught_pa.back(), top, figures->p_h_pa + figures->p_hv_pa, "P_H at the outlet");
                expect_point(s->resistance_pa.front(), inlet, 0, "P_R at the air inlet");
                expect_point(s->resistance_pa.back(), top, figures->p_r_pa + figures->p_rv_pa + figures->p_b_pa,
                             "P_R at the outlet");
                const bool duct = std::holds_alternative<std::vector<segment>>(c.p.supply);
                if (duct)
                    expect_point(s->air_c.front(), inlet, figures->t_l_c, "the air at the inlet");
                EXPECT_EQ(s->air_c.empty(), !duct);
                expect_point(s->gas_c.front(), 0, r->appliance.flue_gas_temperature_c, "the gas at the appliance");
                expect_point(s->gas_c.back(), top, figures->t_ob_c, "T_ob");
                expect_point(s->wall_c.front(), 0, figures->segments[duct ? 1 : 0].t_wall_in_c, "the wall at the appliance");
                if (s->state == draught_state::maximum)
                    expect_point(s->wall_c.back(), top, figures->t_iob_c, "T_iob");
                EXPECT_EQ(s->t_ig_c, figures->t_ig_c);
                EXPECT_EQ(s->t_sp_c, figures->t_sp_c);
            }
        }
    }
}

TEST(en13384_profile, the_air_supply_a_fixed_resistance_and_the_wind_sit_where_the_gas_meets_them)
{
    const plant windy = windy_boiler_with_fixed_air_resistance();
    const load_profile fixed = profile_of(windy, verify(windy).nominal);
    // P_B lost at the appliance before the connecting pipe, nothing gained there.
    ASSERT_GE(fixed.minimum.resistance_pa.size(), 2u);
    expect_point(fixed.minimum.resistance_pa[1], 0, 2, "P_B");
    EXPECT_EQ(fixed.minimum.static_draught_pa[1].height_m, 1.0); // the pipe's rise comes next
    // The wind at the outlet, at minimum draught only.
    const profile_line& lo = fixed.minimum.running_pa;
    ASSERT_GE(lo.size(), 3u);
    EXPECT_EQ(lo[lo.size() - 2].height_m, lo.back().height_m);
    EXPECT_NEAR(lo[lo.size() - 2].value - lo.back().value, 25, 1e-12);
    const profile_line& hi = fixed.maximum.running_pa;
    EXPECT_NE(hi[hi.size() - 2].height_m, hi.back().height_m);

    // A duct going down to the appliance: its inlet 1 m above it, the air at T_L all along.
    plant pellets = example("pellet_stove_outdoor.json");
    std::get<std::vector<segment>>(pellets.supply)[0].height_m = -1;
    const verification v = verify(pellets);
    const state_profile s = profile_of(pellets, v.lowest).maximum;
    // The air and the flue gas are two lines: nothing joins them at the appliance.
    ASSERT_EQ(s.air_c.size(), 2u);
    expect_point(s.air_c[0], 1, v.lowest.maximum.t_l_c, "the air at the inlet");
    expect_point(s.air_c[1], 0, v.lowest.maximum.t_l_c, "the air at the appliance");
    expect_point(s.gas_c[0], 0, v.lowest.appliance.flue_gas_temperature_c, "the flue gas at the appliance");
    expect_point(s.resistance_pa[1], 0, v.lowest.maximum.p_b_pa, "P_B of the duct");
    EXPECT_EQ(s.wall_c.front().height_m, 0); // the duct has no wall temperature
}

TEST(en13384_profile, the_inner_wall_lies_between_gas_and_surroundings_and_meets_t_iob)
{
    // The roof segment without an air gap: its wall resistance does not depend
    // on temperature, so with no insulation above the roof the outlet's k_ob is
    // the segment's k at maximum draught and both give the same wall.
    plant p = gas_boiler();
    p.chimney.back().wall = {conducting_layer{.thickness_m = 0.0004, .conductivity_w_mk = 17},
                             resistance_layer{.thickness_m = 0.1, .resistance_m2k_w = 0.12}};
    const verification v = verify(p);
    for (const state_figures* s : {&v.nominal.minimum, &v.nominal.maximum, &v.lowest.minimum, &v.lowest.maximum})
        for (const segment_figures& f : s->segments) {
            EXPECT_LT(f.t_wall_in_c, f.t_in_c);
            EXPECT_GT(f.t_wall_in_c, f.t_surrounding_c);
            EXPECT_LT(f.t_wall_out_c, f.t_out_c);
            EXPECT_GT(f.t_wall_out_c, f.t_surrounding_c);
        }
    EXPECT_NEAR(v.nominal.maximum.segments.back().t_wall_out_c, v.nominal.maximum.t_iob_c, 1e-9);

    // Insulation above the roof warms the outlet's wall only.
    p.chimney.back().roof_insulation_m2k_w = 0.5;
    const verification insulated = verify(p);
    EXPECT_DOUBLE_EQ(insulated.nominal.maximum.segments.back().t_wall_out_c,
                     v.nominal.maximum.segments.back().t_wall_out_c);
    EXPECT_GT(insulated.nominal.maximum.t_iob_c, v.nominal.maximum.t_iob_c + 1);
    const profile_line wall = profile_of(p, insulated.nominal).maximum.wall_c;
    EXPECT_EQ(wall.back().value, insulated.nominal.maximum.t_iob_c);
}
