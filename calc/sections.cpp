/*
 * Computes one flue section's physics from the flue-gas properties. The Reynolds number feeds the
 * friction factor, and the ratio of rough to smooth friction factors feeds the Nusselt number,
 * which with the gas conductivity gives the inner coefficient. The inner and outer coefficients
 * then give the transmittance, and the transmittance gives the cooling factor. section_losses
 * separately turns the friction factor and the gas density into friction and local losses.
 * Functions taking mm or micrometres convert them to metres themselves.
 */
#include "calc/sections.h"

#include "calc/properties.h"

namespace {

constexpr double CAP_PRESSURE = 94500;      // Pa
constexpr double ALPHA_OUTDOORS = 23;       // W/(m2 K)
constexpr double ALPHA_INDOORS = 8;         // W/(m2 K)
constexpr double SMOOTH_SWITCH_RE = 100000; // Blasius up to here

double reynolds_number(double velocity, double diameter_m, double viscosity)
{
    return velocity * diameter_m / viscosity;
}

} // namespace

double friction_factor(double relative_roughness, double reynolds)
{
    if (relative_roughness == 0) {
        if (reynolds <= SMOOTH_SWITCH_RE)
            return 0.316 / power(reynolds, 0.25);
        return 0.0032 + 0.221 / power(reynolds, 0.237);
    }
    // Rough case: r 0.001 and Re 100000 give 0.0055 (1 + 30^0.3333), about 0.0226.
    return 0.0055 * (1 + power(20000 * relative_roughness + 1000000 / reynolds, 0.3333));
}

double nusselt_number(double velocity, double diameter_m, double temperature, double roughness_m)
{
    const double re = reynolds_number(velocity, diameter_m, kinematic_viscosity(temperature));
    const double lambda = friction_factor(roughness_m / diameter_m, re);
    const double lambda_smooth = friction_factor(0, re);
    // The smooth factor is the divisor below, so a non-positive one returns 0 instead of dividing.
    if (lambda_smooth <= 0 || lambda < 0)
        return 0;
    return 0.0354 * power(lambda / lambda_smooth, 0.67) * (power(re, 0.75) - 180);
}

double inner_heat_transfer_coefficient(double velocity, double diameter_mm, double temperature, double roughness_um)
{
    const double diameter = diameter_mm / 1000;
    return nusselt_number(velocity, diameter, temperature, roughness_um / 1000000) *
           flue_gas_conductivity(temperature) / diameter;
}

double outer_heat_transfer_coefficient(double outdoor_share)
{
    // For example, 50% outdoors gives 11.5 + 4 = 15.5.
    return ALPHA_OUTDOORS * outdoor_share / 100 + ALPHA_INDOORS * (100 - outdoor_share) / 100;
}

double wall_transmittance(double alpha_inner, double alpha_outer, double inner_diameter, double outer_diameter,
                          double thermal_resistance, double safety_factor_sh)
{
    return 1 / (1 / alpha_inner + safety_factor_sh * thermal_resistance +
                safety_factor_sh * inner_diameter / (outer_diameter * alpha_outer));
}

double cooling_factor(double perimeter_mm, double transmittance, double length, double mass_flow,
                      double specific_heat)
{
    if (mass_flow == 0 || specific_heat == 0)
        return 0;
    // Only the perimeter needs converting, from mm to m; the other factors arrive in SI units.
    return perimeter_mm / 1000 * transmittance * length / (mass_flow * specific_heat);
}

section_loss_values section_losses(std::uint8_t fuel_index, double velocity, double diameter_mm, double length,
                                   double roughness_um, double temperature, double zeta_sum, double air_pressure)
{
    const double density = flue_gas_density(fuel_index, air_pressure, temperature);
    const double viscosity = kinematic_viscosity(temperature);
    const double diameter = diameter_mm / 1000;
    const double relative_roughness = roughness_um / 1000000 / diameter;
    const double lambda = friction_factor(relative_roughness, reynolds_number(velocity, diameter, viscosity));
    // Both losses scale the same dynamic pressure. Density 0.8 and 5 m/s give 10 Pa; lambda 0.03
    // over 10 m of a 0.2 m diameter gives 15 Pa of friction loss, and a zeta sum of 1.5 gives
    // another 15 Pa.
    const double dynamic_pressure = density * velocity * velocity / 2;
    return {lambda * (length / diameter) * dynamic_pressure, zeta_sum * dynamic_pressure, viscosity, lambda};
}

double cap_loss(std::uint8_t fuel_index, double velocity, double temperature, double zeta)
{
    return zeta * flue_gas_density(fuel_index, CAP_PRESSURE, temperature) * velocity * velocity / 2;
}

double limit_slenderness(double roughness_um)
{
    const double roughness = roughness_um / 1000000;
    if (roughness <= 0.001)
        return 200;
    // For example, 2000 micrometres is 0.002 m, which is 0.001 past the knee, so the limit is 200
    // - 12.5 = 187.5.
    return 200 - (roughness - 0.001) * 12500;
}
