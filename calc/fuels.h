// The five fuels and the combustion properties that depend on them: CO2 and
// excess air, flue-gas mass flow, specific heat, dew point, generator supply
// pressure, and the minimum flue-gas velocity. Pure functions of their
// arguments and of constant tables; out-of-range arguments get only the
// clamping or segment extension each function states.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int FUEL_COUNT = 5;

struct fuel_data {
    std::string_view name;         // shown to the user as written
    double gas_constant;           // R, J/(kg K)
    double co2_max;                // %, CO2 of stoichiometric combustion
    double excess_air_coefficient; // A in excess air = A (1 / CO2 - 1 / CO2max)
    double mass_flow_base;         // c, g/(s kW)
    double mass_flow_slope;        // d, g/(s kW) per unit of excess-air fraction
};

// Indexed by fuel_index (fuel - 1).
inline constexpr std::array<fuel_data, FUEL_COUNT> fuel_table = {{
    {"Carbone", 280, 20.6, 2066, 0.303986, 0.525876},
    {"gasolio", 290, 15.3, 1515, 0.377866, 0.570771},
    // Propane: 21.81 m3 dry flue gas per 23.81 m3 air, A / CO2max = 100 x 21.81 / 23.81 = 91.6.
    {"Gpl", 300, 13.75, 1260, 0.320304, 0.644253},
    {"Gas naturale", 300, 11.73, 1056, 0.381771, 0.436801},
    {"Legna", 280, 20.6, 2066, 0.345722, 0.75834},
}};

// Gas constant R of the flue gas, J/(kg K).
double flue_gas_constant(std::uint8_t fuel_index);

// CO2 % of the flue gas for an excess air in %.
double co2_from_excess_air(std::uint8_t fuel_index, double excess_air);

// Excess air % for a CO2 in %; negative above CO2max.
double excess_air_from_co2(std::uint8_t fuel_index, double co2);

// Flue-gas mass flow in g/s for a heat input in kW and an excess-air fraction (% / 100).
double flue_gas_mass_flow(std::uint8_t fuel_index, double heat_input, double excess_air_fraction);

// Flue-gas mass flow in g/s for a heat input in kW and a CO2 in %.
double flue_gas_mass_flow_from_co2(std::uint8_t fuel_index, double heat_input, double co2);

// Specific heat in J/(kg K) at a flue-gas temperature in C and a CO2 in %;
// both clamped to the table (100..400 C, 4..C3 %).
double flue_gas_specific_heat(std::uint8_t fuel_index, double temperature, double co2);

// Water dew point of the flue gas in C for a CO2 in %; constant outside the table.
double dew_point(std::uint8_t fuel_index, double co2);

// Supply pressure PW in Pa the generator needs for a heat input in kW; the end
// segments of the table extend beyond 12 and 2400 kW.
double generator_supply_pressure(std::uint8_t fuel_index, double heat_input);

// Minimum allowed flue-gas velocity in m/s for an effective height in m
// (clamped to 10..100) and a mass flow in kg/s (the line extends beyond 0.01..10).
double minimum_velocity(double height, double mass_flow);
