// The chart drawing state and the device layer under the chart engine: page
// metrics, the world window, the mapping of world and device units to canvas
// points, and the pens. A device is a chart_canvas (the chart window's painter,
// a printer page, a file, a recording for tests); everything drawn reaches it
// through move_to, line_to, draw_text, set_pen, begin_page and draw_frame.
// Device units: origin at the bottom left of the page, y upwards. Canvas
// points: origin at the top left, y downwards, whole dots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class output_device : std::uint8_t { screen = 0, printer = 1 };

// Page metrics of one device, set at the start of each page.
struct page_setup {
    output_device device = output_device::screen;
    std::uint16_t page_width = 0; // device units
    std::uint16_t page_height = 0;
    double margin_x = 0;
    double margin_y = 0;
    double char_width = 0; // nominal character cell, the layout unit
    double char_height = 0;
    int font_size = 0; // points
    int pen_width = 0; // dots
};

// The screen page of a chart window whose outer size is width x height.
page_setup screen_page(int width, int height);

// The printer page: 0.9 of the printable area of width x height dots.
page_setup printer_page(int width, int height);

struct rgb_colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const rgb_colour&, const rgb_colour&) = default;
};

// The pen numbers with a colour of their own.
inline constexpr std::uint16_t BLACK_PEN = 0, BLUE_PEN = 1, GREEN_PEN = 2, CYAN_PEN = 3, RED_PEN = 4, MAGENTA_PEN = 5,
                               DARK_RED_PEN = 6, GREY_PEN = 7, OLIVE_PEN = 14;

// Colour of a pen number; empty for the pens that leave the colour unchanged.
std::optional<rgb_colour> pen_colour(std::uint16_t pen);

// How a line is drawn: whole, or broken in dashes or dots (in proportion to the pen's width).
enum class dash_pattern : std::uint8_t { solid, dashed, dotted };

// The lengths of a pattern's dash and gap on a page, in canvas points (none
// when solid): in character widths, so paper and screen show the same pattern.
std::vector<double> dash_lengths(const page_setup& page, dash_pattern dash);

// A piece of a text: written on the line, or lowered as a subscript.
struct text_piece {
    std::string text;
    bool lowered = false;
    friend bool operator==(const text_piece&, const text_piece&) = default;
};

// What a device draws on, in canvas points. Texts are UTF-8, in the font
// "times new roman", placed by the top-left corner of the text.
class chart_canvas {
public:
    virtual ~chart_canvas() = default;
    virtual page_setup page() const = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void text_out(int x, int y, std::string_view text) = 0;
    // Colour of the following lines and texts.
    virtual void set_colour(rgb_colour colour) = 0;
    // Outline of a rectangle between two corners.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    // Pattern of the following lines (solid until set).
    virtual void set_dash(dash_pattern dash) = 0;
    // A text of pieces one after the other, as text_out places one; the
    // lowered pieces smaller and below the line, as subscripts.
    virtual void pieces_out(int x, int y, std::span<const text_piece> pieces) = 0;
};

// The state of one chart: the device and its page, the world window and its
// mapping (written by the engine), the engine's axis and caption state.
struct chart_state {
    chart_canvas* canvas = nullptr;
    page_setup page;

    // World window, device position of (x_min, y_min), axis lengths, device units per world unit.
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    double origin_x = 0, origin_y = 0;
    double axis_length_x = 0, axis_length_y = 0;
    double scale_x = 0, scale_y = 0;
    std::uint16_t pen = 0;

    // Engine: tick steps (world units), tick length and vertical axis position (device units).
    double step_x = 0, step_y = 0;
    double tick_length = 0;
    double y_axis_x = 0;
    std::uint8_t y_axis_columns = 0; // label columns left of the plot; set by each chart
    std::int32_t y_axis_number = 0;
    std::string x_caption, y_caption;
    std::int32_t label_every_x = 0, label_every_y = 0;
    // Axis numbers with a decimal comma (the EN 13384-1 charts) instead of a point.
    bool decimal_comma = false;
    // Device units the horizontal axis runs past x_max: with room there for
    // the arrowhead and the caption, the tick at x_max is numbered too.
    double overrun_x = 0;

    // The chart's title, written by each chart definition; the window shows it as its caption.
    std::string title;
};

// What a point handed to the drawing operations is measured in: device units,
// or the units of the world window (the quantities on the axes).
enum class units : std::uint8_t { device, world };

double to_device_x(const chart_state& chart, units u, double x);
double to_device_y(const chart_state& chart, units u, double y);

// Truncation toward zero to a 32-bit canvas coordinate; values beyond the
// 32-bit range stop at its ends and a NaN gives 0.
int canvas_coordinate(double v);

void move_to(chart_state& chart, units u, double x, double y);
void line_to(chart_state& chart, units u, double x, double y);
void draw_line(chart_state& chart, units u, double x1, double y1, double x2, double y2);
void draw_text(chart_state& chart, units u, std::string_view text, double x, double y);
void set_pen(chart_state& chart, std::uint16_t pen);
void set_dash(chart_state& chart, dash_pattern dash);
void draw_pieces(chart_state& chart, units u, std::span<const text_piece> pieces, double x, double y);

// Starts a page on a device: its metrics, device units.
void begin_page(chart_state& chart, chart_canvas& canvas);
// The printer's frame around the page; nothing on the screen.
void draw_frame(chart_state& chart);
