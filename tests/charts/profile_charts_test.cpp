// The profile charts on the recording device: titles, captions and a legend
// line for every curve in its colour; each curve is the profile's line in
// world units, inside a window with round labels, above the legend; at every
// page size the texts stay on the page and the axis numbers clear of each other.
#include "charts/chart_engine.h"
#include "charts/profile_charts.h"
#include "charts/recording_canvas.h"
#include "en13384/plant_fixture.h"
#include "chart_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace en13384;

namespace {

// Draws one chart procedure at construction on a recording canvas of the given page, by default
// the 1024 x 768 screen. canvas is declared before chart, and both exist before draw_chart fills
// chart with the window, scales and origin that at() reads.
struct drawn_profile {
    explicit drawn_profile(const chart_procedure& draw, page_setup page = screen_page(1024, 768)) : canvas(page)
    {
        draw_chart(chart, canvas, draw);
    }
    // Returns the first recorded text equal to t, leading blanks included, or nullptr when none
    // matches.
    const canvas_text* text(const std::string& t) const
    {
        const auto& texts = canvas.texts();
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const canvas_text& c) { return c.text == t; });
        return it == texts.end() ? nullptr : &*it;
    }
    // Segments of one colour in drawing order; copy_if keeps that order, which expect_curve relies
    // on to pair lines with points.
    std::vector<canvas_segment> segments_in(rgb_colour colour) const
    {
        std::vector<canvas_segment> out;
        std::copy_if(canvas.segments().begin(), canvas.segments().end(), std::back_inserter(out),
                     [&](const canvas_segment& s) { return s.colour == colour; });
        return out;
    }
    // Where a world point lands on the screen page's canvas.
    canvas_point at(double x, double y) const
    {
        // World to device: the offset from the window's minimum, times the scale, plus the origin.
        // For x = x_min this gives origin_x; device y grows upward.
        const double device_x = (x - chart.x_min) * chart.scale_x + chart.origin_x;
        const double device_y = (y - chart.y_min) * chart.scale_y + chart.origin_y;
        // Canvas y grows downward, so device y is taken from the page height: y_min lands at
        // page_height - origin_y.
        return {canvas_coordinate(device_x), canvas_coordinate(chart.page.page_height - device_y)};
    }

    recording_canvas canvas;
    chart_state chart;
};

// Keeps a plant, its verification and its profile charts. The members are initialised in
// declaration order, so verify sees the copied plant and profile_charts sees both.
struct charts_of {
    explicit charts_of(const plant& plant_to_draw)
        : p(plant_to_draw), v(verify(p)), charts(profile_charts(p, v))
    {
    }
    plant p;
    verification v;
    std::vector<profile_chart> charts;
};

// The curve in a colour used by nothing else: its lines join the profile's
// points in order, then comes its sample in the legend.
void expect_curve(const drawn_profile& d, rgb_colour colour, const profile_line& line, const char* what)
{
    // A profile of n points must give n segments of the colour: its n - 1 joins and the legend
    // sample, which comes last and is not compared. For 5 points that is 5 segments, of which the
    // first 4 are checked.
    const std::vector<canvas_segment> drawn = d.segments_in(colour);
    ASSERT_EQ(drawn.size(), line.size()) << what; // line.size() - 1 lines and the sample
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // Each join runs exactly from point i to point i + 1 as mapped by at(), so no point may be
        // skipped or merged.
        EXPECT_EQ(drawn[i].from, d.at(line[i].value, line[i].height_m)) << what << " " << i;
        EXPECT_EQ(drawn[i].to, d.at(line[i + 1].value, line[i + 1].height_m)) << what << " " << i;
    }
}

} // namespace

