// A device that keeps what is drawn instead of showing it: for tests and
// benchmarks, and as the reference the Qt devices are compared with.
#pragma once

#include "charts/chart_devices.h"

#include <string>
#include <vector>

struct canvas_point {
    int x = 0, y = 0;
    friend auto operator<=>(const canvas_point&, const canvas_point&) = default;
};

struct canvas_segment {
    canvas_point from, to;
    rgb_colour colour;
    dash_pattern dash = dash_pattern::solid;
};

struct canvas_text {
    canvas_point at; // top-left corner
    std::string text; // a text of pieces with each lowered one after "_", as the report writes it ("P_H")
    rgb_colour colour;
    std::vector<text_piece> pieces = {}; // empty for a text drawn whole
};

class recording_canvas : public chart_canvas {
public:
    explicit recording_canvas(page_setup page) : page_(page) {}

    page_setup page() const override { return page_; }
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void text_out(int x, int y, std::string_view text) override;
    void set_colour(rgb_colour colour) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void set_dash(dash_pattern dash) override { dash_ = dash; }
    void pieces_out(int x, int y, std::span<const text_piece> pieces) override;

    // Every line drawn, in order (the four sides of a rectangle included).
    const std::vector<canvas_segment>& segments() const { return segments_; }
    const std::vector<canvas_text>& texts() const { return texts_; }
    int moves() const { return moves_; }
    void clear();

private:
    page_setup page_;
    canvas_point pen_at_;
    rgb_colour colour_;
    dash_pattern dash_ = dash_pattern::solid;
    int moves_ = 0;
    std::vector<canvas_segment> segments_;
    std::vector<canvas_text> texts_;
};
