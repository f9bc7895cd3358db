#include "charts/painter_canvas.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace {

// A subscript's size and how far it sits below the line, in parts of the font's size and ascent.
constexpr double SUBSCRIPT_SIZE = 0.75, SUBSCRIPT_DROP = 0.3;

} // namespace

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

void painter_canvas::pieces_out(int x, int y, std::span<const text_piece> pieces)
{
    flush();
    // As the report's text lowers a subscript: a smaller size, below the line.
    const QFont font = painter_.font();
    QFont lowered = font;
    lowered.setPointSizeF(font.pointSizeF() * SUBSCRIPT_SIZE);
    const double drop = ascent_ * SUBSCRIPT_DROP;
    double at = x;
    for (const text_piece& piece : pieces) {
        const QString shown = QString::fromUtf8(piece.text.data(), static_cast<qsizetype>(piece.text.size()));
        painter_.setFont(piece.lowered ? lowered : font);
        painter_.drawText(QPointF(at, y + ascent_ + (piece.lowered ? drop : 0)), shown);
        at += QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(shown);
    }
    painter_.setFont(font);
}

void painter_canvas::set_dash(dash_pattern dash)
{
    flush();
    QPen pen = painter_.pen();
    const std::vector<double> lengths = dash_lengths(page_, dash);
    if (lengths.empty()) {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::SquareCap);
    } else {
        // Qt counts a pattern in pen widths; flat ends keep the gaps as long as asked.
        QList<qreal> pattern;
        for (const double length : lengths)
            pattern << length / std::max(1, page_.pen_width);
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    painter_.setPen(pen);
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
