/*
 * Chooses axis windows and tick steps from a 1-2-5 table, lays out the plot area on the page,
 * draws the axes with ticks, numbers and captions, and plots sampled functions. chart_axes runs
 * the usual order: captions, window ordering, steps from axis_range, chart_layout (origin, then
 * scales), pen, draw_axes. chart_layout resets label_every, decimal_comma and overrun_x, so a
 * chart that changes them must do so between chart_layout and draw_axes.
 */
#include "charts/chart_engine.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Indices 1 to NICE_STEP_COUNT run from 0.00001 to 100000000, in steps of 1, 2 and 5 per decade.
constexpr std::array<double, NICE_STEP_COUNT + 1> NICE_STEPS = {
    0, // indices start at 1
    0.00001, 0.00002, 0.00005, 0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01,
    0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20,
    50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000,
    100000, 200000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000, 50000000, 100000000};

// A tick step is a twentieth of the table value chosen for the range.
constexpr double STEPS_PER_TABLE_VALUE = 20;
constexpr std::size_t CAPTION_CHARS = 10;
constexpr std::size_t X_CAPTION_DRAWN_CHARS = 8;
// The origin sits four character heights above the bottom margin, and each label column of a y
// axis is nine character widths wide.
constexpr double BOTTOM_ROWS = 4;
constexpr double COLUMN_CHARS = 9;
constexpr int LABEL_EVERY = 2;
// The height of a line of text in character heights: the screen font is
// about 12.3 dots high where char_height is 6.
constexpr double TEXT_ROWS = 2.25;
constexpr int SAMPLE_INTERVALS = SAMPLE_POINTS - 1;

bool integral(double v)
{
    return v == std::trunc(v);
}

// Decimals of a non-integral tick value: two for steps from 0.1 to 1, one
// more for each decade below. Steps of 1 and more give whole numbers.
int tick_decimals(double step)
{
    // A step of 0.5 gives 2 decimals, 0.05 gives 3 and 0.005 gives 4.
    if (step >= 1)
        return 0;
    constexpr double decades[] = {0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001, 0.0000001};
    int decimals = 2;
    for (const double bound : decades)
        if (step < bound)
            ++decimals;
    return decimals;
}

// A window given upside down (a negative constant widened) is put the right
// way up; an empty one (a constant 0) becomes one unit wide.
void order_window(double& lo, double& hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    if (lo == hi)
        hi += 1;
}

// Ticks from 0 to the integer part of range / step (none when the window is
// empty); a quotient a rounding short of a whole number counts as that number.
int tick_count(double range, double step)
{
    constexpr double ROUNDING = 1e-9;
    // Range 1 over step 0.1 can come out a hair under 10; the added 1e-9 makes it 10 ticks.
    return static_cast<int>(std::trunc(range / step + ROUNDING));
}

