// The chart engine: x-y line charts with linear axes rounded outward to steps
// of the 1-2-5 series, ticks and numbers, two captions, sampled curves and
// free texts, all drawn through the device layer of chart_devices.h.
// A chart calls, in order: y_axis_columns, chart_axes, then any number of
// plot_function, set_pen and chart_text.
#pragma once

#include "charts/chart_devices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr int NICE_STEP_COUNT = 40;
inline constexpr int SAMPLE_POINTS = 200;

enum class chart_axis { horizontal, vertical };

// 1-based index into the 1-2-5 table (0.00001 to 100000000) of the value at
// or below a range length r >= 0.
int nice_step_index(double r);

// The table value of an index (1 to 40).
double nice_step(int index);

// v rounded to a multiple of step: upward moves away from zero for positive
// values, downward for negative ones; toward zero otherwise. A positive
// upper limit always gains a step, even when already a multiple.
double round_to_step(double v, bool upward, double step);

struct axis_limits {
    double lo = 0, hi = 0, step = 0;
};

// Rounds lo down and hi up to a step of 1/20 of the table value at or below the range.
axis_limits axis_range(double lo, double hi);

// The window of an axis whose labels (every second tick) keep clear of each
// other at the chart's axis lengths (set by chart_layout or set_scales):
// across by the widest label and a blank, up by a line of text. Starts at the
// engine's own step and coarsens along the 1-2-5 series; the lower end is on a
// labelled tick strictly below lo, so no curve runs along the axis. An empty
// range becomes one unit wide.
axis_limits readable_range(const chart_state& chart, chart_axis axis, double lo, double hi);

// Stores the captions (10 characters at most), rounds and fixes the world
// window, lays out the page, sets the pen and draws both axes.
void chart_axes(chart_state& chart, std::string_view x_caption, std::string_view y_caption, std::uint16_t pen,
                double x_min, double y_min, double x_max, double y_max);

void chart_layout(chart_state& chart, double x_min, double y_min, double x_max, double y_max);
void set_scales(chart_state& chart, double x_min, double y_min, double x_max, double y_max);
void draw_axes(chart_state& chart);
void draw_x_axis(chart_state& chart);
void draw_y_axis(chart_state& chart);

// Label of a tick value; on the vertical axis right-aligned in 8 characters.
std::string format_axis_number(chart_axis axis, double v, double step);

struct curve_samples {
    double x[SAMPLE_POINTS];
    double y[SAMPLE_POINTS];
};

// f at 200 evenly spaced points from x_from to x_to, both included.
void sample_curve(const std::function<double(double)>& f, double x_from, double x_to, curve_samples& samples);

// The samples as polylines in world units: points outside the vertical
// window are left out and the curve restarts with a move at the next point inside.
void draw_samples(chart_state& chart, const curve_samples& samples);

// Sets the pen and draws f from x_from to x_to inside the window.
void plot_function(chart_state& chart, const std::function<double(double)>& f, std::uint16_t pen, double x_from,
                   double x_to);

// A text at (x, y), with a leading "#" removed and one blank put in front.
void chart_text(chart_state& chart, units u, std::string_view text, double x, double y);