TEST(profile_charts, four_charts_named_for_what_and_which_load_they_show)
{
    const charts_of gas(en13384_fixture::gas_boiler());
    // The charts come in this order: pressure and temperature at nominal load, then at lowest
    // load. Later tests pick charts by these indices.
    ASSERT_EQ(gas.charts.size(), 4u);
    const struct {
        const char* name;
        const char* title;
        const char* x_caption;
    } expected[] = {
        {"pressure_profile_nominal", "Profilo delle pressioni, carico nominale", " p [Pa]"},
        {"temperature_profile_nominal", "Profilo delle temperature, carico nominale", " t [°C]"},
        {"pressure_profile_lowest", "Profilo delle pressioni, carico minimo", " p [Pa]"},
        {"temperature_profile_lowest", "Profilo delle temperature, carico minimo", " t [°C]"},
    };
    // Each of the four charts is drawn once and checked for its name, its title and both axis
    // captions.
    for (std::size_t i = 0; i < 4; ++i) {
        const drawn_profile d(gas.charts[i].draw);
        EXPECT_EQ(gas.charts[i].name, expected[i].name);
        EXPECT_EQ(d.chart.title, expected[i].title);
        // Captions are recorded with a leading blank, so the search uses the same string.
        EXPECT_NE(d.text(expected[i].x_caption), nullptr) << expected[i].name;
        EXPECT_NE(d.text(" H [m]"), nullptr) << expected[i].name;
    }
    // The lowest load's own figures, not the nominal's.
    const load_profile lowest = profile_of(gas.p, gas.v.lowest);
    // Chart 2 must draw the lowest load's running pressure in blue, as profile_of gives it for the
    // lowest verified load.
    expect_curve(drawn_profile(gas.charts[2].draw), BLUE, lowest.minimum.running_pa, "P_Z, lowest load");
}

