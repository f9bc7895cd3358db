// The pen colours the chart tests expect to see drawn, by name.
#pragma once

#include "charts/chart_devices.h"

inline constexpr rgb_colour BLACK{0, 0, 0}, BLUE{0, 0, 255}, GREEN{0, 128, 0}, RED{255, 0, 0}, MAGENTA{255, 0, 255},
                            DARK_RED{128, 0, 0}, GREY{128, 128, 128}, OLIVE{128, 128, 0};
