// The one Qt device of the charts: draws on any QPainter (the chart window,
// a printer page, an SVG, PNG or PDF file) with the metrics of its page, so
// screen, printer and files come from the same drawing calls. Consecutive
// lines are drawn as one polyline, joined at their corners.
#pragma once

#include "charts/chart_devices.h"

#include <QFont>
#include <QPolygon>

class QPainter;

inline const QString CHART_FONT = QStringLiteral("TIMES NEW ROMAN");

class painter_canvas : public chart_canvas {
public:
    painter_canvas(QPainter& painter, page_setup page);
    ~painter_canvas() override;
    painter_canvas(const painter_canvas&) = delete;
    painter_canvas& operator=(const painter_canvas&) = delete;

    page_setup page() const override { return page_; }
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void text_out(int x, int y, std::string_view text) override;
    void set_colour(rgb_colour colour) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void set_dash(dash_pattern dash) override;
    void pieces_out(int x, int y, std::span<const text_piece> pieces) override;

private:
    // Draws the polyline gathered so far.
    void flush();

    QPainter& painter_;
    page_setup page_;
    QPoint pen_at_;
    QPolygon polyline_;
    double ascent_ = 0;
};
