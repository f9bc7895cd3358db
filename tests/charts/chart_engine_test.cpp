#include "charts/chart_engine.h"
#include "charts/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// The chart window's screen page on a 1024 x 768 screen: page 1014 x 688, origin (54, 24).
class chart_on_screen : public testing::Test {
protected:
    chart_on_screen() { begin_page(chart, canvas); chart.y_axis_columns = 1; }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const canvas_text& t : canvas.texts())
            out.push_back(t.text);
        return out;
    }
    const canvas_text* text_of(const std::string& text) const
    {
        for (const canvas_text& t : canvas.texts())
            if (t.text == text)
                return &t;
        return nullptr;
    }

    recording_canvas canvas{screen_page(1024, 768)};
    chart_state chart;
};

} // namespace

TEST(nice_step_index, picks_the_table_value_at_or_below_the_range)
{
    const struct {
        double range;
        int index;
        double value;
    } cases[] = {
        {0, 1, 0.00001},          {0.000001, 1, 0.00001},    {0.00001, 1, 0.00001}, {0.00002, 2, 0.00002},
        {7, 18, 5},               {110, 22, 100},            {300, 23, 200},        {99999999, 39, 50000000},
        {100000000, 40, 100000000}, {2e9, 40, 100000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nice_step_index(c.range), c.index) << c.range;
        EXPECT_EQ(nice_step(nice_step_index(c.range)), c.value) << c.range;
    }
}

TEST(axis_range, rounds_outward_to_a_twentieth_of_the_table_value)
{
    const struct {
        double lo, hi;
        axis_limits rounded;
    } cases[] = {
        {10, 120, {10, 125, 5}},      // range 110: step 5; a positive upper limit always gains a step
        {100, 400, {100, 410, 10}},   // range 300: step 10
        {1, 8, {1, 8.25, 0.25}},      // range 7: step 0.25
        {-10, 15, {-11, 16, 1}},      // a negative lower limit on a step moves one step further out
        {12, 2400, {0, 2500, 100}},   // a positive lower limit moves toward zero
        {-40, -12.5, {-41, -12, 1}},  // a negative upper limit moves toward zero
        {0, 0.5, {0, 0.525, 0.025}},
    };
    for (const auto& c : cases) {
        const axis_limits r = axis_range(c.lo, c.hi);
        EXPECT_DOUBLE_EQ(r.step, c.rounded.step) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(r.lo, c.rounded.lo) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(r.hi, c.rounded.hi) << c.lo << " " << c.hi;
    }
}

TEST_F(chart_on_screen, a_constant_vertical_range_is_widened_and_every_window_comes_out_the_right_way_up)
{
    const struct {
        double y_lo, y_hi;
        double y_min, y_max, step_y;
    } cases[] = {
        {20, 20, 10, 31, 1},     // widened to 10 and 30
        {-20, -20, -31, -10, 1}, // widened to -10 and -30, the wrong way up
        {0, 0, 0, 1.05, 0.05},   // a constant 0 gets a window one unit high
        {54, 39, 39, 54.5, 0.5}, // limits given upside down
    };
    for (const auto& c : cases) {
        canvas.clear();
        chart_axes(chart, "x", "y", 0, 10, c.y_lo, 120, c.y_hi);
        EXPECT_DOUBLE_EQ(chart.y_min, c.y_min) << c.y_lo;
        EXPECT_DOUBLE_EQ(chart.y_max, c.y_max) << c.y_lo;
        EXPECT_DOUBLE_EQ(chart.step_y, c.step_y) << c.y_lo;
        EXPECT_GT(chart.scale_y, 0) << c.y_lo;
        // The horizontal range is never widened.
        EXPECT_DOUBLE_EQ(chart.x_min, 10);
        EXPECT_DOUBLE_EQ(chart.x_max, 125);
    }
}

