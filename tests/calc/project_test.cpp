/*
 * Checks the project_variables record and its helpers. A fresh record holds zeros and empty text.
 * set_default_project writes one fixed example into the input fields and leaves computed values
 * and discontinuity slots alone. set_project_locality keeps at most 30 characters, and
 * clear_discontinuities zeroes every slot of both rows.
 */
#include "calc/project.h"

#include <gtest/gtest.h>

TEST(project, starts_at_zero)
{
    const project_variables p;
    EXPECT_EQ(p.fuel, 0);
    EXPECT_EQ(p.heat_input, 0);
    EXPECT_EQ(p.project_locality, "");
    // Slot [2][10] is a real element: the discontinuity arrays are used from index 1 up to
    // DISCONTINUITY_SLOTS in both rows, as the loop in the last test reads them.
    EXPECT_EQ(p.discontinuity_choice[2][10], 0);
    EXPECT_EQ(p.pze, 0);
}

TEST(project, default_installs_the_example_and_nothing_else)
{
    project_variables p;
    // Values the example must not touch, and inputs it must overwrite.
    p.co2 = 11.5;
    p.mass_flow_kgh = 900;
    p.pipe.zeta_sum = 1.25;
    p.chimney.zeta_sum = 2.5;
    p.cap_zeta = 0.3;
    p.cap_pressure_loss = 7;
    p.discontinuity_choice[1][3] = 12;
    p.discontinuity_count[2][1] = 2;
    p.pz = 16.6;
    p.chimney.velocity = 5.4;
    // fuel and heat_input start at values other than the example's, so the later checks for 2 and
    // 1200 prove they are overwritten.
    p.fuel = 5;
    p.heat_input = 1;

    set_default_project(p);

    EXPECT_EQ(p.co2_given, 0);
    EXPECT_EQ(p.fuel, 2);
    EXPECT_EQ(p.fuel_index, 1);
    EXPECT_EQ(p.pipe.shape, 0);
    EXPECT_EQ(p.chimney.shape, 0);
    EXPECT_EQ(p.mass_flow_given, 0);
    EXPECT_EQ(p.chimney.code, 3);
    EXPECT_EQ(p.pipe.code, 4);
    EXPECT_EQ(p.heat_input, 1200);
    EXPECT_EQ(p.excess_air, 20);
    EXPECT_EQ(p.assumed_gas_temperature, 210);
    EXPECT_EQ(p.altitude, 200);
    EXPECT_EQ(p.combustion_air_pressure, 10);
    EXPECT_EQ(p.generator_pressure, 10);
    EXPECT_EQ(p.pipe.effective_height, 1);
    EXPECT_EQ(p.chimney.effective_height, 16);
    EXPECT_EQ(p.pipe.length, 3.4);
    EXPECT_EQ(p.chimney.length, 16);
    EXPECT_EQ(p.pipe.surrounding_temperature, 15);
    EXPECT_EQ(p.chimney.surrounding_temperature, 15);
    EXPECT_EQ(p.outdoor_temperature, 15);
    EXPECT_EQ(p.safety_factor_se, 1);
    EXPECT_EQ(p.safety_factor_sh, 1);
    EXPECT_EQ(p.pipe.outdoor_share, 0);
    EXPECT_EQ(p.chimney.outdoor_share, 100);
    EXPECT_EQ(p.generator_outlet_area, 0.196);
    EXPECT_EQ(p.project_locality, "Agrigento");
    EXPECT_EQ(p.reduction_settlement_1c, 0);
    EXPECT_EQ(p.reduction_isolated_2c, 1);
    EXPECT_EQ(p.reduction_height_1c, 0);
    EXPECT_EQ(p.reduction_height_2c, 1);

    // Everything set before the call is unchanged, so the example touches neither these computed
    // results nor the discontinuity choices and counts.
    EXPECT_EQ(p.co2, 11.5);
    EXPECT_EQ(p.mass_flow_kgh, 900);
    EXPECT_EQ(p.pipe.zeta_sum, 1.25);
    EXPECT_EQ(p.chimney.zeta_sum, 2.5);
    EXPECT_EQ(p.cap_zeta, 0.3);
    EXPECT_EQ(p.cap_pressure_loss, 7);
    EXPECT_EQ(p.discontinuity_choice[1][3], 12);
    EXPECT_EQ(p.discontinuity_count[2][1], 2);
    EXPECT_EQ(p.pz, 16.6);
    EXPECT_EQ(p.chimney.velocity, 5.4);
}

TEST(project, locality_is_cut_to_30_characters)
{
    project_variables p;
    // The 36-character name keeps only its first 30 characters, which ends it in the middle of a
    // word with no marker added.
    set_project_locality(p, "San Giovanni in Persiceto e dintorni");
    EXPECT_EQ(p.project_locality, "San Giovanni in Persiceto e di");
}

TEST(project, clearing_discontinuities_empties_both_rows)
{
    project_variables p;
    p.discontinuity_choice[1][1] = 4;
    p.discontinuity_choice[2][10] = 9;
    p.discontinuity_count[2][5] = 3;
    clear_discontinuities(p);
    // Rows 1 and 2, and slots 1 through DISCONTINUITY_SLOTS inclusive, match the indexing from 1
    // used by the other tests.
    for (int row = 1; row <= 2; ++row)
        for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
            EXPECT_EQ(p.discontinuity_choice[row][slot], 0);
            EXPECT_EQ(p.discontinuity_count[row][slot], 0);
        }
}
