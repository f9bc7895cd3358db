/*
 * Computes the combustion properties of the five fuels from the per-fuel constants in fuel_table
 * and from three tables that are shared by fuel family, choosing the family through group_of. The
 * functions share no state. Each one looks up its fuel, then either evaluates a closed formula
 * (CO2 and excess air, mass flow) or interpolates in a piecewise linear table, clamping or
 * extending the table at its ends. flue_gas_mass_flow_from_co2 chains excess_air_from_co2 into
 * flue_gas_mass_flow.
 */
#include "calc/fuels.h"

#include "calc/interpolation.h"

#include <cassert>

namespace {

// Fuels that share a row of the dew point, specific heat and supply pressure tables.
enum fuel_group { solid_fuels, oil, gas_fuels };

// Follows the order of fuel_table: indices 0 and 4 use the solid row, 1 the oil row, 2 and 3 the
// gas row. The enum values index dew_points, specific_heats and supply_values, so their order must
// match the rows of those tables.
constexpr std::array<fuel_group, FUEL_COUNT> group_of = {solid_fuels, oil, gas_fuels, gas_fuels, solid_fuels};

const fuel_data& fuel_of(std::uint8_t fuel_index)
{
    // The caller passes fuel - 1, in 0..4. The assertion checks this only in builds without
    // NDEBUG.
    assert(fuel_index < FUEL_COUNT);
    return fuel_table[fuel_index];
}

fuel_group group(std::uint8_t fuel_index)
{
    assert(fuel_index < FUEL_COUNT);
    return group_of[fuel_index];
}

struct dew_point_row {
    double co2[4]; // %
    double dew[4]; // C
};
constexpr dew_point_row dew_points[] = {
    {{6, 10, 12, 16}, {12, 20, 23, 26}},
    {{4, 8, 12, 14}, {26, 38, 46, 48}},
    {{4, 6, 8, 10}, {39, 46, 51, 54}},
};

// kJ/(kg K) at CO2 rows C1 = 4, C2 = 8, C3 and temperature columns 100..400 C.
struct specific_heat_table {
    double top_co2; // C3, %
    double value[3][4];
};
constexpr double CO2_LOW = 4, CO2_MID = 8;
constexpr specific_heat_table specific_heats[] = {
    {12, {{1.015, 1.020, 1.030, 1.042}, {1.015, 1.022, 1.040, 1.058}, {1.015, 1.030, 1.040, 1.078}}},
    {12, {{1.020, 1.030, 1.040, 1.050}, {1.038, 1.050, 1.060, 1.075}, {1.045, 1.060, 1.077, 1.090}}},
    {10, {{1.060, 1.070, 1.080, 1.090}, {1.090, 1.100, 1.110, 1.120}, {1.110, 1.120, 1.130, 1.140}}},
};

constexpr double supply_heat_inputs[5] = {12, 120, 600, 1200, 2400}; // kW
constexpr double supply_values[3][5] = {
    {2.8, 7, 14, 17, 17},
    {2.8, 6.5, 12, 14, 16},
    {2.8, 6, 12, 14, 15},
};

constexpr double velocity_heights[4] = {10, 25, 50, 100};        // m
constexpr double velocity_at_low_flow[4] = {1.0, 1.2, 1.4, 1.6};  // m/s at 0.01 kg/s
constexpr double velocity_at_high_flow[4] = {1.5, 1.8, 2.2, 2.8}; // m/s at 10 kg/s
constexpr double LOW_FLOW = 0.01, HIGH_FLOW = 10;                 // kg/s

} // namespace

double flue_gas_constant(std::uint8_t fuel_index)
{
    return fuel_of(fuel_index).gas_constant;
}

double co2_from_excess_air(std::uint8_t fuel_index, double excess_air)
{
    const fuel_data& f = fuel_of(fuel_index);
    // Inverse of excess_air_from_co2, and excess air 0 gives co2_max. Example for gasolio at 20 %:
    // 1 / (1/15.3 + 20/1515) = 1 / (0.06536 + 0.01320) = 12.73 %.
    return 1 / (1 / f.co2_max + excess_air / f.excess_air_coefficient);
}

double excess_air_from_co2(std::uint8_t fuel_index, double co2)
{
    const fuel_data& f = fuel_of(fuel_index);
    // Example for gasolio at 12.73 %: 1515 × (0.07856 - 0.06536) = 20 %.
    return f.excess_air_coefficient * (1 / co2 - 1 / f.co2_max);
}

