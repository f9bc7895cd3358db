/*
 * Checks the fuel table and the combustion formulas built on it against hand-computed values. It
 * covers per-fuel names and flue gas constants, the CO2 and excess air conversions, mass flow, and
 * the lookups for specific heat, dew point, supply pressure and minimum velocity. Every test picks
 * a fuel by its index into fuel_table, so the table's order is part of what is checked.
 */
#include "calc/fuels.h"

#include <gtest/gtest.h>

namespace {

struct fuel_case {
    int fuel_index;
    double x;
    double expected;
};

// Tolerance for expected values that are recomputed here with the same arithmetic, so only
// rounding differences pass.
constexpr double EPS = 1e-9;

} // namespace

TEST(fuels, table_order_names_and_gas_constants)
{
    const char* names[] = {"Carbone", "gasolio", "Gpl", "Gas naturale", "Legna"};
    const double gas_constants[] = {280, 290, 300, 300, 280};
    // Fuel indices run from 0 to FUEL_COUNT - 1 in table order, and every other test relies on
    // this same order.
    for (std::uint8_t f = 0; f < FUEL_COUNT; ++f) {
        EXPECT_EQ(fuel_table[f].name, names[f]);
        EXPECT_EQ(flue_gas_constant(f), gas_constants[f]);
    }
}

TEST(fuels, every_excess_air_coefficient_keeps_the_common_ratio_to_co2_max)
{
    for (const fuel_data& f : fuel_table) {
        // For every fuel the excess air coefficient divided by CO2max must lie between 90 and
        // 100.3.
        EXPECT_GE(f.excess_air_coefficient / f.co2_max, 90) << f.name;
        EXPECT_LE(f.excess_air_coefficient / f.co2_max, 100.3) << f.name;
    }
    EXPECT_EQ(fuel_table[2].excess_air_coefficient, 1260);
}

TEST(fuels, co2_and_excess_air)
{
    EXPECT_NEAR(co2_from_excess_air(0, 0), 20.6, EPS);
    // At 0 % excess air CO2 equals the fuel's maximum, 20.6 for fuel 0. Excess air then adds
    // e/2066 to the reciprocal, so 100 % gives 1/(1/20.6 + 100/2066).
    EXPECT_NEAR(co2_from_excess_air(0, 100), 1 / (1 / 20.6 + 100.0 / 2066), EPS);
    EXPECT_NEAR(excess_air_from_co2(0, 10), 2066 * (1 / 10.0 - 1 / 20.6), EPS);
    EXPECT_NEAR(excess_air_from_co2(1, 20), 1515 * (1 / 20.0 - 1 / 15.3), EPS); // above CO2max: negative
    EXPECT_LT(excess_air_from_co2(1, 20), 0);
    // The two conversions must undo each other for every fuel at 0, 20 and 150 % excess air.
    for (std::uint8_t f = 0; f < FUEL_COUNT; ++f)
        for (double e : {0.0, 20.0, 150.0})
            EXPECT_NEAR(excess_air_from_co2(f, co2_from_excess_air(f, e)), e, 1e-9) << int(f) << " " << e;
}

TEST(fuels, mass_flow)
{
    // The expected value is (slope times excess air as a fraction, plus the constant term) times
    // the second argument.
    EXPECT_NEAR(flue_gas_mass_flow(3, 100, 0.2), (0.436801 * 0.2 + 0.381771) * 100, EPS);
    // With zero excess air only the fuel's constant term remains, scaled by the second argument.
    EXPECT_NEAR(flue_gas_mass_flow(4, 10, 0), 3.45722, EPS);
    // From CO2 through the excess air of the same fuel: gasolio at 10 % CO2.
    const double e = 1515 * (1 / 10.0 - 1 / 15.3) / 100;
    // The excess air computed from CO2 enters the formula as a fraction, hence the division by 100
    // above.
    EXPECT_NEAR(flue_gas_mass_flow_from_co2(1, 500, 10), (0.570771 * e + 0.377866) * 500, EPS);
}

