/*
 * Writes each drawing call into SVG text. Lines drawn one after another gather in polyline_, and
 * flush writes them out as a single polyline element. Any move, text, colour or dash change,
 * rectangle or call to svg() flushes first, so every polyline carries the colour and dash that
 * were in force while it was drawn. svg() wraps body_ in the page's frame of attributes.
 */
#include "charts/svg_canvas.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdio>

void svg_canvas::flush()
{
    // A run of fewer than two points draws nothing and is dropped.
    if (polyline_.size() > 1) {
        body_ += "<polyline stroke=\"" + colour_ + "\"" + dash_ + " points=\"";
        for (std::size_t i = 0; i < polyline_.size(); ++i)
            body_ += (i ? " " : "") + std::to_string(polyline_[i].first) + "," + std::to_string(polyline_[i].second);
        body_ += "\"/>\n";
    }
    polyline_.clear();
}

void svg_canvas::move_to(int x, int y)
{
    flush();
    pen_at_ = {x, y};
}

void svg_canvas::line_to(int x, int y)
{
    // The first line of a run starts from the last point the pen moved to.
    if (polyline_.empty())
        polyline_.push_back(pen_at_);
    pen_at_ = {x, y};
    polyline_.push_back(pen_at_);
}

void svg_canvas::text_out(int x, int y, std::string_view text)
{
    flush();
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" fill=\"" + colour_ + "\">" +
             markup_escaped(text) + "</text>\n";
}

void svg_canvas::pieces_out(int x, int y, std::span<const text_piece> pieces)
{
    flush();
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" fill=\"" + colour_ + "\">";
    // As the report's text lowers a subscript: a smaller size, below the line.
    for (const text_piece& piece : pieces)
        body_ += piece.lowered ? "<tspan font-size=\"75%\" baseline-shift=\"sub\">" + markup_escaped(piece.text) + "</tspan>"
                               : markup_escaped(piece.text);
    body_ += "</text>\n";
}

void svg_canvas::set_dash(dash_pattern dash)
{
    flush();
    // Flat ends, as the painter draws them.
    dash_.clear();
    // Each dash length is cut to whole units, with a minimum of 1; for example, 0.6 becomes 1.
    for (const double length : dash_lengths(page_, dash))
        dash_ += (dash_.empty() ? "" : " ") + std::to_string(std::max(1, static_cast<int>(length)));
    // A pattern with no lengths leaves dash_ empty, so no stroke-dasharray attribute is written
    // and the lines stay solid.
    if (!dash_.empty())
        dash_ = " stroke-dasharray=\"" + dash_ + "\"";
}

void svg_canvas::set_colour(rgb_colour colour)
{
    flush();
    // Eight bytes fit "#rrggbb" together with its terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    colour_ = text;
}

void svg_canvas::rectangle(int x1, int y1, int x2, int y2)
{
    // The move flushes any open run, and the final flush makes the rectangle a closed polyline of
    // its own, with five points.
    move_to(x1, y1);
    line_to(x2, y1);
    line_to(x2, y2);
    line_to(x1, y2);
    line_to(x1, y1);
    flush();
}

std::string svg_canvas::svg(std::string_view title)
{
    flush();
    const std::string width = std::to_string(page_.page_width), height = std::to_string(page_.page_height);
    // Points at 96 to the inch, as the screen draws them; texts hang from their top-left corner.
    const std::string font_px = std::to_string(page_.font_size * 96 / 72);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\" role=\"img\">\n<title>" + markup_escaped(title) +
           "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n<g fill=\"none\" stroke-width=\"" +
           std::to_string(page_.pen_width) + "\" stroke-linejoin=\"miter\" font-family=\"'Times New Roman', "
           "'Liberation Serif', serif\" font-size=\"" + font_px + "px\" dominant-baseline=\"text-before-edge\">\n" +
           body_ + "</g>\n</svg>\n";
}

svg_chart chart_svg(const chart_procedure& definition, int width, int height)
{
    // A new chart_state for each call, so nothing carries over from one chart to the next; the
    // title is read after drawing, because the definition sets it.
    chart_state chart;
    svg_canvas canvas(screen_page(width, height));
    draw_chart(chart, canvas, definition);
    return {.title = chart.title, .svg = canvas.svg(chart.title)};
}