TEST_F(chart_on_screen, world_origin_lands_on_the_axes_corner)
{
    chart_axes(chart, "N[kw]", "[kg/h]", 0, 10, 16, 120, 327);
    EXPECT_EQ(chart.page.page_width, 1014);
    EXPECT_EQ(chart.page.page_height, 688);
    EXPECT_DOUBLE_EQ(chart.origin_x, 54);
    EXPECT_DOUBLE_EQ(chart.origin_y, 24);
    canvas.clear();
    draw_line(chart, units::world, chart.x_min, chart.y_min, chart.x_max, chart.y_max);
    ASSERT_EQ(canvas.segments().size(), 1u);
    EXPECT_EQ(canvas.segments()[0].from, (canvas_point{54, 664}));
}

TEST_F(chart_on_screen, horizontal_labels_stop_short_of_the_caption_and_the_last_tick)
{
    // Range 10..125 in steps of 5: ticks i = 0..23, numbers at even i below 23.
    chart_axes(chart, "N[kw]", "[kg/h]", 0, 10, 16, 120, 327);
    std::vector<std::string> labels;
    for (const canvas_text& t : canvas.texts())
        if (t.at.y == 677) // 688 - (24 - 6 - 7.5)
            labels.push_back(t.text);
    // 120 (i = 22, at x 972) is closer than (5 + 5) x 6 to the right edge: its number is left out.
    EXPECT_EQ(labels, (std::vector<std::string>{" 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80", " 90",
                                                " 100", " 110", " N[kw]"}));
    ASSERT_NE(text_of(" 10"), nullptr);
    EXPECT_EQ(text_of(" 10")->at.x, 48);
    EXPECT_EQ(text_of(" N[kw]")->at.x, 1014 - 7 * 6);

    std::set<int> major, minor;
    for (const canvas_segment& s : canvas.segments())
        if (s.from.y == 664 && s.from.x == s.to.x && s.to.y == 670)
            major.insert(s.from.x);
        else if (s.from.y == 664 && s.from.x == s.to.x && s.to.y == 667)
            minor.insert(s.from.x);
    EXPECT_EQ(major.size(), 12u); // i = 0, 2, ..., 22: the tick of 120 stays
    EXPECT_TRUE(major.contains(972));
    EXPECT_EQ(minor.size(), 12u); // i = 1, 3, ..., 23
    EXPECT_GE(*minor.rbegin(), 1013);
}

TEST_F(chart_on_screen, the_last_tick_of_an_even_count_is_not_drawn)
{
    chart.step_x = 1;
    chart.step_y = 1;
    chart.x_caption = "x";
    chart_layout(chart, 0, 0, 20, 20);
    draw_x_axis(chart);
    std::set<int> ticks;
    std::vector<std::string> labels;
    for (const canvas_segment& s : canvas.segments())
        if (s.from.x == s.to.x && s.from.y == 664) // the arrowhead's back stands off the axis
            ticks.insert(s.from.x);
    for (const canvas_text& t : canvas.texts())
        labels.push_back(t.text);
    EXPECT_EQ(ticks.size(), 20u); // i = 0 to 19
    EXPECT_FALSE(ticks.contains(1014));
    EXPECT_EQ(labels, (std::vector<std::string>{" 0", " 2", " 4", " 6", " 8", " 10", " 12", " 14", " 16", " 18",
                                                " x"}));
}

TEST_F(chart_on_screen, a_ten_character_caption_is_drawn_with_eight_but_placed_as_ten)
{
    // x 0..19.5 in steps of 0.5: the number 18 stands at x 940.
    chart_axes(chart, "ABCDEFGHIJKL", "VERTICALE123", 0, 0, 16, 19, 327);
    EXPECT_EQ(chart.y_caption, "VERTICALE1");
    ASSERT_NE(text_of(" ABCDEFGH"), nullptr);
    EXPECT_EQ(text_of(" ABCDEFGH")->at.x, 1014 - 12 * 6);
    // With L = 10 the numbers keep (10 + 5) x 6 = 90 from the right edge, so 18 is left out.
    EXPECT_NE(text_of(" 17"), nullptr);
    EXPECT_EQ(text_of(" 18"), nullptr);
    // The vertical caption stands left of the numbers at the top of the page (x -3 kept at 0).
    ASSERT_NE(text_of(" VERTICALE1"), nullptr);
    EXPECT_EQ(text_of(" VERTICALE1")->at, (canvas_point{0, 9}));
}

