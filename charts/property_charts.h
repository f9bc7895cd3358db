// The eight built-in property charts: each definition draws one chart through
// the chart engine for a fuel and writes its title. A definition draws the
// same chart on every call (screen, printer, file) and changes no project value.
#pragma once

#include "charts/chart_devices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

using chart_definition_function = void (*)(chart_state& chart, std::uint8_t fuel_index);

// What the chart window draws for the project's fuel: one of the definitions
// below, or any drawing of the same shape.
using property_chart_procedure = std::function<void(chart_state& chart, std::uint8_t fuel_index)>;

// One whole chart: a definition for a fuel, or a chart that needs none.
using chart_procedure = std::function<void(chart_state& chart)>;

chart_procedure for_fuel(property_chart_procedure definition, std::uint8_t fuel_index);

// One page of a chart on a device: the page begins, the printer's frame, the
// chart (nothing more while no definition is set).
void draw_chart(chart_state& chart, chart_canvas& canvas, const chart_procedure& definition);

void mass_flow_chart(chart_state& chart, std::uint8_t fuel_index);
void excess_air_chart(chart_state& chart, std::uint8_t fuel_index);
void dew_point_chart(chart_state& chart, std::uint8_t fuel_index);
void specific_heat_chart(chart_state& chart, std::uint8_t fuel_index);
void viscosity_chart(chart_state& chart, std::uint8_t fuel_index);
void conductivity_chart(chart_state& chart, std::uint8_t fuel_index);
void atmospheric_pressure_chart(chart_state& chart, std::uint8_t fuel_index);
void supply_pressure_chart(chart_state& chart, std::uint8_t fuel_index);

struct property_chart {
    std::string_view name; // the definition's name, also the name of its file
    chart_definition_function draw;
};

// In the order the charts are shown one after another.
inline constexpr std::array<property_chart, 8> property_charts = {{
    {"mass_flow_chart", mass_flow_chart},
    {"excess_air_chart", excess_air_chart},
    {"dew_point_chart", dew_point_chart},
    {"specific_heat_chart", specific_heat_chart},
    {"viscosity_chart", viscosity_chart},
    {"conductivity_chart", conductivity_chart},
    {"atmospheric_pressure_chart", atmospheric_pressure_chart},
    {"supply_pressure_chart", supply_pressure_chart},
}};
