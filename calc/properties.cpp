/*
 * Turns an altitude into outdoor pressure, either from a five-point table or from a quadratic, and
 * turns pressure and Celsius temperature into air and flue-gas densities by the ideal-gas law. It
 * also gives flue-gas viscosity and conductivity as straight lines in temperature, and supplies
 * the power function the heat-transfer code uses. The functions share only the constants here and
 * keep no state.
 */
#include "calc/properties.h"

#include "calc/fuels.h"
#include "calc/interpolation.h"
#include "method_base/calculation_error.h"
#include "platform/text.h"

#include <cmath>

namespace {

constexpr double KELVIN_OFFSET = 273;
constexpr double AIR_GAS_CONSTANT = 287; // J/(kg K)

constexpr double pressure_altitudes[5] = {0, 200, 400, 600, 800};              // m
constexpr double outdoor_pressures[5] = {97000, 94500, 92000, 90000, 88000}; // Pa

} // namespace

double outdoor_air_pressure(double altitude)
{
    if (altitude <= pressure_altitudes[0])
        return outdoor_pressures[0];
    if (altitude >= pressure_altitudes[4])
        return outdoor_pressures[4];
    // Altitudes outside the table have already returned above, so i stops at 3 at most. For
    // example, 300 m walks to i = 1 and interpolates between (200, 94500) and (400, 92000).
    int i = 0;
    while (altitude > pressure_altitudes[i + 1])
        ++i;
    return interpolate(altitude, pressure_altitudes[i], pressure_altitudes[i + 1], outdoor_pressures[i],
                       outdoor_pressures[i + 1]);
}

double atmospheric_pressure_at_altitude(double altitude)
{
    return 97025 - 11.563 * altitude + 0.000409 * altitude * altitude;
}

double air_density(double pressure, double temperature)
{
    return pressure / (AIR_GAS_CONSTANT * (temperature + KELVIN_OFFSET));
}

double flue_gas_density(std::uint8_t fuel_index, double pressure, double temperature)
{
    return pressure / (flue_gas_constant(fuel_index) * (temperature + KELVIN_OFFSET));
}

double kinematic_viscosity(double temperature)
{
    if (temperature < 0)
        throw calculation_error(fixed_text(temperature, 7, 1), "Temperatura dei fumi sotto zero");
    return (0.1175 * temperature + 11) / 1000000;
}

double flue_gas_conductivity(double temperature)
{
    return 0.000085 * temperature + 0.023;
}

double power(double base, double exponent)
{
    if (exponent == 0)
        return 1;
    if (base == 0)
        return 0;
    return std::exp(exponent * std::log(base));
}
