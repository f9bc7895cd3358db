// Heat transfer and pressure loss of one flue section (flue pipe or chimney)
// at one flue-gas temperature: friction factor, Nusselt number, inner and
// outer heat transfer coefficients, wall transmittance, cooling factor,
// friction and local losses, cap loss and the limiting slenderness.
// Units on the interface follow the archive: diameters and perimeters mm,
// roughness micrometres, lengths m, temperatures C, velocities m/s, mass flow
// kg/s, specific heat J/(kg K), pressures Pa. No function validates its
// arguments: a zero denominator gives an infinite or NaN result, which the
// calculation driver checks.
#pragma once

#include <cstdint>

// Friction coefficient lambda for a relative roughness (roughness / diameter,
// both m) and a Reynolds number. Smooth wall (exactly 0): Blasius up to
// Re 100000, then 0.0032 + 0.221 / Re^0.237; otherwise
// 0.0055 (1 + (20000 r + 10^6 / Re)^0.3333). No laminar branch.
double friction_factor(double relative_roughness, double reynolds);

// Nusselt number at a velocity, a diameter in m, a temperature and an
// absolute roughness in m; 0 when the friction factors make no sense.
double nusselt_number(double velocity, double diameter_m, double temperature, double roughness_m);

// Inner heat transfer coefficient in W/(m2 K); diameter mm, roughness micrometres.
double inner_heat_transfer_coefficient(double velocity, double diameter_mm, double temperature, double roughness_um);

// Outer heat transfer coefficient in W/(m2 K) for the % of the length that runs
// outdoors: 23 outdoors, 8 indoors, weighted (not clamped).
double outer_heat_transfer_coefficient(double outdoor_share);

// Overall wall transmittance in W/(m2 K) referred to the inner surface; the
// safety factor SH multiplies the wall resistance and the outer term.
double wall_transmittance(double alpha_inner, double alpha_outer, double inner_diameter, double outer_diameter,
                          double thermal_resistance, double safety_factor_sh);

// Cooling factor K = P k L / (m cp), perimeter in mm; 0 for a zero mass flow or specific heat.
double cooling_factor(double perimeter_mm, double transmittance, double length, double mass_flow,
                      double specific_heat);

struct section_loss_values {
    double friction_loss;        // Pa
    double local_loss;           // Pa
    double viscosity;            // m2/s
    double friction_coefficient; // lambda
};

// Friction and local losses of a section, with the flue-gas density of the
// fuel at the outdoor air pressure (Pa) and the section temperature.
section_loss_values section_losses(std::uint8_t fuel_index, double velocity, double diameter_mm, double length,
                                   double roughness_um, double temperature, double zeta_sum, double air_pressure);

// Pressure loss of the cap in Pa, with the density taken at a fixed 94500 Pa.
double cap_loss(std::uint8_t fuel_index, double velocity, double temperature, double zeta);

// Limiting slenderness for an absolute roughness in micrometres: 200 up to
// 1 mm, then 12.5 less per mm (not bounded below).
double limit_slenderness(double roughness_um);
