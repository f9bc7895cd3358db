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

// The inputs, the geometry from the archive row and the results of one flue
// section: the flue pipe or the chimney, which the calculation and the report
// take through the same steps.
struct section_state {
    byte shape = 0; // 0 circular, 1 rectangular
    word code = 0;  // flue archive row, 0 none chosen

    // Inputs
    double length = 0;                  // m
    double effective_height = 0;        // m
    double zeta_sum = 0;                // -
    double surrounding_temperature = 0; // C
    double outdoor_share = 0;           // %

    // Geometry derived from the archive row
    double size_a = 0;             // mm
    double size_b = 0;             // mm
    double area = 0;               // mm2
    double perimeter = 0;          // mm
    double hydraulic_diameter = 0; // mm
    double roughness = 0;          // micrometre
    double thermal_resistance = 0; // m2 K/W

    // Results
    double calc_temperature = 0;     // C
    double mean_temperature = 0;     // C
    double outlet_temperature = 0;   // C
    double gas_density = 0;          // kg/m3
    double velocity = 0;             // m/s
    double viscosity = 0;            // m2/s
    double friction_coefficient = 0; // -
    double nusselt = 0;              // -
    double alpha_inner = 0;          // W/(m2 K)
    double alpha_outer = 0;          // W/(m2 K)
    double transmittance = 0;        // W/(m2 K)
    double cooling_factor = 0;       // -
    double conductivity = 0;         // W/(m K)
    double static_draught = 0;       // Pa
    double friction_loss = 0;        // Pa
    double local_loss = 0;           // Pa
    double velocity_loss = 0;        // Pa
    double total_loss = 0;           // Pa
    double delta_t = 0;              // C, mean minus calculation temperature, last iteration
};

struct project_variables {
    // Mode switches and choices
    flag mass_flow_given = 0;
    flag co2_given = 0;
    word fuel = 0;
    byte fuel_index = 0;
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

    section_state pipe;
    section_state chimney;

    // Discontinuity choices, indexed [1..2][1..10] (index 0 unused): row 1 the
    // flue pipe, row 2 the chimney; entries are discontinuity archive rows, 0 empty.
    word discontinuity_choice[3][DISCONTINUITY_SLOTS + 1] = {};
    word discontinuity_count[3][DISCONTINUITY_SLOTS + 1] = {};
    double cap_zeta = 0;
    double cap_pressure_loss = 0; // chosen row, grid value, then Pa after a calculation

    // General results
    double mass_flow_kgs = 0;             // kg/s
    double air_pressure = 0;              // Pa
    double outdoor_air_density = 0;       // kg/m3
    double gas_specific_heat = 0;         // J/(kg K)
    double generator_outlet_velocity = 0; // m/s
    double dew_point_temperature = 0;     // C
    double chimney_wall_temperature = 0;  // C, inner wall at the chimney's outlet
    double alpha_outer_base = 0;          // W/(m2 K), working value
    double pz = 0;                        // Pa
    double pze = 0;                       // Pa

    // Working values of the calculation, kept for the report
    int iteration = 0;       // 1 to 10 after a calculation
    double min_velocity = 0; // m/s, minimum allowed flue-gas velocity
};

// One number of the project as a table of fields names it (a grid row, an
// input to check): a member of the project, or a member of its flue pipe or
// of its chimney.
class project_number {
public:
    constexpr project_number(double project_variables::* member) : member_(member) {}
    constexpr project_number(section_state project_variables::* section, double section_state::* member)
        : section_(section), section_member_(member)
    {
    }
    double& of(project_variables& project) const
    {
        return section_ ? project.*section_.*section_member_ : project.*member_;
    }
    const double& of(const project_variables& project) const
    {
        return section_ ? project.*section_.*section_member_ : project.*member_;
    }

private:
    double project_variables::* member_ = nullptr;
    section_state project_variables::* section_ = nullptr;
    double section_state::* section_member_ = nullptr;
};

// Installs the built-in example project: exactly its listed inputs, nothing else.
void set_default_project(project_variables& project);

// Stores a locality name (Windows-1252) cut to 30 characters.
void set_project_locality(project_variables& project, std::string_view locality);

// Empties both rows of discontinuity_choice and discontinuity_count.
void clear_discontinuities(project_variables& project);
