/*
 * Keeps the tabled fuel rows and turns a row's coefficients and a σCO2 in percent (10, not 0.1)
 * into flue-gas figures. tabled_fuels builds its list once, and find_fuel searches it and hands
 * out pointers into it that stay valid for the rest of the program. The formulas keep no state.
 * flue_gas_constant calls water_vapour_percent, while dew_point_c and air_pressure_pa take plain
 * figures rather than a row.
 */
#include "en13384/fuels.h"

#include <cmath>

namespace en13384 {

// A function-local static, built on the first call only; later calls return the same vector, so
// addresses into it never move.
const std::vector<fuel_choice>& tabled_fuels()
{
    // Derived rows: complete combustion per kW of heat input, dry air carrying
    // 1.1 % vol of water, c_p from the NASA Glenn polynomials, fitted over
    // σCO2 2 %…σCO2max/1.05 and 0…400 °C; their ΔT_sp is not public, so 0.
    static const std::vector<fuel_choice> fuels = {
        // published, Table B.1: wood logs, 30 % moisture of the dry mass
        {.key = "wood",
         .row = {.name = "legna in ciocchi, umidità 30 %",
                 .f_m1_g_percent_kw_s = 6.89, .f_m2_g_kw_s = 0.076, .f_m3_g_kw_s = 0.001,
                 .f_w_percent = 90, .f_r1_per_percent = 0.0038, .f_r2_per_percent = -0.0041,
                 .f_c0 = 15.4, .f_c1 = 0.016, .f_c2 = -0.000011, .f_c3 = 0.0111, .dew_point_rise_k = 0},
         .source = fuel_source::published},
        // published, Table B.1: wood pellets
        {.key = "pellets",
         .row = {.name = "pellet di legno",
                 .f_m1_g_percent_kw_s = 6.66, .f_m2_g_kw_s = 0.060, .f_m3_g_kw_s = 0.002,
                 .f_w_percent = 127, .f_r1_per_percent = 0.0037, .f_r2_per_percent = -0.0041,
                 .f_c0 = 11.6, .f_c1 = 0.015, .f_c2 = -0.000012, .f_c3 = 0.0091, .dew_point_rise_k = 0},
         .source = fuel_source::published},
        // derived from CH4 96.5, C2H6 2.0, C3H8 0.4, C4H10 0.1, N2 0.8, CO2 0.2 % vol (LHV 48.94 MJ/kg)
        {.key = "natural_gas",
         .row = {.name = "gas naturale H, rete tipica",
                 .f_m1_g_percent_kw_s = 3.665, .f_m2_g_kw_s = 0.0561, .f_m3_g_kw_s = 0.0357,
                 .f_w_percent = 50.9, .f_r1_per_percent = 0.00413, .f_r2_per_percent = -0.00356,
                 .f_c0 = 24.70, .f_c1 = 0.0152, .f_c2 = -6.2e-6, .f_c3 = 0.01531, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
        // derived from methane, EN 437 G20 (LHV 50.03 MJ/kg)
        {.key = "natural_gas_methane",
         .row = {.name = "gas naturale H, metano (G20)",
                 .f_m1_g_percent_kw_s = 3.633, .f_m2_g_kw_s = 0.0563, .f_m3_g_kw_s = 0.0363,
                 .f_w_percent = 50.0, .f_r1_per_percent = 0.00410, .f_r2_per_percent = -0.00349,
                 .f_c0 = 25.09, .f_c1 = 0.0152, .f_c2 = -6.1e-6, .f_c3 = 0.01550, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
        // derived from EN 437 G25 (LHV 38.95 MJ/kg)
        {.key = "natural_gas_l",
         .row = {.name = "gas naturale L (G25)",
                 .f_m1_g_percent_kw_s = 3.633, .f_m2_g_kw_s = 0.0561, .f_m3_g_kw_s = 0.0304,
                 .f_w_percent = 50.0, .f_r1_per_percent = 0.00410, .f_r2_per_percent = -0.00344,
                 .f_c0 = 25.07, .f_c1 = 0.0151, .f_c2 = -6.0e-6, .f_c3 = 0.01544, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
        // derived from propane, G31 (LHV 46.33 MJ/kg)
        {.key = "propane",
         .row = {.name = "GPL, propano (G31)",
                 .f_m1_g_percent_kw_s = 4.282, .f_m2_g_kw_s = 0.0501, .f_m3_g_kw_s = 0.0285,
                 .f_w_percent = 75.0, .f_r1_per_percent = 0.00451, .f_r2_per_percent = -0.00438,
                 .f_c0 = 17.46, .f_c1 = 0.0146, .f_c2 = -8.6e-6, .f_c3 = 0.01171, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
        // derived from butane, G30 (LHV 45.72 MJ/kg)
        {.key = "butane",
         .row = {.name = "GPL, butano (G30)",
                 .f_m1_g_percent_kw_s = 4.389, .f_m2_g_kw_s = 0.0493, .f_m3_g_kw_s = 0.0274,
                 .f_w_percent = 80.0, .f_r1_per_percent = 0.00454, .f_r2_per_percent = -0.00442,
                 .f_c0 = 16.51, .f_c1 = 0.0145, .f_c2 = -8.9e-6, .f_c3 = 0.01123, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
        // derived from C 86.0, H 13.6, S 0.1, O+N 0.3 % mass (LHV 42.70 MJ/kg)
        {.key = "fuel_oil",
         .row = {.name = "gasolio da riscaldamento",
                 .f_m1_g_percent_kw_s = 4.890, .f_m2_g_kw_s = 0.0464, .f_m3_g_kw_s = 0.0230,
                 .f_w_percent = 106.1, .f_r1_per_percent = 0.00459, .f_r2_per_percent = -0.00442,
                 .f_c0 = 12.99, .f_c1 = 0.0142, .f_c2 = -1.0e-5, .f_c3 = 0.00949, .dew_point_rise_k = 0},
         .source = fuel_source::derived},
    };
    return fuels;
}

const fuel_choice* find_fuel(std::string_view key)
{
    // Linear search by exact key over the eight rows; the address returned points into the static
    // vector.
    for (const fuel_choice& fuel : tabled_fuels())
        if (fuel.key == key)
            return &fuel;
    return nullptr;
}

double flue_gas_mass_flow_per_kw(const fuel_row& fuel, double co2_percent)
{
    // Example, natural_gas at σCO2 10: 3.665 / 10 + 0.0561 = 0.4226 g/(kW·s). A σCO2 of 0 makes
    // the quotient infinite.
    return fuel.f_m1_g_percent_kw_s / co2_percent + fuel.f_m2_g_kw_s;
}

double combustion_air_mass_flow_per_kw(const fuel_row& fuel, double co2_percent)
{
    // Same shape as the flue-gas flow with f_m3 in place of f_m2: natural_gas at σCO2 10 gives
    // 0.3665 + 0.0357 = 0.4022 g/(kW·s).
    return fuel.f_m1_g_percent_kw_s / co2_percent + fuel.f_m3_g_kw_s;
}

double water_vapour_percent(const fuel_row& fuel, double co2_percent)
{
    // Example, natural_gas at σCO2 10: 100 / (1 + 5.09) + 1.1 = 100 / 6.09 + 1.1 ≈ 17.52 %; for
    // positive inputs the result always exceeds 1.1.
    return 100 / (1 + fuel.f_w_percent / co2_percent) + 1.1;
}

double flue_gas_constant(const fuel_row& fuel, double co2_percent)
{
    const double water = water_vapour_percent(fuel, co2_percent);
    // The water share enters twice: once directly, and once as the dry fraction (1 − σH2O/100)
    // that scales σCO2.
    return AIR_GAS_CONSTANT *
           (0.996 + fuel.f_r1_per_percent * water + fuel.f_r2_per_percent * (1 - water / 100) * co2_percent);
}

double flue_gas_specific_heat(const fuel_row& fuel, double co2_percent, double t_c)
{
    const double air = 1011 + 0.05 * t_c + 0.0003 * t_c * t_c;
    const double gas = (fuel.f_c0 + fuel.f_c1 * t_c + fuel.f_c2 * t_c * t_c) * co2_percent;
    // The air part is divided together with the fuel part by (1 + f_c3·σCO2), so at σCO2 0 only
    // the air quadratic remains, which is 1011 at 0 °C.
    return (air + gas) / (1 + fuel.f_c3 * co2_percent);
}

double dew_point_c(double water_vapour_percent, double air_pressure_pa)
{
    // std::log needs a positive partial pressure; a zero water share or a zero air pressure gives
    // a non-finite dew point.
    const double partial_pressure = water_vapour_percent / 100 * air_pressure_pa;
    return 4077.9 / (23.6448 - std::log(partial_pressure)) - 236.67;
}

double air_pressure_pa(double altitude_m, double air_temperature_c)
{
    // At altitude 0 this returns 97000 Pa exactly. Above that the exponent is negative, and colder
    // air, with a smaller T in kelvin, makes the pressure fall faster with height.
    return 97000 * std::exp(-GRAVITY * altitude_m / (AIR_GAS_CONSTANT * (air_temperature_c + KELVIN)));
}

} // namespace en13384
