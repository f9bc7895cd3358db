// A small flue archive where the outcome of sizing is known by construction,
// and the project it is sized for.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"

#include <memory>

// Rows whose fate is plain from their build, for 300 kg/h of gas oil at
// 150 C up a 12 m chimney outdoors at -5 C (minimum velocity about 1 m/s):
inline constexpr int TOO_NARROW = 1;   // DN 60: some 35 m/s, losses far above the draught
inline constexpr int BARE = 2;         // DN 180 with no insulation and a thin wall: the wall ends far below the dew point
inline constexpr int INSULATED_250 = 3;
inline constexpr int NO_SIZES = 5;     // a name only: no section to calculate with
inline constexpr int TOO_WIDE = 6;     // DN 600: some 0.4 m/s
inline constexpr int INSULATED_200 = 7;
inline constexpr int SQUARE_210 = 101; // 210 x 210, area between DN 200 and DN 250

inline std::unique_ptr<archive_tables> hand_made_archive()
{
    auto a = std::make_unique<archive_tables>();
    auto& flue = a->flue_archive;
    // Round rows leave the wall thickness at 0: only rectangular rows use it.
    flue[TOO_NARROW] = {.name = "DN60", .size_a = 60, .size_b = 160, .thermal_resistance = 1.5, .roughness = 1000};
    flue[BARE] = {.name = "DN180 nuda", .size_a = 180, .size_b = 180, .thermal_resistance = 0, .roughness = 1000};
    flue[INSULATED_250] = {.name = "DN250", .size_a = 250, .size_b = 350, .thermal_resistance = 1.5, .roughness = 1000};
    flue[NO_SIZES] = {.name = "senza misure"};
    flue[TOO_WIDE] = {.name = "DN600", .size_a = 600, .size_b = 700, .thermal_resistance = 1.5, .roughness = 1000};
    flue[INSULATED_200] = {.name = "DN200", .size_a = 200, .size_b = 300, .thermal_resistance = 1.5, .roughness = 1000};
    flue[SQUARE_210] = {.name = "210x210", .size_a = 210, .size_b = 210, .wall_thickness = 50,
                        .thermal_resistance = 1.5, .roughness = 1000};
    return a;
}

inline project_variables small_boiler()
{
    project_variables p;
    p.fuel = 2;
    p.mass_flow_given = 1;
    p.mass_flow_kgh = 300;
    p.excess_air = 20;
    p.assumed_gas_temperature = 150;
    p.outdoor_temperature = -5;
    p.altitude = 0;
    p.pipe.code = INSULATED_200;
    p.pipe.length = 1;
    p.pipe.effective_height = 0.5;
    p.pipe.zeta_sum = 0.5;
    p.pipe.surrounding_temperature = 20;
    p.chimney.length = 12;
    p.chimney.effective_height = 12;
    p.chimney.zeta_sum = 1;
    p.chimney.surrounding_temperature = -5;
    p.chimney.outdoor_share = 100;
    p.generator_outlet_area = 0.03;
    p.safety_factor_sh = 1;
    p.safety_factor_se = 1;
    return p;
}

