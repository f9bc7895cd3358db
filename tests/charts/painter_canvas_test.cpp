/*
 * Checks the canvas that draws charts with a QPainter: the chart font it sets, and that the
 * vertical axis caption never overlaps a number of that axis. The caption check runs on screens
 * and on A4 printer pages at their real resolutions. Each chart for each fuel is drawn on a
 * recording canvas of the same page. The texts' boxes are measured with the chart font at the
 * page's font size, on a one-pixel image that has the device's resolution.
 */
#include "calc/fuels.h"
#include "charts/painter_canvas.h"
#include "charts/property_charts.h"
#include "charts/recording_canvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A picture of the given resolution, to measure the chart font as a device of that resolution draws it.
QImage device_of(int dots_per_inch)
{
    QImage image(1, 1, QImage::Format_RGB32);
    // QImage keeps resolution per metre: 96 dpi / 0.0254 = 3779.5, rounded to 3780; 600 dpi gives
    // 23622.
    const int dots_per_metre = qRound(dots_per_inch / 0.0254);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    return image;
}

} // namespace

TEST(painter_canvas, the_chart_font_name_finds_the_times_metric_font)
{
    QImage image = device_of(96);
    QPainter painter(&image);
    const painter_canvas canvas(painter, screen_page(1024, 768));
    // The font is requested by the name TIMES NEW ROMAN; QFontInfo reports the family actually
    // matched on this system, which must be the metric-compatible Liberation Serif.
    EXPECT_EQ(painter.font().family(), "TIMES NEW ROMAN");
    EXPECT_EQ(QFontInfo(painter.font()).family(), "Liberation Serif");
}

TEST(painter_canvas, the_vertical_caption_never_covers_a_number_on_screen_or_paper)
{
    const struct {
        const char* device;
        page_setup page;
        int dots_per_inch;
    } devices[] = {
        {"screen 1024 x 768", screen_page(1024, 768), 96},
        {"screen 800 x 600", screen_page(800, 600), 96},
        {"A4 at 600 dpi", printer_page(4960, 7016), 600},
        {"A4 landscape at 300 dpi", printer_page(3508, 2480), 300},
    };
    for (const auto& d : devices) {
        QImage image = device_of(d.dots_per_inch);
        QFont font(CHART_FONT);
        font.setPointSize(d.page.font_size);
        const QFontMetricsF metrics(font, &image);
        // A text's box starts at its anchor, is as wide as the string's advance and is one line of
        // the font high.
        const auto box = [&](const canvas_text& t) {
            return QRectF(t.at.x, t.at.y, metrics.horizontalAdvance(QString::fromStdString(t.text)), metrics.height());
        };
        for (const property_chart& c : property_charts)
            for (std::uint8_t fuel = 0; fuel < FUEL_COUNT; ++fuel) {
                recording_canvas canvas(d.page);
                chart_state chart;
                draw_chart(chart, canvas, for_fuel(c.draw, fuel));
                // The recorded caption carries a leading blank before y_caption.
                const std::string caption = " " + chart.y_caption;
                const auto at_caption = std::find_if(canvas.texts().begin(), canvas.texts().end(),
                                                     [&](const canvas_text& t) { return t.text == caption; });
                ASSERT_NE(at_caption, canvas.texts().end()) << d.device << " " << c.name;
                // The numbers of the vertical axis: everything left of it but the caption.
                for (const canvas_text& t : canvas.texts()) {
                    // The caption is excluded by its address, so a number with the same text as
                    // the caption would still be checked.
                    if (t.at.x < chart.origin_x && &t != &*at_caption) {
                        EXPECT_FALSE(box(t).intersects(box(*at_caption)))
                            << d.device << " " << c.name << " fuel " << int{fuel} << ": '" << t.text << "'";
                    }
                }
            }
    }
}