TEST_F(chart_on_screen, vertical_numbers_are_right_aligned_in_seven_characters_beside_their_ticks)
{
    // y 39..54 gives 39..54.5 in steps of 0.5: 31 ticks, numbers at 39, 40, ..., 54.
    chart_axes(chart, "CO2%", "t rug[C]", 0, 4, 39, 10, 54);
    const canvas_text* low = text_of("      39");
    const canvas_text* half = text_of("    39.5");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->at, (canvas_point{6, 688 - 31})); // 24 + 1.05 x 6 = 30.3 above the page foot
    EXPECT_EQ(half, nullptr);                        // odd ticks carry no number
    EXPECT_NE(text_of("      53"), nullptr);
    EXPECT_EQ(text_of("    54.5"), nullptr);
}

TEST_F(chart_on_screen, the_top_number_keeps_its_place_and_the_caption_rises_above_it)
{
    // y 1060..1142.5 in steps of 2.5: 1140 (i = 32) stands at the top of the
    // page, in the caption's line. 688 - (32 x 2.5 x 664 / 82.5 + 24 + 6.3) = 13.8
    chart_axes(chart, "t[C]", "j/(kg K)", 0, 100, 1060, 400, 1140);
    EXPECT_NE(text_of("    1135"), nullptr);
    ASSERT_NE(text_of("    1140"), nullptr);
    EXPECT_EQ(text_of("    1140")->at, (canvas_point{6, 13}));
    ASSERT_NE(text_of(" j/(kg K)"), nullptr);
    EXPECT_EQ(text_of(" j/(kg K)")->at, (canvas_point{0, 0}));
}

TEST_F(chart_on_screen, the_caption_moves_only_when_the_top_number_reaches_into_its_line)
{
    // A line of text is 2.25 rows (13.5) high. The caption's line starts 1.5
    // rows (9) under the page top and so reaches 22.5 down; moved to the top
    // edge it reaches 13.5, and a number higher still sends it right of the
    // arrowhead (x 54 + 6). Canvas y of the top number = 688 - (yd + 6.3).
    const struct {
        double y_lo, y_hi;
        const char* top_number;
        int top_number_y;
        canvas_point caption;
    } cases[] = {
        {10, 327, "     310", 35, {0, 9}},  // 10..330 step 10: yd = 30 x 10 x 664 / 320 + 24
        {0, 20, "      20", 25, {0, 9}},    // 0..21 step 1: yd = 20 x 664 / 21 + 24
        {0, 24, "      24", 20, {0, 0}},    // 0..25 step 1: yd = 24 x 664 / 25 + 24
        {25, 686, "     675", 18, {0, 0}},  // 25..700 step 25: yd = 26 x 25 x 664 / 675 + 24
        {0, 80, "      80", 13, {0, 0}},    // 0..82.5 step 2.5: yd = 32 x 2.5 x 664 / 82.5 + 24
        {0, 40, "      40", 9, {60, 9}},    // 0..41 step 1: yd = 40 x 664 / 41 + 24
    };
    for (const auto& c : cases) {
        canvas.clear();
        chart_axes(chart, "x", "cap", 0, 10, c.y_lo, 120, c.y_hi);
        const canvas_text* top = text_of(c.top_number);
        ASSERT_NE(top, nullptr) << c.top_number;
        EXPECT_EQ(top->at, (canvas_point{6, c.top_number_y})) << c.top_number;
        ASSERT_NE(text_of(" cap"), nullptr) << c.top_number;
        EXPECT_EQ(text_of(" cap")->at, c.caption) << c.top_number;
    }
}

