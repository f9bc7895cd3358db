/*
 * Builds a chart file in memory as SVG, PNG or PDF. The chart is first drawn on a recording canvas
 * only to learn its title, then drawn again for real through draw_picture, each time with a fresh
 * chart_state. Page metrics use the whole screen size, while the picture is the screen less the
 * button strip.
 */
#include "charts/chart_files.h"

#include "charts/chart_window.h"
#include "charts/painter_canvas.h"
#include "charts/recording_canvas.h"
#include "platform/titled_error.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>


namespace {

// Files are drawn at the screen's 96 dots per inch, so fonts come out as on the screen.
constexpr int SCREEN_DPI = 96;

void draw_picture(QPainter& painter, const chart_procedure& definition, QSize screen)
{
    if (!painter.isActive())
        throw titled_error("Impossibile disegnare il grafico.");
    // The device starts blank, so the picture area is painted white before the chart goes on it.
    painter.fillRect(QRect(QPoint(0, 0), chart_picture_size(screen)), Qt::white);
    chart_state chart;
    painter_canvas canvas(painter, screen_page(screen.width(), screen.height()));
    draw_chart(chart, canvas, definition);
}

// The title exists only after a drawing run has set it, and each device needs it before its
// painter starts.
QString title_of(const chart_procedure& definition, QSize screen)
{
    chart_state chart;
    recording_canvas canvas(screen_page(screen.width(), screen.height()));
    draw_chart(chart, canvas, definition);
    return QString::fromStdString(chart.title);
}

} // namespace

QSize chart_picture_size(QSize screen)
{
    return {screen.width(), screen.height() - CHART_BUTTON_STRIP};
}

QByteArray chart_file(const chart_procedure& definition, QSize screen, chart_format format)
{
    const QSize size = chart_picture_size(screen);
    const QString title = title_of(definition, screen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case chart_format::svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(SCREEN_DPI);
        svg.setTitle(title);
        QPainter painter(&svg);
        draw_picture(painter, definition, screen);
        break;
    }
    case chart_format::png: {
        QImage image(size, QImage::Format_RGB32);
        // 96 / 0.0254 is about 3779.5, rounded to 3780 dots per metre.
        image.setDotsPerMeterX(qRound(SCREEN_DPI / 0.0254));
        image.setDotsPerMeterY(qRound(SCREEN_DPI / 0.0254));
        image.setText(QStringLiteral("Title"), title);
        {
            QPainter painter(&image);
            draw_picture(painter, definition, screen);
        }
        image.save(&buffer, "PNG");
        break;
    }
    case chart_format::pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(SCREEN_DPI);
        // Pixels become points at 72 per 96, so a 640 by 398 picture gives a 480 by 298.5 point
        // page.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / SCREEN_DPI, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(title);
        QPainter painter(&pdf);
        draw_picture(painter, definition, screen);
        break;
    }
    }
    return bytes;
}