TEST(fuels, specific_heat_clamps_and_segments)
{
    struct {
        int fuel_index;
        double temperature, co2, expected;
    } const cases[] = {
        {0, 400, 12, 1078}, // the top corner of the table is reached exactly
        {0, 500, 20, 1078},
        {3, 50, 2, 1060},
        {3, 250, 6, 1090},
        {1, 150, 10, 1048.25},
        {3, 400, 10, 1140},
        {1, 200, 12, 1060}, // the top CO2 row, 200 C opens the middle segment
        {2, 300, 8, 1110},  // 8 % opens the upper CO2 segment, 300 C the last one
    };
    // Inputs past the table edges are clamped, so 500 C and 20 % give the same corner value as 400
    // C and 12 %. Inside the table, each case checks the segment that its temperature and CO2 fall
    // into.
    for (const auto& c : cases)
        EXPECT_NEAR(flue_gas_specific_heat(static_cast<std::uint8_t>(c.fuel_index), c.temperature, c.co2),
                    c.expected, 1e-9)
            << "fuel " << c.fuel_index << " t " << c.temperature << " co2 " << c.co2;
}

TEST(fuels, dew_point_table)
{
    const fuel_case cases[] = {
        {3, 10, 54}, {3, 12, 54}, {3, 3, 39}, {1, 10, 42}, {0, 6, 12}, {4, 11, 21.5}, {2, 8, 51}, {0, 20, 26},
    };
    // For fuel 3 the result does not change between 10 and 12 % CO2, while 3 % gives a lower dew
    // point.
    for (const auto& c : cases)
        EXPECT_NEAR(dew_point(static_cast<std::uint8_t>(c.fuel_index), c.x), c.expected, EPS)
            << "fuel " << c.fuel_index << " co2 " << c.x;
}

TEST(fuels, generator_supply_pressure_extends_its_end_segments)
{
    const fuel_case cases[] = {
        {3, 12, 2.8 * 100 / 22},
        {3, 6, (2.8 - 6 * 3.2 / 108) * 100 / 22},
        {0, 3000, 17.0 * 100 / 22},
        {1, 360, 9.25 * 100 / 22},
        {1, 3000, (16 + 600 * 2.0 / 1200) * 100 / 22}, // gasolio keeps rising above 2400 kW
        {2, 1200, 14.0 * 100 / 22},                    // a breakpoint closes its segment
        {4, 600, 14.0 * 100 / 22},
    };
    // Every expected pressure is scaled by 100/22. Below the first breakpoint the end segment
    // keeps its slope: fuel 3 at 6 kW falls 6 x 3.2/108 under the 2.8 it has at 12 kW.
    for (const auto& c : cases)
        EXPECT_NEAR(generator_supply_pressure(static_cast<std::uint8_t>(c.fuel_index), c.x), c.expected, EPS)
            << "fuel " << c.fuel_index << " kW " << c.x;
}

TEST(fuels, minimum_velocity_clamps_height_not_mass_flow)
{
    // Height is clamped (200 behaves like 100), but mass flow is not, so 19.99 at height 10 still
    // follows the line to 2.0.
    EXPECT_NEAR(minimum_velocity(5, 0.01), 1.0, EPS);
    EXPECT_NEAR(minimum_velocity(20, 0.01), 1 + 2.0 / 15, EPS);
    EXPECT_NEAR(minimum_velocity(20, 10), 1.7, EPS);
    EXPECT_NEAR(minimum_velocity(75, 5.005), 2.0, EPS);
    EXPECT_NEAR(minimum_velocity(200, 10), 2.8, EPS);
    EXPECT_NEAR(minimum_velocity(200, 0.5), minimum_velocity(100, 0.5), EPS);
    EXPECT_NEAR(minimum_velocity(10, 19.99), 2.0, EPS); // the line goes on beyond 10 kg/s
}
