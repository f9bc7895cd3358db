/*
 * Tests the drawing layer. screen_page and printer_page derive page metrics, set_pen maps pen
 * numbers to colours, and the mapping and drawing calls turn world or device units into canvas
 * points with y turned over. draw_frame frames only printer pages, and canvas_coordinate converts
 * doubles to int. Each test draws on a recording_canvas and then inspects its recorded segments
 * and texts; begin_page binds the chart_state to that canvas and comes before any drawing.
 */
#include "charts/chart_devices.h"
#include "charts/recording_canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(page_setup, screen_and_printer_metrics)
{
    const page_setup screen = screen_page(1024, 768);
    EXPECT_EQ(screen.device, output_device::screen);
    // The screen page is the screen less 10 across and 80 down: 1024 - 10 and 768 - 80.
    EXPECT_EQ(screen.page_width, 1014);
    EXPECT_EQ(screen.page_height, 688);
    EXPECT_EQ(screen.margin_x, 0);
    EXPECT_EQ(screen.margin_y, 0);
    EXPECT_EQ(screen.char_width, 6);
    EXPECT_EQ(screen.char_height, 6);
    EXPECT_EQ(screen.font_size, 8);
    EXPECT_EQ(screen.pen_width, 2);

    // A4 at 600 dots per inch.
    const page_setup printer = printer_page(4961, 7016);
    EXPECT_EQ(printer.device, output_device::printer);
    // The printer page is 90 per cent of the paper, truncated: 4961 x 0.9 = 4464.9 gives 4464, and
    // 7016 x 0.9 = 6314.4 gives 6314.
    EXPECT_EQ(printer.page_width, 4464);
    EXPECT_EQ(printer.page_height, 6314);
    // The margin is a tenth of the page width, 4464 / 10, the character width a hundredth, 4464 /
    // 100, and the character height 6314 / 80.
    EXPECT_DOUBLE_EQ(printer.margin_x, 446.4);
    EXPECT_DOUBLE_EQ(printer.margin_y, 446.4); // both from the page width
    EXPECT_DOUBLE_EQ(printer.char_width, 44.64);
    EXPECT_DOUBLE_EQ(printer.char_height, 78.925);
    EXPECT_EQ(printer.font_size, 10);
    EXPECT_EQ(printer.pen_width, 5);

    // 100000 x 0.9 = 90000 is stopped at 65535.
    EXPECT_EQ(printer_page(100000, 100000).page_width, 65535);
}

TEST(set_pen, colours_of_the_pens_and_the_pens_that_keep_the_colour)
{
    recording_canvas canvas(screen_page(1024, 768));
    chart_state chart;
    begin_page(chart, canvas);
    const struct {
        std::uint16_t pen;
        rgb_colour colour;
    } cases[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 255}},     {2, {0, 128, 0}},     {3, {0, 255, 255}}, {4, {255, 0, 0}},
        {5, {255, 0, 255}}, {6, {128, 0, 0}},     {7, {128, 128, 128}}, {14, {128, 128, 0}},
        {11, {128, 128, 0}}, {15, {128, 128, 0}}, {8, {128, 128, 0}},   {1000, {128, 128, 0}}, // unchanged
    };
    for (const auto& c : cases) {
        set_pen(chart, c.pen);
        draw_text(chart, units::device, "x", 0, 0);
        EXPECT_EQ(chart.pen, c.pen);
        EXPECT_EQ(canvas.texts().back().colour, c.colour) << c.pen;
    }
}

