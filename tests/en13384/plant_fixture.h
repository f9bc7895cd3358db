// Small plants for the EN 13384-1 tests: a gas boiler with a connecting pipe
// and a chimney of two segments, in the heated building and above the roof.
#pragma once

#include "en13384/plant.h"

namespace en13384_fixture {

using namespace en13384;

inline segment round_segment(double length, double height, double diameter)
{
    segment s;
    s.length_m = length;
    s.height_m = height;
    s.size_m = diameter;
    s.roughness_m = 0.001;
    return s;
}

inline plant gas_boiler()
{
    plant p;
    p.fuel = *find_fuel("natural_gas");
    p.site.altitude_m = 300;
    p.nominal = {.heat_output_kw = 24, .efficiency_percent = 92, .co2_percent = 8.5, .flue_gas_temperature_c = 140,
                 .draught_pa = 3, .max_draught_pa = 40};
    segment pipe = round_segment(1.5, 1.0, 0.10);
    pipe.wall = {conducting_layer{.thickness_m = 0.0005, .conductivity_w_mk = 17}};
    pipe.zones = {.boiler_room = 1, .heated = 0};
    pipe.zetas = {0.3, 0.5};
    segment inside = round_segment(8, 8, 0.13);
    inside.wall = {conducting_layer{.thickness_m = 0.0004, .conductivity_w_mk = 17}, air_gap_layer{.width_m = 0.02},
                   resistance_layer{.thickness_m = 0.1, .resistance_m2k_w = 0.12}};
    segment roof = inside;
    roof.length_m = roof.height_m = 1.5;
    roof.zones = {.heated = 0, .outside = 1};
    roof.zetas = {1.0};
    p.connector = {pipe};
    p.chimney = {inside, roof};
    return p;
}

// A long plant: twelve segments in the connecting pipe and twelve in the chimney.
inline plant twelve_segment_plant()
{
    plant p = gas_boiler();
    p.project.title = "Condominio con canna lunga";
    p.project.client = "Amministrazione Via Lunga 12";
    p.project.designer = "Ing. Prova";
    p.project.date = "12/03/2024";
    const segment pipe = p.connector.front();
    segment inside = p.chimney.front();
    inside.length_m = inside.height_m = 1.5;
    const segment roof = p.chimney.back();
    p.connector.assign(12, pipe);
    for (std::size_t i = 0; i < p.connector.size(); ++i)
        p.connector[i].height_m = i % 2 == 0 ? 0.5 : 0; // rises and runs
    p.chimney.assign(11, inside);
    p.chimney.push_back(roof);
    return p;
}

} // namespace en13384_fixture
