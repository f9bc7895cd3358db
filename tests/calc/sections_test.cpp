/*
 * Checks the flue-section formulas against the same expressions written out with std::pow. These
 * are the friction factor, Nusselt number, heat transfer coefficients, wall transmittance, cooling
 * factor, pressure losses and limit slenderness. Results are compared with a relative tolerance
 * rather than exactly, because the code under test reaches its powers by a different route.
 */
#include "calc/sections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Relative closeness for values computed through e^(y ln x) against std::pow.
void expect_same_as_pow(double actual, double expected)
{
    // The tolerance scales with the expected value, so an expected 0 demands an exact 0.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12);
}

// Velocity times diameter over the viscosity that section_losses reports at 200 C gives a Reynolds
// number of about 28986.
constexpr double RE_5_02_200 = 5 * 0.2 / 34.5e-6; // 5 m/s, 0.2 m, 200 C

} // namespace

TEST(sections, friction_factor_branches)
{
    // At Re 10000 the smooth formula gives 0.316 / 10000^0.25 = 0.316 / 10 = 0.0316 exactly.
    expect_same_as_pow(friction_factor(0, 10000), 0.0316);
    expect_same_as_pow(friction_factor(0, 100000), 0.316 / std::pow(100000, 0.25));
    // Above Re 100000 a smooth wall switches to 0.0032 + 0.221 Re^-0.237.
    expect_same_as_pow(friction_factor(0, 100001), 0.0032 + 0.221 / std::pow(100001, 0.237));
    // The two smooth-wall formulas do not meet at the switch.
    EXPECT_GT(std::abs(friction_factor(0, 100000) - friction_factor(0, 100001)), 1e-4);
    // The first argument is relative roughness: 20000 x 0.001 + 10^6 / 10000 = 20 + 100 = 120.
    expect_same_as_pow(friction_factor(0.001, 10000), 0.0055 * (1 + std::pow(120, 0.3333)));
    // No laminar branch: the turbulent formula at Re 100.
    expect_same_as_pow(friction_factor(0, 100), 0.316 / std::pow(100, 0.25));
}

TEST(sections, nusselt_number_smooth_and_rough)
{
    const double smooth = 0.0354 * (std::pow(RE_5_02_200, 0.75) - 180);
    // The smooth Nusselt number is 0.0354 (Re^0.75 - 180).
    expect_same_as_pow(nusselt_number(5, 0.2, 200, 0), smooth);

    // A roughness of 0.001 m in a 0.2 m section is a relative roughness of 0.005.
    const double lambda = 0.0055 * (1 + std::pow(0.005 * 20000 + 1000000 / RE_5_02_200, 0.3333));
    const double lambda0 = 0.316 / std::pow(RE_5_02_200, 0.25);
    // A rough wall scales the smooth value by (lambda / lambda0)^0.67, where lambda0 is the smooth
    // friction factor at the same Re.
    const double rough = 0.0354 * std::pow(lambda / lambda0, 0.67) * (std::pow(RE_5_02_200, 0.75) - 180);
    expect_same_as_pow(nusselt_number(5, 0.2, 200, 0.001), rough);
    EXPECT_GT(rough, smooth);
    // Here the diameter is given as 200 and the roughness as 1000, matching the 0.2 and 0.001 of
    // the rough case. The Nusselt number times the conductivity 0.000085 T + 0.023, divided by the
    // diameter, gives the coefficient.
    expect_same_as_pow(inner_heat_transfer_coefficient(5, 200, 200, 1000), rough * (0.000085 * 200 + 0.023) / 0.2);

    // Below Re = 180^(4/3) the Nusselt number is negative and returned as it is.
    const double re_low = 0.01 * 0.2 / 11e-6;
    // At 0 C the viscosity is 11e-6, so Re is about 182 and Re^0.75 is about 50, well under 180.
    expect_same_as_pow(nusselt_number(0.01, 0.2, 0, 0), 0.0354 * (std::pow(re_low, 0.75) - 180));
    EXPECT_LT(nusselt_number(0.01, 0.2, 0, 0), 0);
}

