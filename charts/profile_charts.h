// The profile charts of an EN 13384-1 verification: for one load, the
// pressures and the temperatures against height along the air supply, the
// connecting pipe and the chimney, both draught states on one chart, drawn
// through the chart engine like the property charts, so the screen, the
// printer and the files show the same drawing.
// Entry points: profile_charts(), or one chart of a load_profile.
#pragma once

#include "charts/property_charts.h"
#include "en13384/profile.h"

#include <string>
#include <string_view>
#include <vector>

// Height upwards in m; across, the static draught gained and the resistance
// lost (summed from the air inlet), the pressure check's left side along the
// chimney and its right side, in Pa.
void pressure_profile_chart(chart_state& chart, const en13384::load_profile& profile, std::string_view load_name);

// Height upwards in m; across, the air and flue gas and the inner wall in °C,
// with the temperature limit T_ig of the check and, where it differs, the dew point T_sp.
void temperature_profile_chart(chart_state& chart, const en13384::load_profile& profile, std::string_view load_name);

struct profile_chart {
    std::string name; // also the name of its file
    chart_procedure draw;
};

// Pressure and temperature at nominal load, then at the lowest load.
std::vector<profile_chart> profile_charts(const en13384::plant& p, const en13384::verification& v);