// A tick's number as the chart writes it: a decimal comma where the chart asks for one.
std::string tick_label(const chart_state& chart, chart_axis axis, double v, double step)
{
    std::string s = format_axis_number(axis, v, step);
    if (chart.decimal_comma)
        std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

int nice_step_index(double r)
{
    // Ranges below the first table value take index 1, and those from the last onward take the
    // last; in between, r = 7 lies in [5, 10) and gets the index of 5.
    if (r < NICE_STEPS[1])
        return 1;
    if (r >= NICE_STEPS[NICE_STEP_COUNT])
        return NICE_STEP_COUNT;
    int i = 1;
    while (!(NICE_STEPS[static_cast<std::size_t>(i)] <= r && r < NICE_STEPS[static_cast<std::size_t>(i) + 1]))
        ++i;
    return i;
}

double nice_step(int index)
{
    return NICE_STEPS[static_cast<std::size_t>(index)];
}

double round_to_step(double v, bool upward, double step)
{
    if (v == 0)
        return 0;
    // k counts the whole steps in |v|, and one more is added when rounding away from zero. With
    // step 0.5, 7.3 goes up to 7.5 and down to 7.0, -7.3 goes down to -7.5, and an exact 7.0
    // rounded upward still moves on to 7.5.
    const double k = std::trunc(std::abs(v) / step);
    const double d = ((v > 0 && upward) || (v < 0 && !upward)) ? 1 : 0;
    return std::copysign((k + d) * step, v);
}

axis_limits axis_range(double lo, double hi)
{
    // For 0 to 7 the table value is 5, the step 0.25 and the window 0 to 7.25.
    const double step = nice_step(nice_step_index(std::abs(hi - lo))) / STEPS_PER_TABLE_VALUE;
    return {.lo = round_to_step(lo, false, step), .hi = round_to_step(hi, true, step), .step = step};
}

axis_limits readable_range(const chart_state& chart, chart_axis axis, double lo, double hi)
{
    if (!(hi > lo))
        hi = lo + 1;
    const bool across = axis == chart_axis::horizontal;
    const double length = across ? chart.axis_length_x : chart.axis_length_y;
    // The engine's step is a table value / 20: its labels, every second tick, three table places lower.
    constexpr int LABELLED_BELOW_TABLE = 3;
    axis_limits out;
    // Tries labelled steps upward from three table places below the range's own, keeping the first
    // whose label spacing clears a label's room; if none does, the last one tried stands.
    // Vertically, 0 to 7 on a 400-unit axis with char_height 6 needs 13.5: the first try, 0.5,
    // gives -0.5 to 7.25 and a spacing of 0.5 × 400 / 7.75 ≈ 25.8, so it is kept.
    for (int i = std::max(1, nice_step_index(hi - lo) - LABELLED_BELOW_TABLE); i <= NICE_STEP_COUNT; ++i) {
        const double labelled = nice_step(i);
        out.step = labelled / LABEL_EVERY;
        out.lo = std::floor(lo / labelled) * labelled;
        // A lo already on a labelled multiple moves one labelled step lower, so lo always ends
        // strictly below the data.
        if (out.lo >= lo)
            out.lo -= labelled;
        out.hi = round_to_step(hi, true, out.step);
        double room = TEXT_ROWS * chart.page.char_height;
        if (across) {
            std::size_t widest = 0;
            for (const double v : {out.lo, out.lo + labelled, out.hi})
                widest = std::max(widest, format_axis_number(axis, v, out.step).size());
            // A label is drawn one cell left of its tick, after a blank.
            room = (static_cast<double>(widest) + 2) * chart.page.char_width;
        }
        if (labelled * length / (out.hi - out.lo) >= room)
            break;
    }
    return out;
}

void chart_axes(chart_state& chart, std::string_view x_caption, std::string_view y_caption, std::uint16_t pen,
                double x_min, double y_min, double x_max, double y_max)
{
    chart.x_caption = cut_text(x_caption, CAPTION_CHARS);
    chart.y_caption = cut_text(y_caption, CAPTION_CHARS);
    // Number 1 makes draw_axes draw the horizontal axis as well.
    chart.y_axis_number = 1;
    // Checked before ordering: 10 to 10 becomes 5 to 15, while 0 to 0 stays and order_window then
    // makes it 0 to 1.
    if (y_min == y_max) {
        y_min *= 0.5;
        y_max *= 1.5;
    }
    order_window(x_min, x_max);
    order_window(y_min, y_max);
    const axis_limits x = axis_range(x_min, x_max);
    const axis_limits y = axis_range(y_min, y_max);
    chart.step_x = x.step;
    chart.step_y = y.step;
    chart_layout(chart, x.lo, y.lo, x.hi, y.hi);
    set_pen(chart, pen);
    draw_axes(chart);
}

void chart_layout(chart_state& chart, double x_min, double y_min, double x_max, double y_max)
{
    chart.tick_length = chart.page.char_height;
    // One label column on the screen (cell 6, no margin) puts origin_x at 54 and origin_y at 24;
    // set_scales reads these, so they come first.
    chart.origin_x = chart.y_axis_columns * COLUMN_CHARS * chart.page.char_width + chart.page.margin_x;
    chart.origin_y = BOTTOM_ROWS * chart.page.char_height + chart.page.margin_y;
    set_scales(chart, x_min, y_min, x_max, y_max);
    chart.label_every_x = LABEL_EVERY;
    chart.label_every_y = LABEL_EVERY;
    // A chart that wants them sets them after its layout.
    chart.decimal_comma = false;
    chart.overrun_x = 0;
}

void set_scales(chart_state& chart, double x_min, double y_min, double x_max, double y_max)
{
    chart.x_min = x_min;
    chart.y_min = y_min;
    chart.x_max = x_max;
    chart.y_max = y_max;
    chart.axis_length_x = chart.page.page_width - chart.origin_x;
    chart.axis_length_y = chart.page.page_height - chart.origin_y;
    chart.scale_x = chart.axis_length_x / (x_max - x_min);
    chart.scale_y = chart.axis_length_y / (y_max - y_min);
}

void draw_axes(chart_state& chart)
{
    // Further y axes, numbered above 1, skip the horizontal axis and stand further left, nine
    // columns for each.
    if (chart.y_axis_number == 1)
        draw_x_axis(chart);
    draw_y_axis(chart);
}

void draw_x_axis(chart_state& chart)
{
    const double cw = chart.page.char_width;
    const double ch = chart.page.char_height;
    const double oy = chart.origin_y;
    const double caption_chars = static_cast<double>(chart.x_caption.size());
    // The caption's full length, measured before the cut to eight characters, still decides where
    // the caption and the last number go.
    chart.x_caption = cut_text(chart.x_caption, X_CAPTION_DRAWN_CHARS);
    const int n = tick_count(chart.x_max - chart.x_min, chart.step_x);

    const double xe = chart.origin_x + chart.axis_length_x + chart.overrun_x;
    // Without room past x_max the arrowhead takes the last tick's place.
    const int last_numbered = chart.overrun_x > 0 ? n : n - 1;
    draw_line(chart, units::device, chart.origin_x, oy, xe, oy);
    move_to(chart, units::device, xe, oy);
    // The arrowhead: two strokes 1.5 character widths back and one width to either side of the
    // axis.
    line_to(chart, units::device, xe - 1.5 * cw, oy - cw);
    line_to(chart, units::device, xe - 1.5 * cw, oy + cw);
    line_to(chart, units::device, xe, oy);

    const double label_y = oy - chart.tick_length - 1.25 * ch;
    const double last_label_x = chart.page.page_width - (caption_chars + 5) * cw;
    for (int i = 0; i <= n; ++i) {
        const double v = i * chart.step_x + chart.x_min;
        const double xd = i * chart.step_x * chart.scale_x + chart.origin_x;
        // Unlabelled ticks are 0.6 of the full length; a labelled tick past last_numbered gets
        // neither a tick nor a number.
        if (i % chart.label_every_x != 0) {
            draw_line(chart, units::device, xd, oy, xd, oy - 0.6 * chart.tick_length);
        } else if (i <= last_numbered) {
            const std::string s = tick_label(chart, chart_axis::horizontal, v, chart.step_x);
            draw_line(chart, units::device, xd, oy, xd, oy - chart.tick_length);
            // Numbers that would reach into the caption at the right end are left out.
            if (last_label_x >= xd)
                chart_text(chart, units::device, s, xd - cw, label_y);
        }
    }
    chart_text(chart, units::device, chart.x_caption, chart.page.page_width - (caption_chars + 2) * cw, label_y);
}

void draw_y_axis(chart_state& chart)
{
    const double cw = chart.page.char_width;
    const double ch = chart.page.char_height;
    chart.y_axis_x = chart.origin_x - (chart.y_axis_number - 1) * COLUMN_CHARS * cw;
    const double yx = chart.y_axis_x;
    const int n = tick_count(chart.y_max - chart.y_min, chart.step_y);

    const double yt = chart.origin_y + chart.axis_length_y;
    draw_line(chart, units::device, yx, chart.origin_y, yx, yt);
    move_to(chart, units::device, yx, yt);
    line_to(chart, units::device, yx - cw, yt - cw);
    line_to(chart, units::device, yx + cw, yt - cw);
    line_to(chart, units::device, yx, yt);

    // Numbers start seven cells and a tick length left of the axis, never left of the page.
    const double lx = std::max(0.0, yx - 7 * cw - chart.tick_length);
    const double dy = 1.05 * cw;
    double top_number = 0;
    for (int i = 0; i <= n; ++i) {
        const double yd = chart.scale_y * chart.step_y * i + chart.origin_y;
        const double v = i * chart.step_y + chart.y_min;
        if (i % chart.label_every_y != 0) {
            draw_line(chart, units::device, yx, yd, yx - 0.75 * chart.tick_length, yd);
        } else if (i < n) {
            const std::string s = tick_label(chart, chart_axis::vertical, v, chart.step_y);
            draw_line(chart, units::device, yx, yd, yx - chart.tick_length, yd);
            // Drops the first of the eight right-aligned columns, leaving seven; the text is
            // raised 1.05 character widths because it hangs from its top-left corner.
            chart_text(chart, units::device, s.substr(1, 7), lx, yd + dy);
            top_number = yd + dy;
        }
    }
    // The caption shares the numbers' column, kept on the page like them. When
    // the highest number reaches into the caption's line, every number keeps
    // its place and the caption moves: up to the page's top edge if that
    // clears the number, else right of the arrowhead.
    const double page_top = chart.page.page_height;
    double caption_x = std::max(0.0, lx - 1.5 * cw);
    double caption_y = page_top - 1.5 * ch;
    // On the screen with page height 500 the caption line is 491: a number top of 480 lifts the
    // caption to 500, one of 490 moves it right of the axis.
    if (top_number > caption_y - TEXT_ROWS * ch) {
        if (top_number <= page_top - TEXT_ROWS * ch)
            caption_y = page_top;
        else
            caption_x = yx + cw;
    }
    chart_text(chart, units::device, chart.y_caption, caption_x, caption_y);
}

std::string format_axis_number(chart_axis axis, double v, double step)
{
    std::string s = "0";
    if (v != 0) {
        const int decimals = integral(v) ? 0 : tick_decimals(step);
        const double size = std::abs(v);
        // Very large or very small values get no decimals; the others get the step's decimals,
        // with leading blanks stripped and trailing zeros cut, so 0.25 at step 0.05 reads 0.25,
        // not 0.250.
        s = size >= 999999 || size <= 0.0001 ? fixed_text(v, 7, 0) : fixed_text(v, 8, decimals);
        s.erase(0, s.find_first_not_of(' '));
        if (!integral(v))
            while (!s.empty() && s.back() == '0')
                s.pop_back();
    }
    if (axis == chart_axis::vertical)
        s = (std::string(8, ' ') + s).substr(s.size());
    return s;
}

void sample_curve(const std::function<double(double)>& f, double x_from, double x_to, curve_samples& samples)
{
    const double h = (x_to - x_from) / SAMPLE_INTERVALS;
    for (int i = 0; i < SAMPLE_POINTS; ++i) {
        samples.x[i] = i * h + x_from;
        samples.y[i] = f(samples.x[i]);
    }
}

void draw_samples(chart_state& chart, const curve_samples& samples)
{
    enum : std::uint8_t { start = 1, follow = 2, skip = 3 };
    std::array<std::uint8_t, SAMPLE_POINTS> flags;
    flags.fill(follow);
    flags[0] = start;
    for (std::size_t i = 0; i < SAMPLE_POINTS; ++i) {
        const double y = samples.y[i];
        // A NaN is outside every window.
        if (!(y >= chart.y_min && y <= chart.y_max)) {
            flags[i] = skip;
            if (i + 1 < SAMPLE_POINTS)
                flags[i + 1] = start;
        }
        if (flags[i] == start)
            move_to(chart, units::world, samples.x[i], y);
        else if (flags[i] == follow)
            line_to(chart, units::world, samples.x[i], y);
    }
}

void plot_function(chart_state& chart, const std::function<double(double)>& f, std::uint16_t pen, double x_from,
                   double x_to)
{
    set_pen(chart, pen);
    curve_samples samples;
    sample_curve(f, x_from, x_to, samples);
    draw_samples(chart, samples);
}

void chart_text(chart_state& chart, units u, std::string_view text, double x, double y)
{
    // A leading '#' is dropped, and every text is drawn after one blank.
    if (text.starts_with('#'))
        text.remove_prefix(1);
    std::string shown = " ";
    shown += text;
    draw_text(chart, u, shown, x, y);
}
