// Outdoor air and flue-gas properties: outdoor pressure from the altitude
// (a table and a polynomial, each used where stated), air and flue-gas
// densities, kinematic viscosity and thermal conductivity of the flue gas,
// and the real power the heat-transfer formulas use. Kelvin = Celsius + 273.
#pragma once

#include <cstdint>

// Outdoor air pressure in Pa at an altitude in m, from the table (the calculation's).
double outdoor_air_pressure(double altitude);

// Atmospheric pressure in Pa at an altitude in m, from the polynomial (the
// outdoor design temperature form and its chart).
double atmospheric_pressure_at_altitude(double altitude);

// Density in kg/m3 of air at a pressure in Pa and a temperature in C.
double air_density(double pressure, double temperature);

// Density in kg/m3 of the flue gas of a fuel at a pressure in Pa and a temperature in C.
double flue_gas_density(std::uint8_t fuel_index, double pressure, double temperature);

// Kinematic viscosity in m2/s of the flue gas at a temperature in C. Below
// 0 C it throws calculation_error titled "Temperatura dei fumi sotto zero"
// whose text is the temperature as 7:1.
double kinematic_viscosity(double temperature);

// Thermal conductivity in W/(m K) of the flue gas at a temperature in C.
double flue_gas_conductivity(double temperature);

// base ^ exponent as e ^ (exponent ln base), with 0 ^ y = 0 and x ^ 0 = 1
// (so 0 ^ 0 = 1). A negative base with a non-zero exponent gives NaN.
double power(double base, double exponent);
