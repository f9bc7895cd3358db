#include "charts/painter_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

painter_canvas::painter_canvas(QPainter& painter, page_setup page) : painter_(painter), page_(page)
{
    QFont font(CHART_FONT);
    font.setStyleHint(QFont::Serif);
    font.setPointSize(page.font_size);
    // Set, not inherited from the window's bold italic font: every device draws the same texts.
    font.setBold(false);
    font.setItalic(false);
    painter_.setFont(font);
    ascent_ = QFontMetricsF(painter_.font(), painter_.device()).ascent();
    QPen pen(Qt::black);
    pen.setWidth(page.pen_width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing);
}

painter_canvas::~painter_canvas()
{
    flush();
}

void painter_canvas::flush()
{
    if (polyline_.size() > 1)
        painter_.drawPolyline(polyline_);
    polyline_.clear();
}

void painter_canvas::move_to(int x, int y)
{
    flush();
    pen_at_ = QPoint(x, y);
}

void painter_canvas::line_to(int x, int y)
{
    if (polyline_.isEmpty())
        polyline_ << pen_at_;
    pen_at_ = QPoint(x, y);
    polyline_ << pen_at_;
}

void painter_canvas::text_out(int x, int y, std::string_view text)
{
    flush();
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter_.drawText(QPointF(x, y + ascent_), shown);
}

void painter_canvas::set_colour(rgb_colour colour)
{
    flush();
    QPen pen = painter_.pen();
    pen.setColor(QColor(colour.red, colour.green, colour.blue));
    painter_.setPen(pen);
}

void painter_canvas::rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    const QPoint corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    painter_.drawPolygon(corners, 4);
}
