// Table B.1 of EN 13384-1: the coefficients that give a fuel's flue-gas mass
// flow, water content, gas constant and specific heat from σCO2, and the
// dew point of Annex B. Rows for wood and pellets are the published ones;
// those of the gases and of light fuel oil are derived from their composition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace en13384 {

// One row of Table B.1. The project file, the report and the JSON keep the
// table's own symbols (f_m1 …); f_c0 … f_c3 carry no unit in the table.
struct fuel_row {
    std::string name;
    double f_m1_g_percent_kw_s = 0; // g·%/(kW·s)
    double f_m2_g_kw_s = 0;
    double f_m3_g_kw_s = 0;
    double f_w_percent = 0;
    double f_r1_per_percent = 0;
    double f_r2_per_percent = 0;
    double f_c0 = 0;
    double f_c1 = 0;
    double f_c2 = 0;
    double f_c3 = 0;
    double dew_point_rise_k = 0; // ΔT_sp
};

// Each coefficient of a row under the key of the project file and the JSON.
struct fuel_coefficient {
    const char* key;
    double fuel_row::*field;
};
inline constexpr fuel_coefficient FUEL_COEFFICIENTS[] = {
    {"f_m1", &fuel_row::f_m1_g_percent_kw_s}, {"f_m2", &fuel_row::f_m2_g_kw_s},
    {"f_m3", &fuel_row::f_m3_g_kw_s},         {"f_w", &fuel_row::f_w_percent},
    {"f_r1", &fuel_row::f_r1_per_percent},    {"f_r2", &fuel_row::f_r2_per_percent},
    {"f_c0", &fuel_row::f_c0},                {"f_c1", &fuel_row::f_c1},
    {"f_c2", &fuel_row::f_c2},                {"f_c3", &fuel_row::f_c3},
    {"dew_point_rise_k", &fuel_row::dew_point_rise_k},
};

enum class fuel_source { published, derived, declared };

struct fuel_choice {
    std::string key; // the file's name for a tabled fuel, empty for one declared in the file
    fuel_row row;
    fuel_source source = fuel_source::declared;
};

// The tabled fuels in the order of the file format's names.
const std::vector<fuel_choice>& tabled_fuels();
// The tabled fuel of a key, or null.
const fuel_choice* find_fuel(std::string_view key);

inline constexpr double AIR_GAS_CONSTANT = 288; // R_L, J/(kg·K)
inline constexpr double GRAVITY = 9.81;          // m/s²
inline constexpr double KELVIN = 273.15;

// ṁ per kW of heat input (B.1), g/(kW·s).
double flue_gas_mass_flow_per_kw(const fuel_row& fuel, double co2_percent);
// ṁ_B per kW of heat input, g/(kW·s).
double combustion_air_mass_flow_per_kw(const fuel_row& fuel, double co2_percent);
// σH2O, % (B.5).
double water_vapour_percent(const fuel_row& fuel, double co2_percent);
// R of the flue gas, J/(kg·K).
double flue_gas_constant(const fuel_row& fuel, double co2_percent);
// c_p of the flue gas at t °C, J/(kg·K).
double flue_gas_specific_heat(const fuel_row& fuel, double co2_percent, double t_c);
// Water dew point t_p of a gas with σH2O at the air pressure p_L (B.6, B.7), °C.
double dew_point_c(double water_vapour_percent, double air_pressure_pa);
// p_L at altitude z for outside air at T_L (12), Pa.
double air_pressure_pa(double altitude_m, double air_temperature_c);

} // namespace en13384
