// A device that writes SVG text without a window library: the browser
// edition's charts, drawn by the same chart engine as the screen and the
// printer. Lines drawn in one run become one polyline.
#pragma once

#include "charts/property_charts.h"

#include <string>
#include <utility>
#include <vector>

class svg_canvas : public chart_canvas {
public:
    explicit svg_canvas(page_setup page) : page_(page) {}

    page_setup page() const override { return page_; }
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void text_out(int x, int y, std::string_view text) override;
    void set_colour(rgb_colour colour) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void set_dash(dash_pattern dash) override;
    void pieces_out(int x, int y, std::span<const text_piece> pieces) override;

    // The whole picture: white ground, the page's size in pixels, the title for readers.
    std::string svg(std::string_view title);

private:
    void flush();

    page_setup page_;
    std::pair<int, int> pen_at_;
    std::string colour_ = "#000000";
    std::string dash_; // the stroke-dasharray attribute of the following lines, empty when solid
    std::vector<std::pair<int, int>> polyline_;
    std::string body_;
};

struct svg_chart {
    std::string title, svg;
};

// A chart on the screen page of a chart window of width x height, as SVG.
svg_chart chart_svg(const chart_procedure& definition, int width, int height);