TEST(profile_charts, the_pressure_chart_draws_each_states_lines_in_the_legends_colours)
{
    const struct {
        const char* name;
        plant p;
        const char *running_min, *limit_min, *running_max, *limit_max;
    } cases[] = {
        {"negative pressure", en13384_fixture::gas_boiler(), " P_Z lungo il camino", " P_Ze limite",
         " P_Zmax lungo il camino", " P_Zemax limite"},
        {"positive pressure", [] {
             // Positive pressure renames the running and limit rows to their P_ZO forms, as this
             // case's expected strings show.
             plant p = en13384_fixture::gas_boiler();
             p.pressure = pressure_mode::positive;
             p.nominal.pressure_pa = 50;
             p.nominal.min_pressure_pa = -10;
             return p;
         }(),
         " P_ZO lungo il camino", " P_ZOe limite", " P_ZOmin lungo il camino", " P_ZOemin limite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const charts_of charts(c.p);
        const drawn_profile d(charts.charts[0].draw);
        const load_profile profile = profile_of(c.p, charts.v.nominal);
        const struct {
            const char* text;
            rgb_colour colour;
        } legend[] = {
            {" Tiraggio minimo", BLACK}, {" P_H tiraggio statico", GREEN}, {" P_R resistenze", RED},
            {c.running_min, BLUE}, {c.limit_min, BLACK}, {" Tiraggio massimo", BLACK},
            {" P_H tiraggio statico", OLIVE}, {" P_R resistenze", DARK_RED}, {c.running_max, MAGENTA},
            {c.limit_max, GREY},
        };
        // In the order above, each state's rows one under the other.
        const auto& texts = d.canvas.texts();
        // The legend starts at the first " Tiraggio minimo"; the ten rows must follow it among the
        // recorded texts, in this order and in these colours.
        const auto first = std::find_if(texts.begin(), texts.end(), [](const canvas_text& t) { return t.text == " Tiraggio minimo"; });
        // Guards the indexing below: when the text is missing, first is end and the distance is 0.
        ASSERT_GE(texts.end() - first, static_cast<long>(std::size(legend)));
        for (std::size_t i = 0; i < std::size(legend); ++i) {
            EXPECT_EQ(first[static_cast<long>(i)].text, legend[i].text);
            EXPECT_EQ(first[static_cast<long>(i)].colour, legend[i].colour) << legend[i].text;
            // Each row lies below the one before it, except the maximum state's heading, whose
            // position is not compared with the minimum state's last row.
            if (i > 0 && legend[i].text != std::string(" Tiraggio massimo")) {
                EXPECT_GT(first[static_cast<long>(i)].at.y, first[static_cast<long>(i) - 1].at.y) << legend[i].text;
            }
        }
        expect_curve(d, GREEN, profile.minimum.static_draught_pa, "P_H, minimum draught");
        expect_curve(d, RED, profile.minimum.resistance_pa, "P_R, minimum draught");
        expect_curve(d, BLUE, profile.minimum.running_pa, "P_Z, minimum draught");
        expect_curve(d, OLIVE, profile.maximum.static_draught_pa, "P_H, maximum draught");
        expect_curve(d, DARK_RED, profile.maximum.resistance_pa, "P_R, maximum draught");
        expect_curve(d, MAGENTA, profile.maximum.running_pa, "P_Z, maximum draught");
        // The limit of maximum draught, up the chimney from its inlet.
        const profile_line& running = profile.maximum.running_pa;
        // The grey limit is a vertical line at check.right, from the running curve's first height
        // to its last; as a two-point line it expects one join and the sample.
        expect_curve(d, GREY, {{running.front().height_m, profile.maximum.check.right},
                               {running.back().height_m, profile.maximum.check.right}}, "P_Ze, maximum draught");
    }
}

TEST(profile_charts, the_temperature_chart_shows_the_dew_point_only_where_it_is_not_the_limit)
{
    plant wet = en13384_fixture::gas_boiler();
    wet.site.wet = true; // T_ig 0 °C
    plant dry = wet;
    dry.site.wet = false; // T_ig = T_sp
    for (const plant* p : {&wet, &dry}) {
        const charts_of charts(*p);
        // Chart 1 is the temperature chart at nominal load.
        const drawn_profile d(charts.charts[1].draw);
        const load_profile profile = profile_of(*p, charts.v.nominal);
        SCOPED_TRACE(p->site.wet ? "wet" : "dry");
        for (const auto& [text, colour] : {std::pair{" aria e fumi", RED}, {" parete interna", BLUE},
                                           {" T_ig temperatura limite", BLACK}}) {
            const canvas_text* t = d.text(text);
            ASSERT_NE(t, nullptr) << text;
            EXPECT_EQ(t->colour, colour) << text;
        }
        // The dew point has its own legend row only when the site is wet; when dry, T_ig equals
        // T_sp and no separate row is drawn.
        EXPECT_EQ(d.text(" T_sp punto di rugiada") != nullptr, p->site.wet);
        expect_curve(d, RED, profile.minimum.gas_c, "gas, minimum draught");
        expect_curve(d, BLUE, profile.minimum.wall_c, "wall, minimum draught");
        expect_curve(d, DARK_RED, profile.maximum.gas_c, "gas, maximum draught");
        expect_curve(d, MAGENTA, profile.maximum.wall_c, "wall, maximum draught");
        // Grey is the dew point line: one join and its sample when wet, nothing when dry.
        EXPECT_EQ(d.segments_in(GREY).size(), p->site.wet ? 2u : 0u);
    }
}

TEST(profile_charts, the_window_has_round_labels_below_the_curves_and_the_legend_below_the_axis)
{
    plant p = en13384_fixture::gas_boiler();
    p.supply = std::vector<segment>{en13384_fixture::round_segment(2, 1.5, 0.1)}; // inlet 1.5 m below the appliance
    const charts_of charts(p);
    for (const profile_chart& c : charts.charts) {
        SCOPED_TRACE(c.name);
        const drawn_profile d(c.draw);
        // The lower ends on a labelled tick (every second), so labels read 0, 5, 10 ... and not 2.5, 7.5.
        EXPECT_DOUBLE_EQ(std::remainder(d.chart.x_min, 2 * d.chart.step_x), 0);
        EXPECT_DOUBLE_EQ(std::remainder(d.chart.y_min, 2 * d.chart.step_y), 0);
        // The supply inlet at -1.5 m must lie inside the window, so y_min is below it.
        EXPECT_LT(d.chart.y_min, -1.5);
        const canvas_text* legend = d.text(" Tiraggio minimo");
        ASSERT_NE(legend, nullptr);
        // Every curve point above and right of the axes, the legend under the axis and its numbers.
        const auto& all = d.canvas.segments();
        const canvas_point origin = d.at(d.chart.x_min, d.chart.y_min);
        for (rgb_colour colour : {GREEN, RED, BLUE, OLIVE, DARK_RED, MAGENTA}) {
            const std::vector<canvas_segment> curve = d.segments_in(colour);
            for (std::size_t i = 0; i + 1 < curve.size(); ++i) // the last is the legend's sample
                for (const canvas_point point : {curve[i].from, curve[i].to}) {
                    // Strictly right of and above the origin: on the canvas, above means a smaller
                    // y, and no curve point may sit on an axis.
                    EXPECT_GT(point.x, origin.x);
                    EXPECT_LT(point.y, origin.y);
                }
        }
        // Canvas y grows downward: the legend's anchor lies more than two character heights below
        // the origin, under the axis and its numbers.
        EXPECT_GT(legend->at.y, origin.y + 2 * static_cast<int>(d.chart.page.char_height));
        // The whole chart stays under a thousand segments.
        EXPECT_LT(all.size(), 1000u);
    }
}

namespace {

// A page the size of a chart view, as the window gives it.
page_setup view_sized(int width, int height)
{
    // Starts from the screen page's settings, then sets the page size to the view's own; the casts
    // to std::uint16_t keep sides up to 65535 exact.
    page_setup page = screen_page(width, height);
    page.page_width = static_cast<std::uint16_t>(width);
    page.page_height = static_cast<std::uint16_t>(height);
    return page;
}

int cells_of(const std::string& text)
{
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): " t [°C]" is 8 bytes, the
    // degree sign taking two, and 7 cells.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An axis number as the charts write it, with a decimal comma; NaN for any other text.
double number_of(std::string text)
{
    // A decimal point marks a number that is not written the charts' way, so such a text does not
    // count as a number.
    if (text.find('.') != std::string::npos)
        return NAN;
    // The comma becomes a point for strtod, which must read the whole text: " 2,5" gives 2.5,
    // while "", "-" or "5 m" give NaN.
    std::replace(text.begin(), text.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' ? v : NAN;
}

// Captions such as " H [m]" are not numbers.
bool is_number(const std::string& text)
{
    return !std::isnan(number_of(text));
}

} // namespace

TEST(profile_charts, texts_stay_on_the_page_and_axis_numbers_clear_of_each_other_at_every_size)
{
    const struct {
        const char* name;
        page_setup page;
    } pages[] = {
        {"the window's chart at 1229 x 691", view_sized(360, 520)},
        {"a small chart", view_sized(260, 300)},
        {"a wide, low chart", view_sized(900, 320)},
        {"the report's page", printer_page(4760, 6814)},
    };
    const charts_of gas(en13384_fixture::gas_boiler());
    for (const auto& page : pages)
        for (const profile_chart& c : gas.charts) {
            SCOPED_TRACE(std::string(page.name) + ", " + c.name);
            const drawn_profile d(c.draw, page.page);
            // Cell width and row height (twice the character height) are rounded up, so the checks
            // allow for more room rather than less.
            const int cw = static_cast<int>(std::ceil(page.page.char_width));
            const int line = static_cast<int>(std::ceil(2 * page.page.char_height));
            const canvas_point origin = d.at(d.chart.x_min, d.chart.y_min);
            std::vector<canvas_text> across, up;
            for (const canvas_text& t : d.canvas.texts()) {
                // Each text must start on the page and end inside it, taken as cells_of cells wide
                // and one row high.
                EXPECT_GE(t.at.x, 0) << t.text;
                EXPECT_GE(t.at.y, 0) << t.text;
                EXPECT_LE(t.at.x + cells_of(t.text) * cw, page.page.page_width) << t.text;
                EXPECT_LE(t.at.y + line, page.page.page_height) << t.text;
                if (!is_number(t.text))
                    continue;
                // Numbers below the origin belong to the horizontal axis, and the rest that lie
                // left of it to the vertical axis; numbers elsewhere are ignored.
                if (t.at.y > origin.y)
                    across.push_back(t);
                else if (t.at.x < origin.x)
                    up.push_back(t);
            }
            // At least three numbers on each axis, so the spacing checks below have something to
            // compare.
            ASSERT_GE(across.size(), 3u);
            ASSERT_GE(up.size(), 3u);
            // Boxes are cells × cw wide and one character high; the strict comparisons let boxes
            // that only touch pass.
            const auto overlap = [&](const canvas_text& a, const canvas_text& b) {
                const int height = static_cast<int>(std::ceil(page.page.char_height));
                return a.at.x < b.at.x + cells_of(b.text) * cw && b.at.x < a.at.x + cells_of(a.text) * cw &&
                       a.at.y < b.at.y + height && b.at.y < a.at.y + height;
            };
            // The units' captions cover no number of either axis, and stand a blank apart from those beside them.
            for (const char* caption : {c.name.starts_with("pressure") ? " p [Pa]" : " t [°C]", " H [m]"}) {
                const canvas_text* shown = d.text(caption);
                ASSERT_NE(shown, nullptr) << caption;
                // One blank cell is added on each side, by moving left by cw and appending a
                // space, so a caption that touches a number counts as covering it.
                canvas_text widened = *shown;
                widened.at.x -= cw;
                widened.text += " ";
                for (const std::vector<canvas_text>* numbers : {&across, &up})
                    for (const canvas_text& number : *numbers)
                        EXPECT_FALSE(overlap(widened, number)) << caption << " covers " << number.text;
            }
            // Sorted left to right, each number must start at least one blank cell past the end of
            // the one before: "10" at x 100 with cw 8 puts the next number at 124 or later.
            std::sort(across.begin(), across.end(), [](const canvas_text& a, const canvas_text& b) { return a.at.x < b.at.x; });
            for (std::size_t i = 1; i < across.size(); ++i)
                EXPECT_GE(across[i].at.x, across[i - 1].at.x + (cells_of(across[i - 1].text) + 1) * cw)
                    << across[i - 1].text << " and " << across[i].text;
            // Sorted top to bottom, each vertical number must be at least one row below the one
            // above it.
            std::sort(up.begin(), up.end(), [](const canvas_text& a, const canvas_text& b) { return a.at.y < b.at.y; });
            for (std::size_t i = 1; i < up.size(); ++i)
                EXPECT_GE(up[i].at.y, up[i - 1].at.y + line) << up[i - 1].text << " and " << up[i].text;
        }
}

TEST(profile_charts, curves_stay_inside_the_plot_under_the_captions_and_the_height_axis_reaches_the_outlet)
{
    const struct {
        const char* name;
        plant p;
    } plants[] = {{"gas boiler", en13384_fixture::gas_boiler()},
                  {"twelve segments", en13384_fixture::twelve_segment_plant()}};
    const struct {
        const char* name;
        page_setup page;
    } pages[] = {{"the screen", screen_page(1024, 768)}, {"the window's chart", view_sized(360, 520)},
                 {"a wide, low chart", view_sized(900, 320)}, {"the report's page", printer_page(4760, 3200)}};
    for (const auto& [plant_name, p] : plants) {
        const charts_of charts(p);
        // The outlet: the connecting pipe's and the chimney's rises above the appliance.
        double outlet = 0;
        for (const auto* section : {&p.connector, &p.chimney})
            for (const segment& s : *section)
                outlet += s.height_m;
        for (const auto& [page_name, page] : pages)
            for (const profile_chart& c : charts.charts) {
                SCOPED_TRACE(std::string(plant_name) + ", " + page_name + ", " + c.name);
                const drawn_profile d(c.draw, page);
                const canvas_point low = d.at(d.chart.x_min, d.chart.y_min);
                const canvas_point high = d.at(d.chart.x_max, d.chart.y_max);
                // The highest number of the height axis stands at or above the outlet.
                double top_number = -1e9;
                for (const canvas_text& t : d.canvas.texts())
                    if (is_number(t.text) && t.at.x < low.x)
                        top_number = std::max(top_number, number_of(t.text));
                EXPECT_GE(top_number, outlet);
                // The height's caption stays in the numbers' column above them, out of the plot where the curves run.
                const canvas_text* caption = d.text(" H [m]");
                ASSERT_NE(caption, nullptr);
                // The caption's right end, counted with the truncated character width, must not
                // pass the vertical axis.
                EXPECT_LE(caption->at.x + cells_of(caption->text) * static_cast<int>(page.char_width), low.x);
                // Room above the plot for the axis' arrowhead: the plot ends below the page's top.
                EXPECT_GT(high.y, 0);
                for (rgb_colour colour : {GREEN, RED, BLUE, OLIVE, DARK_RED, MAGENTA}) {
                    const std::vector<canvas_segment> curve = d.segments_in(colour);
                    for (std::size_t i = 0; i + 1 < curve.size(); ++i) // the last is the legend's sample
                        for (const canvas_point point : {curve[i].from, curve[i].to}) {
                            // The bounds are inclusive, so points may lie on the plot's edges;
                            // low.y is the bottom because canvas y grows downward.
                            EXPECT_GE(point.x, low.x);
                            EXPECT_LE(point.x, high.x);
                            EXPECT_LE(point.y, low.y);
                            EXPECT_GE(point.y, high.y);
                        }
                }
            }
    }
}

namespace {

// A positive-pressure gas boiler with the given appliance pressure and chimney pressure class; 400
// against a class of 200 makes the excess line appear.
plant positive_with_class(double appliance_pressure_pa, double class_pa)
{
    plant p = en13384_fixture::gas_boiler();
    p.pressure = pressure_mode::positive;
    p.nominal.pressure_pa = appliance_pressure_pa;
    p.nominal.min_pressure_pa = -15;
    p.chimney_pressure_class_pa = class_pa;
    return p;
}

// Every value a chart draws along the height: its curves and its limits.
std::vector<double> drawn_values(const load_profile& profile, bool pressure)
{
    // Collects, for the minimum and the maximum state, the points of every line of the chart's
    // kind, then its limits: check.right and any class excess for pressure, and T_ig and T_sp for
    // temperature.
    std::vector<double> out;
    for (const state_profile* s : {&profile.minimum, &profile.maximum}) {
        const auto lines = pressure ? std::vector{&s->static_draught_pa, &s->resistance_pa, &s->running_pa}
                                    : std::vector{&s->air_c, &s->gas_c, &s->wall_c};
        for (const profile_line* line : lines)
            if (line->size() > 1) // a point alone draws nothing
                for (const profile_point& point : *line)
                    out.push_back(point.value);
        if (pressure) {
            out.push_back(s->check.right);
            // The excess is optional and adds a value only when present.
            if (s->excess)
                out.push_back(s->excess->right);
        } else {
            out.insert(out.end(), {s->t_ig_c, s->t_sp_c});
        }
    }
    return out;
}

} // namespace

// The numbers across read with a decimal comma, run from below every drawn
// value to above it with room on both sides, and the caption takes no number's place.
TEST(profile_charts, every_value_and_limit_lies_inside_the_numbered_range_clear_of_the_axes)
{
    const struct {
        const char* name;
        plant p;
    } plants[] = {
        {"gas boiler", en13384_fixture::gas_boiler()},
        {"positive pressure beyond its class", positive_with_class(400, 200)},
        {"a low flue: heights in halves", [] {
             plant p = en13384_fixture::gas_boiler();
             p.chimney.front().length_m = p.chimney.front().height_m = 3;
             return p;
         }()},
    };
    const struct {
        const char* name;
        page_setup page;
    } pages[] = {{"the screen", screen_page(1024, 768)}, {"the window's chart", view_sized(360, 520)},
                 {"the report's page", printer_page(6814, 4200)}};
    for (const auto& [plant_name, p] : plants) {
        const charts_of charts(p);
        for (const auto& [page_name, page] : pages)
            for (std::size_t i = 0; i < charts.charts.size(); ++i) {
                const profile_chart& c = charts.charts[i];
                SCOPED_TRACE(std::string(plant_name) + ", " + page_name + ", " + c.name);
                const drawn_profile d(c.draw, page);
                const canvas_point origin = d.at(d.chart.x_min, d.chart.y_min);
                double lowest = INFINITY, highest = -INFINITY;
                bool any_fraction = false;
                for (const canvas_text& t : d.canvas.texts()) {
                    // With leading blanks dropped, a text made only of digits, signs, points and
                    // commas is checked for a point; number_of would otherwise turn it into NaN
                    // and skip it without notice.
                    const std::string shown = t.text.substr(t.text.find_first_not_of(' '));
                    if (shown.find_first_not_of("-0123456789.,") == std::string::npos) {
                        EXPECT_EQ(shown.find('.'), std::string::npos) << "a decimal point in " << t.text;
                    }
                    if (!is_number(t.text))
                        continue;
                    // Any number with a comma, on either axis, counts as a fraction.
                    any_fraction = any_fraction || t.text.find(',') != std::string::npos;
                    // Only numbers below the origin, those of the horizontal axis, set the
                    // numbered range.
                    if (t.at.y > origin.y) {
                        lowest = std::min(lowest, number_of(t.text));
                        highest = std::max(highest, number_of(t.text));
                    }
                }
                if (std::string(plant_name).starts_with("a low")) {
                    EXPECT_TRUE(any_fraction) << "the heights step by 0,5 m";
                }
                // The last number stands at the window's end, under its tick.
                EXPECT_DOUBLE_EQ(highest, d.chart.x_max);
                // Charts 0 and 1 are at nominal load and charts 2 and 3 at lowest load, in the
                // order checked by the first test.
                const load_profile profile = profile_of(charts.p, i < 2 ? charts.v.nominal : charts.v.lowest);
                // Room is 2% of the window: for a window from -50 to 150 it is 4, so each value
                // must lie between lowest + 4 and highest - 4.
                const double room = 0.02 * (d.chart.x_max - d.chart.x_min);
                for (const double v : drawn_values(profile, c.name.starts_with("pressure"))) {
                    EXPECT_GE(v, lowest + room) << v;
                    EXPECT_LE(v, highest - room) << v;
                }
            }
    }
}

TEST(profile_charts, in_positive_pressure_the_chimneys_class_is_drawn_beside_the_allowed_pressure)
{
    const charts_of over(positive_with_class(400, 200));
    const drawn_profile d(over.charts[0].draw);
    const load_profile profile = profile_of(over.p, over.v.nominal);
    // Only the minimum state exceeds the class, at 200 Pa; the maximum state has no excess.
    ASSERT_TRUE(profile.minimum.excess);
    EXPECT_EQ(profile.minimum.excess->right, 200);
    EXPECT_FALSE(profile.maximum.excess);
    const canvas_text* legend = d.text(" P_Zexcess classe di pressione");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->colour, BLACK);
    // A dotted black line at 200 Pa up the chimney, then the legend's sample.
    std::vector<canvas_segment> dotted;
    // Dotted black segments: the excess line and its legend sample, nothing else.
    for (const canvas_segment& s : d.canvas.segments())
        if (s.dash == dash_pattern::dotted && s.colour == BLACK)
            dotted.push_back(s);
    const profile_line& running = profile.minimum.running_pa;
    ASSERT_EQ(dotted.size(), 2u);
    // A vertical line at 200 Pa, from the running curve's first height to its last.
    EXPECT_EQ(dotted[0].from, d.at(200, running.front().height_m));
    EXPECT_EQ(dotted[0].to, d.at(200, running.back().height_m));

    // Without a class, no such line.
    plant no_class = positive_with_class(400, 200);
    // Resetting the optional class removes both the excess line and its legend row.
    no_class.chimney_pressure_class_pa.reset();
    const charts_of without(no_class);
    EXPECT_EQ(drawn_profile(without.charts[0].draw).text(" P_Zexcess classe di pressione"), nullptr);
}

TEST(profile_charts, legends_lower_subscripts_and_the_states_differ_in_dashes_as_well_as_hues)
{
    const charts_of gas(en13384_fixture::gas_boiler());
    for (const profile_chart& c : gas.charts) {
        SCOPED_TRACE(c.name);
        const drawn_profile d(c.draw);
        for (const canvas_text& t : d.canvas.texts())
            for (const text_piece& piece : t.pieces)
                EXPECT_EQ(piece.text.find('_'), std::string::npos) << t.text;
        // Minimum draught whole, maximum draught dashed, legend samples included.
        const bool pressure = c.name.starts_with("pressure");
        // The expected dash for each colour: the minimum state solid, the maximum dashed, with a
        // different colour set for the pressure and the temperature charts.
        for (const auto& [colour, dash] : pressure ? std::vector{std::pair{GREEN, dash_pattern::solid}, {BLUE, dash_pattern::solid},
                                                                 {OLIVE, dash_pattern::dashed}, {MAGENTA, dash_pattern::dashed}}
                                                   : std::vector{std::pair{RED, dash_pattern::solid}, {BLUE, dash_pattern::solid},
                                                                 {DARK_RED, dash_pattern::dashed}, {MAGENTA, dash_pattern::dashed}}) {
            const std::vector<canvas_segment> drawn = d.segments_in(colour);
            ASSERT_FALSE(drawn.empty());
            for (const canvas_segment& s : drawn)
                EXPECT_EQ(s.dash, dash);
        }
    }
    const drawn_profile pressure(gas.charts[0].draw);
    const canvas_text* gained = pressure.text(" P_H tiraggio statico");
    ASSERT_NE(gained, nullptr);
    // " P_H tiraggio statico" is split into four pieces: the blank, P, the lowered H and the rest.
    EXPECT_EQ(gained->pieces, (std::vector<text_piece>{{.text = " ", .lowered = false}, {.text = "P", .lowered = false},
                                                       {.text = "H", .lowered = true},
                                                       {.text = " tiraggio statico", .lowered = false}}));
    const drawn_profile temperature(gas.charts[1].draw);
    const canvas_text* limit = temperature.text(" T_ig temperatura limite");
    ASSERT_NE(limit, nullptr);
    // By the same split, piece 2 is the lowered subscript ig.
    EXPECT_TRUE(limit->pieces.at(2).lowered);
    EXPECT_EQ(limit->pieces.at(2).text, "ig");
}

TEST(profile_charts, the_air_in_its_duct_and_the_flue_gas_are_not_joined_at_the_appliance)
{
    plant p = en13384_fixture::gas_boiler();
    // A cold air temperature for maximum draught and a supply duct make the maximum state's air
    // curve end at 0 m apart from the gas curve's start.
    p.site.air_temperature_max_draught_c = -15;
    p.supply = std::vector<segment>{en13384_fixture::round_segment(2, 1.5, 0.1)}; // inlet 1.5 m below the appliance
    const charts_of charts(p);
    const drawn_profile d(charts.charts[1].draw);
    const load_profile profile = profile_of(p, charts.v.nominal);
    const state_profile& s = profile.maximum;
    ASSERT_FALSE(s.air_c.empty());
    // Both points are at height 0 m: the air's last point and the gas's first, which must differ
    // on the canvas.
    const canvas_point air = d.at(s.air_c.back().value, 0), gas = d.at(s.gas_c.front().value, 0);
    ASSERT_NE(air, gas);
    // No dark red segment may join them in either direction, so the two curves stay separate
    // lines.
    for (const canvas_segment& segment : d.segments_in(DARK_RED))
        EXPECT_FALSE((segment.from == air && segment.to == gas) || (segment.from == gas && segment.to == air));
    // Two lines of one legend row: the air's, the flue gas's and the sample.
    EXPECT_EQ(d.segments_in(RED).size(), (profile.minimum.air_c.size() - 1) + (profile.minimum.gas_c.size() - 1) + 1);
}
