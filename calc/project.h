// The one project the program works on: every input, the section geometry
// derived from the archive and every result of the calculation, by name.
// Units: kW, kg/h (inputs) and kg/s (calculation), Pa, deg C, m, mm, mm2,
// micrometres, %. All zero at program start.
#pragma once

#include "platform/text.h"

#include <cstdint>

using word = std::uint16_t;
using byte = std::uint8_t;
using flag = std::uint8_t;

inline constexpr std::size_t PROJECT_LOCALITY_SIZE = 30;
inline constexpr int DISCONTINUITY_SLOTS = 10;
inline constexpr int PIPE_ROW = 1;
inline constexpr int CHIMNEY_ROW = 2;

struct project_variables {
    // Mode switches and choices
    flag mass_flow_given = 0;
    flag co2_given = 0;
    word fuel = 0;
    byte fuel_index = 0;
    byte pipe_shape = 0, chimney_shape = 0;
    word pipe_code = 0, chimney_code = 0;
    ansi_string project_locality; // at most 30 characters: set it with set_project_locality
    flag reduction_settlement_1c = 0;
    flag reduction_isolated_2c = 0;
    flag reduction_height_1c = 0;
    flag reduction_height_2c = 0;

    // General inputs
    double heat_input = 0;              // kW
    double mass_flow_kgh = 0;           // kg/h
    double excess_air = 0;              // %
    double co2 = 0;                     // %
    double assumed_gas_temperature = 0; // C
    double generator_pressure = 0;      // Pa, PW
    double combustion_air_pressure = 0; // Pa, PL
    double generator_outlet_area = 0;   // m2
    double safety_factor_se = 0;
    double safety_factor_sh = 0;

    // Site
    double altitude = 0;            // m
    double outdoor_temperature = 0; // C

    // Section inputs
    double pipe_length = 0, chimney_length = 0;                                         // m
    double pipe_effective_height = 0, chimney_effective_height = 0;                     // m
    double pipe_zeta_sum = 0, chimney_zeta_sum = 0;                                     // -
    double pipe_surrounding_temperature = 0, chimney_surrounding_temperature = 0;       // C
    double pipe_outdoor_share = 0, chimney_outdoor_share = 0;                           // %

    // Discontinuity choices, indexed [1..2][1..10] (index 0 unused): row 1 the
    // flue pipe, row 2 the chimney; entries are discontinuity archive rows, 0 empty.
    word discontinuity_choice[3][DISCONTINUITY_SLOTS + 1] = {};
    word discontinuity_count[3][DISCONTINUITY_SLOTS + 1] = {};
    double cap_zeta = 0;
    double cap_pressure_loss = 0; // chosen row, grid value, then Pa after a calculation

    // Section geometry derived from the archive row
    double pipe_size_a = 0, chimney_size_a = 0;                         // mm
    double pipe_size_b = 0, chimney_size_b = 0;                         // mm
    double pipe_area = 0, chimney_area = 0;                             // mm2
    double pipe_perimeter = 0, chimney_perimeter = 0;                   // mm
    double pipe_hydraulic_diameter = 0, chimney_hydraulic_diameter = 0; // mm
    double pipe_roughness = 0, chimney_roughness = 0;                   // micrometre
    double pipe_thermal_resistance = 0, chimney_thermal_resistance = 0; // m2 K/W

    // Section results
    double pipe_calc_temperature = 0, chimney_calc_temperature = 0;         // C
    double pipe_mean_temperature = 0, chimney_mean_temperature = 0;         // C
    double pipe_outlet_temperature = 0, chimney_outlet_temperature = 0;     // C
    double pipe_gas_density = 0, chimney_gas_density = 0;                   // kg/m3
    double pipe_velocity = 0, chimney_velocity = 0;                         // m/s
    double pipe_viscosity = 0, chimney_viscosity = 0;                       // m2/s
    double pipe_friction_coefficient = 0, chimney_friction_coefficient = 0; // -
    double pipe_nusselt = 0, chimney_nusselt = 0;                           // -
    double pipe_alpha_inner = 0, chimney_alpha_inner = 0;                   // W/(m2 K)
    double pipe_alpha_outer = 0, chimney_alpha_outer = 0;                   // W/(m2 K)
    double pipe_transmittance = 0, chimney_transmittance = 0;               // W/(m2 K)
    double pipe_cooling_factor = 0, chimney_cooling_factor = 0;             // -
    double pipe_conductivity = 0, chimney_conductivity = 0;                 // W/(m K)
    double pipe_static_draught = 0, chimney_static_draught = 0;             // Pa
    double pipe_friction_loss = 0, chimney_friction_loss = 0;               // Pa
    double pipe_local_loss = 0, chimney_local_loss = 0;                     // Pa
    double pipe_velocity_loss = 0, chimney_velocity_loss = 0;               // Pa
    double pipe_total_loss = 0, chimney_total_loss = 0;                     // Pa
    double chimney_wall_temperature = 0;                                    // C

    // General results
    double mass_flow_kgs = 0;             // kg/s
    double air_pressure = 0;              // Pa
    double outdoor_air_density = 0;       // kg/m3
    double gas_specific_heat = 0;         // J/(kg K)
    double generator_outlet_velocity = 0; // m/s
    double dew_point_temperature = 0;     // C
    double alpha_outer_base = 0;          // W/(m2 K), working value
    double pz = 0;                        // Pa
    double pze = 0;                       // Pa

    // Working values of the calculation, kept for the report
    int iteration = 0;          // 1 to 10 after a calculation
    double min_velocity = 0;    // m/s, minimum allowed flue-gas velocity
    double pipe_delta_t = 0;    // C, mean minus calculation temperature, last iteration
    double chimney_delta_t = 0; // C
};

// Installs the built-in example project: exactly its listed inputs, nothing else.
void set_default_project(project_variables& project);

// Stores a locality name (Windows-1252) cut to 30 characters.
void set_project_locality(project_variables& project, std::string_view locality);

// Empties both rows of discontinuity_choice and discontinuity_count.
void clear_discontinuities(project_variables& project);