double flue_gas_mass_flow(std::uint8_t fuel_index, double heat_input, double excess_air_fraction)
{
    const fuel_data& f = fuel_of(fuel_index);
    // Example for gasolio at 1200 kW and fraction 0.2: (0.570771 × 0.2 + 0.377866) × 1200 = 590.4
    // g/s.
    return (f.mass_flow_slope * excess_air_fraction + f.mass_flow_base) * heat_input;
}

double flue_gas_mass_flow_from_co2(std::uint8_t fuel_index, double heat_input, double co2)
{
    return flue_gas_mass_flow(fuel_index, heat_input, excess_air_from_co2(fuel_index, co2) / 100);
}

double flue_gas_specific_heat(std::uint8_t fuel_index, double temperature, double co2)
{
    const specific_heat_table& table = specific_heats[group(fuel_index)];
    const double c3 = table.top_co2;
    if (co2 < CO2_LOW)
        co2 = CO2_LOW;
    if (co2 > c3)
        co2 = c3;
    // Row 0 interpolates between table rows 0 and 1 over 4..8 %, and row 1 between rows 1 and 2
    // over 8..C3. A CO2 of exactly 8 falls in row 1.
    const int row = co2 < CO2_MID ? 0 : 1;
    const double co2_from = row == 0 ? CO2_LOW : CO2_MID;
    const double co2_to = row == 0 ? CO2_MID : c3;

    if (temperature < 100)
        temperature = 100;
    if (temperature > 400)
        temperature = 400;
    // Columns cover 100..<200, 200..<300 and 300..400 C. A temperature of 400 stays in column 2,
    // so column + 1 never passes the last entry.
    const int column = temperature < 200 ? 0 : temperature < 300 ? 1 : 2;
    const double low_temperature = 100.0 * (column + 1);

    const auto at_co2 = [&](int col) {
        return interpolate(co2, co2_from, co2_to, table.value[row][col], table.value[row + 1][col]);
    };
    const double p = at_co2(column);
    const double q = at_co2(column + 1);
    // Example for oil at 10 % and 250 C: row 1, column 1; p = 1.055 and q = 1.0685, so 1000 ×
    // (1.055 + 0.0135 × 0.5) = 1061.75 J/(kg K).
    return 1000 * (p + (q - p) * (temperature - low_temperature) / 100);
}

double dew_point(std::uint8_t fuel_index, double co2)
{
    const dew_point_row& t = dew_points[group(fuel_index)];
    if (co2 <= t.co2[0])
        return t.dew[0];
    if (co2 >= t.co2[3])
        return t.dew[3];
    int i = 0;
    // The loop stops before i reaches 3, because co2 is already known to be below co2[3]. Example
    // for gas at 7 %: i = 1, interpolating between 6 and 8 gives 48.5 C.
    while (co2 > t.co2[i + 1])
        ++i;
    return interpolate(co2, t.co2[i], t.co2[i + 1], t.dew[i], t.dew[i + 1]);
}

double generator_supply_pressure(std::uint8_t fuel_index, double heat_input)
{
    const double* values = supply_values[group(fuel_index)];
    int s = 0;
    // s stays within 0..3, so inputs above 2400 kW extend the last segment and inputs below 12 kW
    // extend the first. Example for oil at 1200 kW: s = 2, y = 14, giving 14 × 100 / 22 = 63.6 Pa.
    while (s < 3 && heat_input > supply_heat_inputs[s + 1])
        ++s;
    const double y = interpolate(heat_input, supply_heat_inputs[s], supply_heat_inputs[s + 1], values[s], values[s + 1]);
    return y * 100 / 22;
}

double minimum_velocity(double height, double mass_flow)
{
    if (height < velocity_heights[0])
        height = velocity_heights[0];
    if (height > velocity_heights[3])
        height = velocity_heights[3];
    int j = 0;
    while (j < 2 && height > velocity_heights[j + 1])
        ++j;
    const double h0 = velocity_heights[j], h1 = velocity_heights[j + 1];
    const double v1 = interpolate(height, h0, h1, velocity_at_low_flow[j], velocity_at_low_flow[j + 1]);
    const double v2 = interpolate(height, h0, h1, velocity_at_high_flow[j], velocity_at_high_flow[j + 1]);
    // The mass flow is not clamped. Example at height 16 m and 0.59 kg/s: v1 = 1.08, v2 = 1.62,
    // giving 1.08 + 0.54 × 0.58 / 9.99 = 1.111 m/s.
    return v1 + (v2 - v1) * (mass_flow - LOW_FLOW) / (HIGH_FLOW - LOW_FLOW);
}
