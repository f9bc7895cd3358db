/*
 * Fills a project with the built-in example inputs, stores the locality name within its size
 * limit, and empties the discontinuity grids.
 */
#include "calc/project.h"

#include <algorithm>

// Writes only the fields listed here. Results, derived geometry, discontinuities and inputs such
// as co2, mass_flow_kgh and the zeta sums keep whatever the project held before.
void set_default_project(project_variables& p)
{
    p.co2_given = 0;
    p.fuel = 2;
    // Must stay fuel - 1 so that the fuel functions index the same fuel (here gasolio).
    p.fuel_index = 1;
    p.pipe.shape = 0;
    p.chimney.shape = 0;
    p.mass_flow_given = 0;
    p.chimney.code = 3;
    p.pipe.code = 4;
    p.heat_input = 1200;
    p.excess_air = 20;
    p.assumed_gas_temperature = 210;
    p.altitude = 200;
    p.combustion_air_pressure = 10;
    p.generator_pressure = 10;
    p.pipe.effective_height = 1;
    p.chimney.effective_height = 16;
    p.pipe.length = 3.4;
    p.chimney.length = 16;
    p.pipe.surrounding_temperature = 15;
    p.chimney.surrounding_temperature = 15;
    p.outdoor_temperature = 15;
    p.safety_factor_se = 1;
    p.safety_factor_sh = 1;
    p.pipe.outdoor_share = 0;
    p.chimney.outdoor_share = 100;
    p.generator_outlet_area = 0.196;
    set_project_locality(p, "Agrigento");
    p.reduction_settlement_1c = 0;
    p.reduction_isolated_2c = 1;
    p.reduction_height_1c = 0;
    p.reduction_height_2c = 1;
}

void set_project_locality(project_variables& project, std::string_view locality)
{
    project.project_locality = cut_text(locality, PROJECT_LOCALITY_SIZE);
}

void clear_discontinuities(project_variables& project)
{
    // Also zeroes the unused row 0 and slot 0.
    for (auto& row : project.discontinuity_choice)
        std::fill(std::begin(row), std::end(row), word{0});
    for (auto& row : project.discontinuity_count)
        std::fill(std::begin(row), std::end(row), word{0});
}
