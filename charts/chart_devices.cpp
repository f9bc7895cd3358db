/*
 * Builds the page metrics of the screen and the printer, the pen colours and the dash lengths, and
 * maps device or world coordinates to canvas points before handing each drawing call to the
 * chart_canvas. begin_page must run before any drawing, since it stores the canvas pointer and the
 * page that every later call reads. The page height is what turns device y, upwards, into canvas
 * y, downwards.
 */
#include "charts/chart_devices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The screen page leaves room for the window frame and the button row.
constexpr int SCREEN_FRAME_WIDTH = 10;
// The window's outer size minus these gives the screen page; the character cell is 6 dots on the
// screen.
constexpr int SCREEN_FRAME_HEIGHT = 80;
constexpr double SCREEN_CHAR = 6;
constexpr int SCREEN_FONT_SIZE = 8;
constexpr int SCREEN_PEN_WIDTH = 2;

// The printer page is 0.9 of the printable area, with margins of a tenth of the page width and a
// character grid of 100 columns by 80 rows.
constexpr double PRINTER_PAGE_SHARE = 0.9;
constexpr double PRINTER_MARGIN_SHARE = 0.1;
constexpr double PRINTER_COLUMNS = 100;
constexpr double PRINTER_ROWS = 80;
constexpr int PRINTER_FONT_SIZE = 10;
constexpr int PRINTER_PEN_WIDTH = 5;

std::uint16_t page_extent(double dots)
{
    // Negative sizes, as from a window smaller than its frame, give 0.
    return static_cast<std::uint16_t>(std::clamp(dots, 0.0, 65535.0));
}

// Canvas y of a device y: the screen truncates after turning y over, the
// printer before.
int canvas_y(const chart_state& chart, double y)
{
    // Page height 500 and y 10.4 give 500 - 10 = 490 on the printer but trunc(489.6) = 489 on the
    // screen.
    if (chart.page.device == output_device::printer)
        return chart.page.page_height - canvas_coordinate(y);
    return canvas_coordinate(chart.page.page_height - y);
}

} // namespace

page_setup screen_page(int width, int height)
{
    // A window of 810 x 600 gives a page of 800 x 520.
    return {.device = output_device::screen,
            .page_width = page_extent(width - SCREEN_FRAME_WIDTH),
            .page_height = page_extent(height - SCREEN_FRAME_HEIGHT),
            .margin_x = 0,
            .margin_y = 0,
            .char_width = SCREEN_CHAR,
            .char_height = SCREEN_CHAR,
            .font_size = SCREEN_FONT_SIZE,
            .pen_width = SCREEN_PEN_WIDTH};
}

page_setup printer_page(int width, int height)
{
    // Pages beyond 65535 dots (0.9 of about 2.4 m at 600 dpi) stop at 65535.
    const std::uint16_t w = page_extent(std::trunc(PRINTER_PAGE_SHARE * width));
    // A page 4960 dots across gives 4464, a margin of 446.4 and a character width of 44.64.
    const std::uint16_t h = page_extent(std::trunc(PRINTER_PAGE_SHARE * height));
    return {.device = output_device::printer,
            .page_width = w,
            .page_height = h,
            .margin_x = PRINTER_MARGIN_SHARE * w,
            .margin_y = PRINTER_MARGIN_SHARE * w,
            .char_width = w / PRINTER_COLUMNS,
            .char_height = h / PRINTER_ROWS,
            .font_size = PRINTER_FONT_SIZE,
            .pen_width = PRINTER_PEN_WIDTH};
}