TEST(format_axis_number, labels_of_tick_values)
{
    const struct {
        chart_axis axis;
        double value, step;
        const char* label;
    } cases[] = {
        {chart_axis::horizontal, 0, 0.25, "0"},
        {chart_axis::horizontal, 25, 5, "25"},
        {chart_axis::horizontal, 0.5, 0.25, "0.5"},
        {chart_axis::horizontal, 1.25, 0.25, "1.25"},
        {chart_axis::horizontal, -0.75, 0.25, "-0.75"},
        {chart_axis::horizontal, 0.031, 0.001, "0.031"},  // four decimals, zeros dropped
        {chart_axis::horizontal, 0.035, 0.05, "0.035"},   // three decimals
        {chart_axis::horizontal, 1.001, 0.5, "1."},       // two zero decimals keep the point
        {chart_axis::horizontal, 0.00005, 0.000005, ""},  // tiny values are written as a single zero, then dropped
        {chart_axis::horizontal, 2500000, 100000, "2500000"},
        {chart_axis::horizontal, 7.5, 2.5, "8"},          // steps above 1 give whole numbers
        {chart_axis::vertical, 12.5, 0.5, "    12.5"},
        {chart_axis::vertical, 0, 1, "       0"},
        {chart_axis::vertical, 97000, 1000, "   97000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_axis_number(c.axis, c.value, c.step), c.label) << c.value << " step " << c.step;
}

TEST(chart_text, drops_one_leading_hash_and_puts_a_blank_in_front)
{
    const struct {
        const char* text;
        const char* drawn;
    } cases[] = {{"#abc", " abc"}, {"##", " #"}, {"a#b", " a#b"}, {"", " "}, {"co2%=6", " co2%=6"}};
    recording_canvas canvas(screen_page(1024, 768));
    chart_state chart;
    begin_page(chart, canvas);
    for (const auto& c : cases)
        chart_text(chart, units::device, c.text, 100, 100);
    ASSERT_EQ(canvas.texts().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(canvas.texts()[i].text, cases[i].drawn);
        EXPECT_EQ(canvas.texts()[i].at, (canvas_point{100, 588}));
    }
}

TEST(draw_samples, points_outside_the_vertical_window_are_dropped_and_the_curve_restarts_with_a_move)
{
    // Window x 0..150, y 0..10; 5 dots per x unit, 60 per y unit: (x, y) is
    // canvas (54 + 5x, 600 - 60y). Samples at x = 0, 1, ..., 199.
    recording_canvas canvas({.page_width = 54 + 150 * 5, .page_height = 24 + 600, .char_width = 6, .char_height = 6});
    chart_state chart;
    begin_page(chart, canvas);
    chart.y_axis_columns = 1;
    chart_layout(chart, 0, 0, 150, 10);
    canvas.clear();
    const auto f = [](double x) {
        if (x >= 49.5 && x < 59.5)
            return 10.001; // just above the window
        if (x > 99.5 && x < 100.5)
            return 10.0;   // on the top edge: drawn
        if (x > 100.5 && x < 101.5)
            return 0.0;    // on the bottom edge: drawn
        if (x > 129.5 && x < 130.5)
            return std::numeric_limits<double>::quiet_NaN();
        return 5.0;
    };
    plot_function(chart, f, 1, 0, 199);

    EXPECT_EQ(canvas.moves(), 3); // the start, after the gap, after the NaN
    const std::vector<canvas_segment>& s = canvas.segments();
    ASSERT_EQ(s.size(), 49u + 69u + 68u);
    EXPECT_EQ(s[48].to, (canvas_point{54 + 49 * 5, 300}));
    EXPECT_EQ(s[49].from, (canvas_point{54 + 60 * 5, 300})); // a move, no line across the gap
    EXPECT_EQ(s[88].to, (canvas_point{54 + 100 * 5, 0}));
    EXPECT_EQ(s[89].to, (canvas_point{54 + 101 * 5, 600}));
    EXPECT_EQ(s[117].to, (canvas_point{54 + 129 * 5, 300}));
    EXPECT_EQ(s[118].from, (canvas_point{54 + 131 * 5, 300}));
    // Points beyond the horizontal window are still drawn.
    EXPECT_EQ(s.back().to, (canvas_point{54 + 199 * 5, 300}));
    for (const canvas_segment& seg : s)
        EXPECT_EQ(seg.colour, (rgb_colour{0, 0, 255}));
}
