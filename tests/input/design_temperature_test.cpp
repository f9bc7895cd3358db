/*
 * Checks the plain design temperature arithmetic: whole 200 m altitude steps between reference and
 * site, degrees removed per reduction flag, and the reference temperature corrected by both.
 */
#include "input/design_temperature.h"

#include <gtest/gtest.h>

TEST(design_temperature, whole_200_m_steps_truncated_toward_zero)
{
    struct step_case {
        double reference, site, steps;
    };
    // Steps are (reference - site) / 200 truncated toward zero: 0 to -399 gives 1.995, so 1, and 0
    // to 199.9 gives 0.
    const step_case cases[] = {
        {230, 650, -2}, {230, 80, 0},  {0, 450, -2},  {450, 0, 2},   {0, 199.9, 0},
        {0, 200, -1},   {200, 0, 1},   {0, -399, 1},  {100, 100, 0}, {1000, 0, 5},
    };
    for (const step_case& c : cases)
        EXPECT_EQ(altitude_steps(c.reference, c.site), c.steps) << c.reference << " -> " << c.site;
}

TEST(design_temperature, reductions_add_up_by_flag)
{
    struct reduction_case {
        flag settlement_1c, isolated_2c, height_1c, height_2c;
        double degrees;
    };
    // The settlement and height 1C flags remove one degree each, the isolated and height 2C flags
    // two each; any nonzero flag counts once, so {5,0,0,9} gives 3.
    const reduction_case cases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 0, 1, 0, 1},
        {0, 0, 0, 1, 2}, {0, 1, 1, 0, 3}, {1, 1, 1, 1, 6}, {5, 0, 0, 9, 3},
    };
    for (const reduction_case& c : cases) {
        project_variables p;
        p.reduction_settlement_1c = c.settlement_1c;
        p.reduction_isolated_2c = c.isolated_2c;
        p.reduction_height_1c = c.height_1c;
        p.reduction_height_2c = c.height_2c;
        EXPECT_EQ(reduction_degrees(p), c.degrees) << +c.settlement_1c << +c.isolated_2c << +c.height_1c
                                                   << +c.height_2c;
    }
}

TEST(design_temperature, reference_temperature_corrected_for_altitude_and_reductions)
{
    struct temperature_case {
        design_site site;
        double temperature;
    };
    // The result is reference plus steps minus reduction: 900 m at -8.5 down to sea level is 4
    // steps, so -8.5 + 4 - 1 = -5.5.
    const temperature_case cases[] = {
        {{.reference_altitude = 230, .reference_temperature = 3, .site_altitude = 650, .reduction = 0}, 1.0},
        {{.reference_altitude = 230, .reference_temperature = 3, .site_altitude = 650, .reduction = 3}, -2.0},
        {{.reference_altitude = 230, .reference_temperature = 3, .site_altitude = 80, .reduction = 0}, 3.0},
        {{.reference_altitude = 900, .reference_temperature = -8.5, .site_altitude = 0, .reduction = 1}, -5.5},
    };
    for (const temperature_case& c : cases)
        EXPECT_DOUBLE_EQ(compute_design_temperature(c.site), c.temperature) << c.site.site_altitude;
}