std::optional<rgb_colour> pen_colour(std::uint16_t pen)
{
    // Pens 8 to 13 and above 14 have no colour, so set_pen leaves the canvas's current colour in
    // place.
    switch (pen) {
    case BLACK_PEN: return rgb_colour{0, 0, 0};
    case BLUE_PEN: return rgb_colour{0, 0, 255};
    case GREEN_PEN: return rgb_colour{0, 128, 0};
    case CYAN_PEN: return rgb_colour{0, 255, 255};
    case RED_PEN: return rgb_colour{255, 0, 0};
    case MAGENTA_PEN: return rgb_colour{255, 0, 255};
    case DARK_RED_PEN: return rgb_colour{128, 0, 0};
    case GREY_PEN: return rgb_colour{128, 128, 128};
    case OLIVE_PEN: return rgb_colour{128, 128, 0};
    default: return std::nullopt;
    }
}

std::vector<double> dash_lengths(const page_setup& page, dash_pattern dash)
{
    switch (dash) {
    case dash_pattern::solid: return {};
    // With the screen's 6-dot cell a dash is 9 dots with a 4.8 gap, and a dot 1.8 with a 3.6 gap.
    case dash_pattern::dashed: return {1.5 * page.char_width, 0.8 * page.char_width};
    case dash_pattern::dotted: return {0.3 * page.char_width, 0.6 * page.char_width};
    }
    return {};
}

double to_device_x(const chart_state& chart, units u, double x)
{
    // With x_min 0, scale_x 2 and origin_x 54, the world x 10 lands at device x 74; device units
    // pass through unchanged.
    return u == units::world ? (x - chart.x_min) * chart.scale_x + chart.origin_x : x;
}

double to_device_y(const chart_state& chart, units u, double y)
{
    return u == units::world ? (y - chart.y_min) * chart.scale_y + chart.origin_y : y;
}

int canvas_coordinate(double v)
{
    // A NaN cannot be cast to int, so it is mapped to 0 first; the clamp keeps every other value
    // within the cast's range.
    if (std::isnan(v))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lowest, highest));
}

void move_to(chart_state& chart, units u, double x, double y)
{
    const double dy = to_device_y(chart, u, y);
    // Here y is turned over in double and then truncated, on both devices.
    chart.canvas->move_to(canvas_coordinate(to_device_x(chart, u, x)), canvas_coordinate(chart.page.page_height - dy));
}

void line_to(chart_state& chart, units u, double x, double y)
{
    chart.canvas->line_to(canvas_coordinate(to_device_x(chart, u, x)), canvas_y(chart, to_device_y(chart, u, y)));
}

void draw_line(chart_state& chart, units u, double x1, double y1, double x2, double y2)
{
    move_to(chart, u, x1, y1);
    line_to(chart, u, x2, y2);
}

void draw_text(chart_state& chart, units u, std::string_view text, double x, double y)
{
    chart.canvas->text_out(canvas_coordinate(to_device_x(chart, u, x)), canvas_y(chart, to_device_y(chart, u, y)), text);
}

void set_pen(chart_state& chart, std::uint16_t pen)
{
    // The pen number is kept even when it has no colour of its own.
    chart.pen = pen;
    if (const std::optional<rgb_colour> colour = pen_colour(pen))
        chart.canvas->set_colour(*colour);
}

void set_dash(chart_state& chart, dash_pattern dash)
{
    chart.canvas->set_dash(dash);
}

void draw_pieces(chart_state& chart, units u, std::span<const text_piece> pieces, double x, double y)
{
    chart.canvas->pieces_out(canvas_coordinate(to_device_x(chart, u, x)), canvas_y(chart, to_device_y(chart, u, y)),
                             pieces);
}

void begin_page(chart_state& chart, chart_canvas& canvas)
{
    // The canvas is only pointed to, so it must outlive the drawing of the page.
    chart.canvas = &canvas;
    chart.page = canvas.page();
}

void draw_frame(chart_state& chart)
{
    // The frame runs from (1, 1) to one dot inside the right edge and down to the page height, in
    // canvas points.
    if (chart.page.device == output_device::printer)
        chart.canvas->rectangle(1, 1, chart.page.page_width - 1, chart.page.page_height);
}
