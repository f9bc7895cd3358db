#include "en13384/fuels.h"

#include <cmath>

namespace en13384 {

const std::vector<fuel_choice>& tabled_fuels()
{
    static const std::vector<fuel_choice> fuels = {
        {"wood", {"legna in ciocchi, umidità 30 %", 6.89, 0.076, 0.001, 90, 0.0038, -0.0041, 15.4, 0.016, -0.000011, 0.0111, 0},
         fuel_source::published},
        {"pellets", {"pellet di legno", 6.66, 0.060, 0.002, 127, 0.0037, -0.0041, 11.6, 0.015, -0.000012, 0.0091, 0},
         fuel_source::published},
        {"natural_gas", {"gas naturale H, rete tipica", 3.665, 0.0561, 0.0357, 50.9, 0.00413, -0.00356, 24.70, 0.0152, -6.2e-6, 0.01531, 0},
         fuel_source::derived},
        {"natural_gas_methane", {"gas naturale H, metano (G20)", 3.633, 0.0563, 0.0363, 50.0, 0.00410, -0.00349, 25.09, 0.0152, -6.1e-6, 0.01550, 0},
         fuel_source::derived},
        {"natural_gas_l", {"gas naturale L (G25)", 3.633, 0.0561, 0.0304, 50.0, 0.00410, -0.00344, 25.07, 0.0151, -6.0e-6, 0.01544, 0},
         fuel_source::derived},
        {"propane", {"GPL, propano (G31)", 4.282, 0.0501, 0.0285, 75.0, 0.00451, -0.00438, 17.46, 0.0146, -8.6e-6, 0.01171, 0},
         fuel_source::derived},
        {"butane", {"GPL, butano (G30)", 4.389, 0.0493, 0.0274, 80.0, 0.00454, -0.00442, 16.51, 0.0145, -8.9e-6, 0.01123, 0},
         fuel_source::derived},
        {"fuel_oil", {"gasolio da riscaldamento", 4.890, 0.0464, 0.0230, 106.1, 0.00459, -0.00442, 12.99, 0.0142, -1.0e-5, 0.00949, 0},
         fuel_source::derived},
    };
    return fuels;
}

const fuel_choice* find_fuel(std::string_view key)
{
    for (const fuel_choice& fuel : tabled_fuels())
        if (fuel.key == key)
            return &fuel;
    return nullptr;
}

double flue_gas_mass_flow_per_kw(const fuel_row& fuel, double co2_percent)
{
    return fuel.f_m1 / co2_percent + fuel.f_m2;
}

double combustion_air_mass_flow_per_kw(const fuel_row& fuel, double co2_percent)
{
    return fuel.f_m1 / co2_percent + fuel.f_m3;
}

double water_vapour_percent(const fuel_row& fuel, double co2_percent)
{
    return 100 / (1 + fuel.f_w / co2_percent) + 1.1;
}

double flue_gas_constant(const fuel_row& fuel, double co2_percent)
{
    const double water = water_vapour_percent(fuel, co2_percent);
    return AIR_GAS_CONSTANT * (0.996 + fuel.f_r1 * water + fuel.f_r2 * (1 - water / 100) * co2_percent);
}

double flue_gas_specific_heat(const fuel_row& fuel, double co2_percent, double t_c)
{
    const double air = 1011 + 0.05 * t_c + 0.0003 * t_c * t_c;
    const double gas = (fuel.f_c0 + fuel.f_c1 * t_c + fuel.f_c2 * t_c * t_c) * co2_percent;
    return (air + gas) / (1 + fuel.f_c3 * co2_percent);
}

double dew_point_c(double water_vapour_percent, double air_pressure_pa)
{
    const double partial_pressure = water_vapour_percent / 100 * air_pressure_pa;
    return 4077.9 / (23.6448 - std::log(partial_pressure)) - 236.67;
}

double air_pressure_pa(double altitude_m, double air_temperature_c)
{
    return 97000 * std::exp(-GRAVITY * altitude_m / (AIR_GAS_CONSTANT * (air_temperature_c + KELVIN)));
}

} // namespace en13384
