#include "charts/profile_charts.h"

#include "charts/chart_engine.h"
#include "en13384/report.h"

#include <algorithm>
#include <cmath>
#include <memory>

using en13384::draught_state, en13384::load_profile, en13384::load_result, en13384::plant, en13384::profile_line,
    en13384::profile_point, en13384::state_profile, en13384::verification;

namespace {

constexpr double LEGEND_ROW = 2.5;       // character heights
constexpr double LEGEND_SAMPLE = 4;      // character widths of a line's sample
constexpr double SAMPLE_DROP = 0.9;      // character heights below the top of its text
constexpr double LEGEND_GAP = 2;         // character widths between two groups side by side
// Above the plot, in character heights: the arrowhead and the height's caption over the highest number.
constexpr double HEADROOM_ROWS = 4;
constexpr double NUMBER_RISE = 1.05; // character widths a height's number stands above its tick
// The page's margins at most, in character cells.
constexpr double PAGE_MARGIN = 1.5;
// Room left on each side of the values across, in parts of their range, so no line runs on an axis.
constexpr double VALUE_PADDING = 0.04;
// Past the last number across, in character widths besides the caption and the number: the blanks around them.
constexpr double CAPTION_ROOM = 4;
// The two draught states drawn apart in grey as well as in colour.
constexpr dash_pattern MINIMUM_DASH = dash_pattern::solid, MAXIMUM_DASH = dash_pattern::dashed;

struct curve {
    std::vector<profile_line> lines; // drawn apart, under one row of the legend
    std::uint16_t pen;
    dash_pattern dash;
    std::string text; // "_" lowers the rest of a word, as in the report ("P_H")
};

struct legend_group {
    std::string heading; // empty: no heading row
    std::vector<curve> curves;
};

const char* state_heading(draught_state state)
{
    return state == draught_state::minimum ? "Tiraggio minimo" : "Tiraggio massimo";
}

// A constant value over a height range.
profile_line constant_line(double value, double from_m, double to_m)
{
    return {{.height_m = from_m, .value = value}, {.height_m = to_m, .value = value}};
}

dash_pattern state_dash(draught_state state)
{
    return state == draught_state::minimum ? MINIMUM_DASH : MAXIMUM_DASH;
}

void draw_curve(chart_state& chart, const curve& c)
{
    set_pen(chart, c.pen);
    set_dash(chart, c.dash);
    for (const profile_line& line : c.lines) {
        if (line.empty())
            continue;
        move_to(chart, units::world, line.front().value, line.front().height_m);
        for (std::size_t i = 1; i < line.size(); ++i)
            line_to(chart, units::world, line[i].value, line[i].height_m);
    }
    set_dash(chart, dash_pattern::solid);
}

// The text as drawn, after a blank: each "_word" lowered as a subscript.
std::vector<text_piece> pieces_of(std::string_view text)
{
    std::vector<text_piece> out{{.text = " ", .lowered = false}};
    for (const en13384::text_run& run : en13384::text_runs(text))
        out.push_back({.text = run.text, .lowered = run.lowered});
    return out;
}

// Character cells of a UTF-8 text as drawn: its code points but the marks of its subscripts.
double cells(std::string_view text)
{
    double count = 0;
    for (const text_piece& piece : pieces_of(text))
        count += static_cast<double>(
            std::count_if(piece.text.begin(), piece.text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return count - 1; // the blank in front
}

// Where a group of the legend goes: its column's left edge and the top of its first row, device units.
struct legend_place {
    double x = 0, top = 0;
};

struct legend_layout {
    std::vector<legend_place> places; // one per group
    double height = 0;                // of the whole legend, from the page's bottom margin
};

// Rows of a group: its heading, if any, and a row per curve.
double rows_of(const legend_group& group)
{
    return static_cast<double>(group.curves.size() + (group.heading.empty() ? 0 : 1));
}

// The groups side by side under the plot, from the left margin; a group that
// would pass the page's right edge starts a new band below.
legend_layout lay_out_legend(const page_setup& page, const std::vector<legend_group>& groups)
{
    const double cw = page.char_width;
    const double row = LEGEND_ROW * page.char_height;
    legend_layout out;
    std::vector<std::size_t> band_of;
    std::vector<double> band_rows{0};
    double x = page.margin_x;
    for (const legend_group& group : groups) {
        double width = cells(group.heading) + 1;
        for (const curve& c : group.curves)
            width = std::max(width, LEGEND_SAMPLE + 2.5 + cells(c.text));
        width = (width + LEGEND_GAP) * cw;
        if (x > page.margin_x && x + width > page.page_width) {
            x = page.margin_x;
            band_rows.push_back(0);
        }
        out.places.push_back({.x = x, .top = 0});
        band_of.push_back(band_rows.size() - 1);
        band_rows.back() = std::max(band_rows.back(), rows_of(group));
        x += width;
    }
    // Half a row clears the numbers of the horizontal axis.
    double top = 0.5 * row;
    std::vector<double> band_top;
    for (const double rows : band_rows) {
        band_top.push_back(top);
        top += rows * row;
    }
    out.height = top;
    for (std::size_t i = 0; i < out.places.size(); ++i)
        out.places[i].top = page.margin_y + out.height - band_top[band_of[i]];
    return out;
}

// Each curve's sample and text in its colour under its group's black heading.
void draw_legend(chart_state& chart, const std::vector<legend_group>& groups, const legend_layout& layout)
{
    const double cw = chart.page.char_width;
    const double ch = chart.page.char_height;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const double x = layout.places[i].x;
        double y = layout.places[i].top;
        if (!groups[i].heading.empty()) {
            set_pen(chart, BLACK_PEN);
            chart_text(chart, units::device, groups[i].heading, x, y);
            y -= LEGEND_ROW * ch;
        }
        for (const curve& c : groups[i].curves) {
            set_pen(chart, c.pen);
            set_dash(chart, c.dash);
            draw_line(chart, units::device, x + cw, y - SAMPLE_DROP * ch, x + (1 + LEGEND_SAMPLE) * cw, y - SAMPLE_DROP * ch);
            set_dash(chart, dash_pattern::solid);
            draw_pieces(chart, units::device, pieces_of(c.text), x + (1.5 + LEGEND_SAMPLE) * cw, y);
            y -= LEGEND_ROW * ch;
        }
    }
}

// The plot ends below the page's top, so the height's caption keeps its
// place in the numbers' column instead of moving into the plot.
void leave_headroom(chart_state& chart)
{
    chart.axis_length_y -= HEADROOM_ROWS * chart.page.char_height + NUMBER_RISE * chart.page.char_width;
    chart.scale_y = chart.axis_length_y / (chart.y_max - chart.y_min);
}

// The height axis with round labels, the highest at or above the outlet and
// the axis half a step beyond it, so every curve ends inside the plot.
axis_limits height_axis(const chart_state& chart, double lo, double outlet)
{
    axis_limits y = readable_range(chart, chart_axis::vertical, lo, outlet);
    for (int pass = 0; pass < 3; ++pass) {
        const double labelled = y.step * chart.label_every_y;
        const double top = y.lo + std::ceil((outlet - y.lo) / labelled) * labelled + 1.5 * y.step;
        // The longer axis may need a longer step for its labels to stay apart.
        const axis_limits wider = readable_range(chart, chart_axis::vertical, lo, top);
        if (wider.step == y.step) {
            y.hi = top;
            break;
        }
        y = wider;
    }
    return y;
}

// The axis across: padded around every value, numbered from a tick below
// them to one above them, and run on past its last number far enough for the
// arrowhead and the caption, with labels clear of each other.
axis_limits value_axis(chart_state& chart, double lo, double hi)
{
    const double padding = VALUE_PADDING * (hi - lo);
    lo -= padding;
    hi += padding;
    const double width = chart.page.page_width - chart.origin_x;
    double target = hi;
    axis_limits x;
    for (int pass = 0; pass < 4; ++pass) {
        x = readable_range(chart, chart_axis::horizontal, lo, target);
        const double labelled = x.step * chart.label_every_x;
        const double top = x.lo + std::ceil((hi - x.lo) / labelled - 1e-9) * labelled;
        std::size_t widest = 0;
        for (const double v : {x.lo, top})
            widest = std::max(widest, format_axis_number(chart_axis::horizontal, v, x.step).size());
        // The engine places the caption by its bytes.
        const double caption = static_cast<double>(chart.x_caption.size());
        const double overrun = (caption + CAPTION_ROOM + static_cast<double>(widest)) * chart.page.char_width;
        const bool settled = overrun == chart.overrun_x && target == top;
        chart.overrun_x = overrun;
        chart.axis_length_x = width - overrun;
        target = top;
        if (settled)
            break;
    }
    x.hi = target;
    return x;
}

// The legend under the plot, axes around every curve with labels clear of
// each other at this page's size; then the curves and the legend.
void draw_profile(chart_state& chart, std::string_view x_caption, const std::vector<legend_group>& groups,
                  std::string title)
{
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    bool first = true;
    for (const legend_group& group : groups)
        for (const curve& c : group.curves)
            for (const profile_line& line : c.lines) {
                if (line.size() < 2)
                    continue; // a point alone draws nothing: the air of a level duct at T_L
                for (const profile_point& point : line) {
                    x_min = first ? point.value : std::min(x_min, point.value);
                    x_max = first ? point.value : std::max(x_max, point.value);
                    y_min = first ? point.height_m : std::min(y_min, point.height_m);
                    y_max = first ? point.height_m : std::max(y_max, point.height_m);
                    first = false;
                }
            }
    // The printer's wide margins of the property charts would leave a third of the frame empty.
    chart.page.margin_x = std::min(chart.page.margin_x, PAGE_MARGIN * chart.page.char_width);
    chart.page.margin_y = std::min(chart.page.margin_y, PAGE_MARGIN * chart.page.char_height);
    const legend_layout legend = lay_out_legend(chart.page, groups);
    chart.x_caption = x_caption;
    chart.y_caption = "H [m]";
    chart.y_axis_number = 1;
    chart.y_axis_columns = 1;
    chart.title = std::move(title);
    chart_layout(chart, 0, 0, 1, 1);
    chart.decimal_comma = true;
    chart.origin_y += legend.height;
    set_scales(chart, 0, 0, 1, 1);
    leave_headroom(chart);
    const axis_limits x = value_axis(chart, x_min, x_max);
    const axis_limits y = height_axis(chart, y_min, y_max);
    chart.step_x = x.step;
    chart.step_y = y.step;
    set_scales(chart, x.lo, y.lo, x.hi, y.hi);
    chart.axis_length_x -= chart.overrun_x;
    chart.scale_x = chart.axis_length_x / (x.hi - x.lo);
    leave_headroom(chart);
    set_pen(chart, BLACK_PEN);
    draw_axes(chart);
    for (const legend_group& group : groups)
        for (const curve& c : group.curves)
            draw_curve(chart, c);
    draw_legend(chart, groups, legend);
}

legend_group pressure_group(const state_profile& s, std::uint16_t gained_pen, std::uint16_t lost_pen,
                            std::uint16_t running_pen, std::uint16_t limit_pen)
{
    const profile_line& running = s.running_pa;
    const dash_pattern dash = state_dash(s.state);
    const double from = running.front().height_m, to = running.back().height_m;
    legend_group out{state_heading(s.state),
                     {{{s.static_draught_pa}, gained_pen, dash, "P_H tiraggio statico"},
                      {{s.resistance_pa}, lost_pen, dash, "P_R resistenze"},
                      {{running}, running_pen, dash, s.check.left_symbol + " lungo il camino"},
                      {{constant_line(s.check.right, from, to)}, limit_pen, dash, s.check.right_symbol + " limite"}}};
    // The chimney's pressure class: a second limit of the same line, dotted beside the first.
    if (s.excess)
        out.curves.push_back({{constant_line(s.excess->right, from, to)}, limit_pen, dash_pattern::dotted,
                              s.excess->right_symbol + " classe di pressione"});
    return out;
}

legend_group temperature_group(const state_profile& s, std::uint16_t gas_pen, std::uint16_t wall_pen)
{
    const dash_pattern dash = state_dash(s.state);
    // The air in its duct and the flue gas from the appliance: two lines, not joined where they meet.
    return {state_heading(s.state),
            {{{s.air_c, s.gas_c}, gas_pen, dash, "aria e fumi"}, {{s.wall_c}, wall_pen, dash, "parete interna"}}};
}

// The limit of the temperature check, at maximum draught, over the whole height.
legend_group limit_group(const load_profile& profile)
{
    const state_profile& s = profile.maximum;
    const double from = std::min(s.air_c.empty() ? s.gas_c.front().height_m : s.air_c.front().height_m,
                                 s.wall_c.front().height_m);
    const double to = s.gas_c.back().height_m;
    legend_group out{"", {{{constant_line(s.t_ig_c, from, to)}, BLACK_PEN, dash_pattern::solid, "T_ig temperatura limite"}}};
    if (s.t_sp_c != s.t_ig_c)
        out.curves.push_back(
            {{constant_line(s.t_sp_c, from, to)}, GREY_PEN, dash_pattern::dotted, "T_sp punto di rugiada"});
    return out;
}

} // namespace

void pressure_profile_chart(chart_state& chart, const load_profile& profile, std::string_view load_name)
{
    draw_profile(chart, "p [Pa]",
                 {pressure_group(profile.minimum, GREEN_PEN, RED_PEN, BLUE_PEN, BLACK_PEN),
                  pressure_group(profile.maximum, OLIVE_PEN, DARK_RED_PEN, MAGENTA_PEN, GREY_PEN)},
                 "Profilo delle pressioni, " + std::string(load_name));
}

void temperature_profile_chart(chart_state& chart, const load_profile& profile, std::string_view load_name)
{
    draw_profile(chart, "t [°C]",
                 {temperature_group(profile.minimum, RED_PEN, BLUE_PEN),
                  temperature_group(profile.maximum, DARK_RED_PEN, MAGENTA_PEN), limit_group(profile)},
                 "Profilo delle temperature, " + std::string(load_name));
}

std::vector<profile_chart> profile_charts(const plant& p, const verification& v)
{
    std::vector<profile_chart> out;
    const struct {
        const char* key;
        const char* name;
        const load_result& result;
    } loads[] = {{"nominal", "carico nominale", v.nominal}, {"lowest", "carico minimo", v.lowest}};
    for (const auto& load : loads) {
        const auto profile = std::make_shared<const load_profile>(en13384::profile_of(p, load.result));
        const std::string name = load.name;
        out.push_back({"pressure_profile_" + std::string(load.key),
                       [profile, name](chart_state& chart) { pressure_profile_chart(chart, *profile, name); }});
        out.push_back({"temperature_profile_" + std::string(load.key),
                       [profile, name](chart_state& chart) { temperature_profile_chart(chart, *profile, name); }});
    }
    return out;
}
