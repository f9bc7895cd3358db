// Table B.1, the air and dew-point formulas, Colebrook and the wall
// resistance against values worked by hand.
#include "en13384/fuels.h"
#include "en13384/verification.h"
#include "en13384/wall.h"

#include <gtest/gtest.h>

using namespace en13384;

TEST(en13384_fuels, every_tabled_fuel_is_found_by_its_file_name_with_its_source)
{
    // Wood and pellets are published rows; every gas and oil row is derived.
    const std::pair<const char*, fuel_source> expected[] = {
        {"wood", fuel_source::published},         {"pellets", fuel_source::published},
        {"natural_gas", fuel_source::derived},    {"natural_gas_methane", fuel_source::derived},
        {"natural_gas_l", fuel_source::derived},  {"propane", fuel_source::derived},
        {"butane", fuel_source::derived},         {"fuel_oil", fuel_source::derived},
    };
    // The size check makes sure no tabled fuel is left out of this list.
    ASSERT_EQ(tabled_fuels().size(), std::size(expected));
    for (const auto& [key, source] : expected) {
        const fuel_choice* fuel = find_fuel(key);
        ASSERT_NE(fuel, nullptr) << key;
        EXPECT_EQ(fuel->source, source) << key;
    }
    // An unknown key returns a null pointer rather than throwing.
    EXPECT_EQ(find_fuel("coal"), nullptr);
}

TEST(en13384_fuels, methane_at_nine_percent_co2_gives_the_hand_worked_flows_and_water)
{
    const fuel_row& methane = find_fuel("natural_gas_methane")->row;
    EXPECT_NEAR(flue_gas_mass_flow_per_kw(methane, 9), 0.4600, 5e-5);
    // The expected air flow is the formula's own terms: 3.633/9 + 0.0363 ≈ 0.43997. That is why
    // the tolerance can be 1e-12.
    EXPECT_NEAR(combustion_air_mass_flow_per_kw(methane, 9), 3.633 / 9 + 0.0363, 1e-12);
    EXPECT_NEAR(water_vapour_percent(methane, 9), 16.3542, 1e-4);
    // Wood at t = 100 °C, σCO2 = 10 %: [1011 + 5 + 3 + (15.4 + 1.6 - 0.11)·10] / 1.111.
    EXPECT_NEAR(flue_gas_specific_heat(find_fuel("wood")->row, 10, 100), 1187.9 / 1.111, 1e-9);
}

TEST(en13384_fuels, dew_point_and_air_pressure_at_worked_points)
{
    struct dew_case {
        double water_percent, air_pressure, dew_c;
    } dew_cases[] = {{1, 100000, 6.9752}, {10, 100000, 45.8414}, {12, 100000, 49.4555}};
    for (const dew_case& c : dew_cases)
        EXPECT_NEAR(dew_point_c(c.water_percent, c.air_pressure), c.dew_c, 1e-4) << c.water_percent;

    struct air_case {
        double altitude, t_c, p_pa;
    } air_cases[] = {{0, 15, 97000}, {0, -15, 97000}, {1000, 15, 86185.33}, {500, -15, 90807.03}};
    for (const air_case& c : air_cases)
        EXPECT_NEAR(air_pressure_pa(c.altitude, c.t_c), c.p_pa, 0.01) << c.altitude << " m " << c.t_c << " °C";
}

TEST(en13384_friction, colebrook_matches_values_iterated_by_hand)
{
    struct friction_case {
        double reynolds, roughness, diameter, psi;
    } cases[] = {{1e5, 0, 1, 0.0179898}, {1e6, 0.001, 1, 0.0199312}, {2300, 0.001, 0.1, 0.0549188},
                 {5e4, 0.003, 0.15, 0.0493602}};
    for (const friction_case& c : cases)
        EXPECT_NEAR(friction_factor(c.reynolds, c.roughness, c.diameter), c.psi, 1e-6) << c.reynolds;
}