TEST(mapping, world_and_device_units_to_canvas_points)
{
    recording_canvas canvas(screen_page(1024, 768));
    chart_state chart;
    begin_page(chart, canvas);
    chart.x_min = 10;
    chart.y_min = 100;
    chart.origin_x = 54;
    chart.origin_y = 24;
    chart.scale_x = 2;
    chart.scale_y = 0.5;
    EXPECT_DOUBLE_EQ(to_device_x(chart, units::device, 15), 15);
    EXPECT_DOUBLE_EQ(to_device_y(chart, units::device, 15), 15);
    // World x is origin_x + (x - x_min) scale_x = 54 + 5 x 2 = 64, and world y is 24 + 20 x 0.5 =
    // 34.
    EXPECT_DOUBLE_EQ(to_device_x(chart, units::world, 15), 64);
    EXPECT_DOUBLE_EQ(to_device_y(chart, units::world, 120), 34);
    draw_line(chart, units::world, 10, 100, 15.3, 121.5);
    draw_text(chart, units::world, "t", 10, 100);
    ASSERT_EQ(canvas.segments().size(), 1u);
    // Canvas y is the page height minus the device y: 688 - 24 = 664.
    EXPECT_EQ(canvas.segments()[0].from, (canvas_point{54, 664}));
    EXPECT_EQ(canvas.segments()[0].to, (canvas_point{64, 653})); // trunc(688 - 34.75)
    EXPECT_EQ(canvas.texts()[0].at, (canvas_point{54, 664}));
}

TEST(mapping, the_printer_truncates_before_turning_y_over_for_lines_and_texts)
{
    recording_canvas printer(printer_page(4961, 7016)); // page height 6314
    chart_state chart;
    begin_page(chart, printer);
    move_to(chart, units::device, 100.7, 200.7);
    line_to(chart, units::device, 300.7, 200.7);
    draw_text(chart, units::device, "t", 100.7, 200.7);
    ASSERT_EQ(printer.segments().size(), 1u);
    EXPECT_EQ(printer.segments()[0].from, (canvas_point{100, 6113})); // trunc(6314 - 200.7)
    EXPECT_EQ(printer.segments()[0].to, (canvas_point{300, 6114}));   // 6314 - trunc(200.7)
    EXPECT_EQ(printer.texts()[0].at, (canvas_point{100, 6114}));

    recording_canvas screen(screen_page(1024, 768));
    begin_page(chart, screen);
    move_to(chart, units::device, 100.7, 200.7);
    line_to(chart, units::device, 300.7, 200.7);
    draw_text(chart, units::device, "t", 100.7, 200.7);
    // The screen subtracts before it truncates for lines and texts alike: 688 - 200.7 = 487.3
    // gives 487.
    EXPECT_EQ(screen.segments()[0].to, (canvas_point{300, 487}));
    EXPECT_EQ(screen.texts()[0].at, (canvas_point{100, 487}));
}

TEST(draw_frame, the_printer_page_is_framed_and_the_screen_is_not)
{
    recording_canvas printer(printer_page(4961, 7016));
    chart_state chart;
    begin_page(chart, printer);
    draw_frame(chart);
    ASSERT_EQ(printer.segments().size(), 4u);
    // The frame runs from (1, 1) to one dot inside the right edge and down to the full page
    // height.
    EXPECT_EQ(printer.segments()[0].from, (canvas_point{1, 1}));
    EXPECT_EQ(printer.segments()[0].to, (canvas_point{4463, 1}));
    EXPECT_EQ(printer.segments()[1].to, (canvas_point{4463, 6314}));

    recording_canvas screen(screen_page(1024, 768));
    begin_page(chart, screen);
    draw_frame(chart);
    EXPECT_TRUE(screen.segments().empty());
}

TEST(canvas_coordinate, truncates_toward_zero_and_stops_at_the_integer_range)
{
    EXPECT_EQ(canvas_coordinate(2.7), 2);
    EXPECT_EQ(canvas_coordinate(-2.7), -2);
    // Out-of-range values saturate at the int limits, and NaN becomes 0.
    EXPECT_EQ(canvas_coordinate(1e12), INT_MAX);
    EXPECT_EQ(canvas_coordinate(-1e12), INT_MIN);
    EXPECT_EQ(canvas_coordinate(INFINITY), INT_MAX);
    EXPECT_EQ(canvas_coordinate(NAN), 0);
}