TEST(sections, outer_coefficient_and_wall_transmittance)
{
    // The coefficient is linear, 8 + 0.15 v, so 50 gives 15.5 and 150 gives 30.5.
    EXPECT_DOUBLE_EQ(outer_heat_transfer_coefficient(0), 8);
    EXPECT_DOUBLE_EQ(outer_heat_transfer_coefficient(100), 23);
    EXPECT_DOUBLE_EQ(outer_heat_transfer_coefficient(50), 15.5);
    EXPECT_DOUBLE_EQ(outer_heat_transfer_coefficient(150), 30.5); // not clamped

    // With SH 1 the resistances add up: 1/20 = 0.05 inside, 0.5 for the wall, and (1/8) x
    // (200/250) = 0.1 outside, 0.65 in all.
    EXPECT_NEAR(wall_transmittance(20, 8, 200, 250, 0.5, 1), 1 / 0.65, 1e-12);
    // SH multiplies the wall and the outer terms, not the inner one.
    EXPECT_NEAR(wall_transmittance(20, 8, 200, 250, 0.5, 2), 1 / (0.05 + 1 + 0.2), 1e-12);
}

TEST(sections, cooling_factor)
{
    EXPECT_NEAR(cooling_factor(628, 2, 10, 0.1, 1100), 0.628 * 2 * 10 / (0.1 * 1100), 1e-12);
    // A zero in either of these two arguments returns 0 instead of dividing by zero.
    EXPECT_EQ(cooling_factor(628, 2, 10, 0, 1100), 0);
    EXPECT_EQ(cooling_factor(628, 2, 10, 0.1, 0), 0);
}

TEST(sections, section_losses_at_the_outdoor_pressure)
{
    // Density is p / (R T), with R 300 for fuel 2 and T = 200 + 273 K.
    const double rho = 94500 / (300.0 * 473);
    const double lambda = 0.0055 * (1 + std::pow(0.005 * 20000 + 1000000 / RE_5_02_200, 0.3333));
    const section_loss_values v = section_losses(2, 5, 200, 10, 1000, 200, 1.5, 94500);
    expect_same_as_pow(v.friction_coefficient, lambda);
    // The friction loss is lambda (L/d) rho v^2 / 2, with L/d = 10 / 0.2 = 50 and v^2 = 25.
    expect_same_as_pow(v.friction_loss, lambda * 50 * rho * 25 / 2);
    expect_same_as_pow(v.local_loss, 1.5 * rho * 25 / 2);
    expect_same_as_pow(v.viscosity, 34.5e-6);

    // The density follows the given pressure and the fuel's gas constant (Legna: 280).
    const section_loss_values w = section_losses(4, 5, 200, 10, 1000, 200, 1.5, 88000);
    expect_same_as_pow(w.local_loss, 1.5 * 88000 / (280.0 * 473) * 25 / 2);
}

TEST(sections, cap_loss_at_fixed_pressure)
{
    // cap_loss always uses 94500 Pa; fuel 3 takes R 300 and fuel 1 takes R 290, and 4 m/s gives
    // v^2 = 16.
    expect_same_as_pow(cap_loss(3, 4, 150, 0.5), 0.5 * 94500 / (300.0 * 423) * 16 / 2);
    expect_same_as_pow(cap_loss(1, 4, 150, 0.5), 0.5 * 94500 / (290.0 * 423) * 16 / 2);
}

TEST(sections, limit_slenderness)
{
    const struct {
        double roughness_um, expected;
    } cases[] = {{0, 200}, {1000, 200}, {1500, 200 - 6.25}, {2000, 200 - 12.5}, {20000, 200 - 237.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(limit_slenderness(c.roughness_um), c.expected, 1e-9) << c.roughness_um;
}
