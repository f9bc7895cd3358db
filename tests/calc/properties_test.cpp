/*
 * Checks the gas and air property functions against fixed numbers. It covers the altitude pressure
 * table and the separate polynomial, and densities as pressure over gas constant times Kelvin. It
 * also covers viscosity and conductivity at two temperatures, the error raised below zero, and how
 * power treats zero and negative arguments.
 */
#include "calc/properties.h"

#include "method_base/calculation_error.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(properties, outdoor_air_pressure_table)
{
    // Altitudes at or below 0 give 97000 and altitudes from 800 up give 88000. 300 expects 93250,
    // halfway between 94500 and 92000, so values between table entries are interpolated linearly.
    const struct {
        double altitude, expected;
    } cases[] = {
        {0, 97000}, {-50, 97000}, {300, (94500 + 92000) / 2.0}, {200, 94500}, {700, 89000}, {800, 88000}, {1500, 88000},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(outdoor_air_pressure(c.altitude), c.expected, 1e-9) << c.altitude;
}

TEST(properties, atmospheric_pressure_polynomial_differs_from_the_table)
{
    EXPECT_NEAR(atmospheric_pressure_at_altitude(0), 97025, 1e-9);
    EXPECT_NE(atmospheric_pressure_at_altitude(0), outdoor_air_pressure(0));
    // The polynomial starts at 97025, not the table's 97000, and at 1000 m it gives 97025 - 11563
    // + 409 = 85871.
    EXPECT_NEAR(atmospheric_pressure_at_altitude(1000), 97025 - 11563 + 409, 1e-9);
}

TEST(properties, densities_use_kelvin_as_celsius_plus_273)
{
    EXPECT_NEAR(air_density(97000, 15), 97000 / (287.0 * 288), 1e-12);
    // The first argument picks the gas constant: 4 gives 280, 2 gives 300 and 1 gives 290. A gas
    // temperature of 200 C becomes 473 K.
    EXPECT_NEAR(flue_gas_density(4, 94500, 200), 94500 / (280.0 * 473), 1e-12);
    EXPECT_NEAR(flue_gas_density(2, 94500, 200), 94500 / (300.0 * 473), 1e-12);
    EXPECT_NEAR(flue_gas_density(1, 94500, 0), 94500 / (290.0 * 273), 1e-12);
}

TEST(properties, kinematic_viscosity_and_conductivity)
{
    EXPECT_NEAR(kinematic_viscosity(200), 34.5e-6, 1e-15);
    EXPECT_NEAR(kinematic_viscosity(0), 0.000011, 1e-15);
    EXPECT_NEAR(flue_gas_conductivity(400), 0.057, 1e-12);
    EXPECT_NEAR(flue_gas_conductivity(0), 0.023, 1e-12);
}

TEST(properties, kinematic_viscosity_below_zero_stops_with_a_title_and_the_temperature)
{
    // The message is the temperature right-aligned in 7 characters with one decimal, so -123.45
    // rounds to -123.5 and keeps one leading blank.
    const struct {
        double temperature;
        const char* text;
    } cases[] = {{-0.1, "   -0.1"}, {-5, "   -5.0"}, {-123.45, " -123.5"}};
    for (const auto& c : cases) {
        try {
            kinematic_viscosity(c.temperature);
            ADD_FAILURE() << "no error at " << c.temperature;
        } catch (const calculation_error& e) {
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_EQ(e.title(), "Temperatura dei fumi sotto zero");
        }
    }
}

TEST(properties, power_evaluation_order)
{
    EXPECT_EQ(power(0, 0), 1);
    EXPECT_EQ(power(0, 2), 0);
    // A zero base gives 0 even with a negative exponent, and a zero exponent gives 1 for the bases
    // 0, 5 and -5. A negative base with a fractional exponent yields NaN.
    EXPECT_EQ(power(0, -0.5), 0);
    EXPECT_EQ(power(5, 0), 1);
    EXPECT_EQ(power(-5, 0), 1);
    EXPECT_NEAR(power(16, 0.25), 2, 1e-14);
    EXPECT_NEAR(power(2, 10), 1024, 1e-10);
    EXPECT_TRUE(std::isnan(power(-16, 0.25)));
}