TEST(en13384_wall, resistance_of_layered_walls_as_worked_by_hand)
{
    segment insulated;
    insulated.size_m = 0.1;
    insulated.wall = {conducting_layer{.thickness_m = 0.0004, .conductivity_w_mk = 50},
                      conducting_layer{.thickness_m = 0.025, .conductivity_w_mk = 0.035},
                      conducting_layer{.thickness_m = 0.0004, .conductivity_w_mk = 50}};
    // Liner Ø100 of 2.4 mm steel in a 20 × 20 cm flue: a 4.76 cm gap, then a block of R 0.12.
    segment lined;
    lined.size_m = 0.1;
    lined.wall = {conducting_layer{.thickness_m = 0.0024, .conductivity_w_mk = 50}, air_gap_layer{.width_m = 0.0476},
                  resistance_layer{.thickness_m = 0.115, .resistance_m2k_w = 0.12}};
    segment bare;
    bare.size_m = std::array{0.2, 0.3};
    segment square_block;
    square_block.size_m = std::array{0.2, 0.2};
    square_block.wall = {conducting_layer{.thickness_m = 0.05, .conductivity_w_mk = 1}};

    struct wall_case {
        const char* name;
        // The cases hold segments by reference. This works because the segments above live for the
        // whole test.
        const segment& s;
        double gap_c, resistance;
    } cases[] = {
        {"insulated steel", insulated, 100, 0.5755},
        {"liner in a block flue", lined, 20, 0.1622},
        {"no wall", bare, 100, 0},
        // y·D/(2λ)·ln((D + 2d)/D) = 1.1·0.2/2·ln(1.5)
        {"square block", square_block, 100, 0.0446},
    };
    // The second argument is the temperature used for air-gap layers. A wall without layers, like
    // "bare", gives 0.
    for (const wall_case& c : cases)
        EXPECT_NEAR(wall_resistance(c.s, c.gap_c), c.resistance, 5e-5) << c.name;
}

TEST(en13384_wall, table_b6_bilinear_with_clamped_temperature_and_width)
{
    struct gap_case {
        double width_m, t_c, resistance;
    } cases[] = {
        {0.01, 40, 0.123},   {0.05, 200, 0.054},  {0.03, 150, 0.075},
        {0.015, 40, 0.135},  // between 1 and 2 cm
        {0.02, 125, 0.088},  // between 100 and 150 °C
        {0.015, 70, (0.135 + 0.094) / 2},
        {0, 100, 0},         {0.005, 40, 0.0615}, // 0 cm has no resistance
        {0.09, 40, 0.150},   {0.02, 0, 0.147},    {0.02, 500, 0.055}, // clamped
    };
    for (const gap_case& c : cases)
        EXPECT_NEAR(air_gap_resistance(c.width_m, c.t_c), c.resistance, 1e-9) << c.width_m << " m " << c.t_c << " °C";
}

TEST(en13384_wall, a_conducting_layer_on_a_flat_section_has_no_shape_factor)
{
    segment flat;
    flat.size_m = std::array{0.1, 0.2};
    flat.wall = {conducting_layer{.thickness_m = 0.01, .conductivity_w_mk = 1}};
    // A rectangular section has no shape factor for a conducting layer, so wall_resistance throws.
    EXPECT_THROW(wall_resistance(flat, 100), std::runtime_error);
    flat.wall = {resistance_layer{.thickness_m = 0.01, .resistance_m2k_w = 0.2}};
    // D_h = 4·0.02/0.6; the layer's inner diameter is D_h itself.
    EXPECT_NEAR(wall_resistance(flat, 100), 0.2, 1e-12);
    // Here D_h = 4·0.1·0.2 / (2·(0.1 + 0.2)) = 0.08/0.6 = 0.1333.
    EXPECT_NEAR(section_of(flat).hydraulic_diameter_m, 0.4 / 3, 1e-12);
}
