// What an SVG written by Qt draws, read back for comparison with the
// recording device: its lines with their stroke colour, its texts, its title.
#pragma once

#include "charts/chart_files.h"
#include "charts/recording_canvas.h"
#include "charts/svg_canvas.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using segment_key = std::tuple<int, int, int, int, QString>;

struct svg_drawing {
    std::vector<segment_key> segments;
    std::vector<std::tuple<int, int, QString, QString>> texts; // x, baseline y, text, colour
    QString title;
};

inline QString colour_name(rgb_colour c)
{
    return QColor(c.red, c.green, c.blue).name();
}

// Lines and texts of an SVG: polylines with their own stroke colour or inside
// groups that carry it (as Qt writes them).
inline svg_drawing read_svg(const QByteArray& svg)
{
    svg_drawing out;
    QXmlStreamReader xml(svg);
    std::vector<QString> strokes{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            strokes.pop_back();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back());
        } else if (xml.name() == QLatin1String("title")) {
            out.title = xml.readElementText();
        } else if (xml.name() == QLatin1String("polyline")) {
            const QString stroke = a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back();
            std::vector<QPoint> points;
            for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(',');
                points.emplace_back(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
            }
            for (std::size_t i = 1; i < points.size(); ++i)
                out.segments.emplace_back(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(),
                                          stroke);
        } else if (xml.name() == QLatin1String("text")) {
            const int x = qRound(a.value("x").toDouble());
            const int y = qRound(a.value("y").toDouble());
            const QString fill = a.value("fill").toString();
            // A subscript is a tspan of its text.
            out.texts.emplace_back(x, y, xml.readElementText(QXmlStreamReader::IncludeChildElements), fill);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// Qt's SVG generator places texts by their baseline; the core's own writer hangs them from their top.
enum class svg_writer { qt, core };

// The chart drawn as an SVG file holds the lines and texts the recording device keeps.
inline void expect_svg_as_recorded(const chart_procedure& definition, QSize screen,
                                   svg_writer writer = svg_writer::qt)
{
    recording_canvas canvas(screen_page(screen.width(), screen.height()));
    chart_state chart;
    draw_chart(chart, canvas, definition);
    std::vector<segment_key> recorded;
    for (const canvas_segment& s : canvas.segments())
        recorded.emplace_back(s.from.x, s.from.y, s.to.x, s.to.y, colour_name(s.colour));

    const svg_drawing svg =
        read_svg(writer == svg_writer::qt
                     ? chart_file(definition, screen, chart_format::svg)
                     : QByteArray::fromStdString(chart_svg(definition, screen.width(), screen.height()).svg));
    EXPECT_EQ(svg.title, QString::fromStdString(chart.title));
    std::vector<segment_key> drawn = svg.segments;
    std::sort(recorded.begin(), recorded.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, recorded);

    // Texts at the same x, each one font ascent below its recorded top, in the
    // same colour. A text of pieces is one text with its subscripts in the
    // core's writer; Qt writes each piece apart, after the one before it, a
    // subscript lower than the line.
    struct expected_text {
        const canvas_text* drawn;
        std::string text;
        bool first = true, lowered = false;
    };
    std::vector<expected_text> expected;
    for (const canvas_text& t : canvas.texts()) {
        if (t.pieces.empty()) {
            expected.push_back({.drawn = &t, .text = t.text});
        } else if (writer == svg_writer::core) {
            std::string whole;
            for (const text_piece& piece : t.pieces)
                whole += piece.text;
            expected.push_back({.drawn = &t, .text = whole});
        } else {
            for (const text_piece& piece : t.pieces)
                expected.push_back({.drawn = &t, .text = piece.text, .first = &piece == &t.pieces.front(),
                                    .lowered = piece.lowered});
        }
    }
    ASSERT_EQ(svg.texts.size(), expected.size());
    const int ascent = std::get<1>(svg.texts[0]) - canvas.texts()[0].at.y;
    if (writer == svg_writer::qt) {
        EXPECT_GT(ascent, 5);
        EXPECT_LT(ascent, 15);
    } else {
        EXPECT_EQ(ascent, 0);
    }
    for (std::size_t i = 0; i < svg.texts.size(); ++i) {
        const canvas_text& t = *expected[i].drawn;
        if (expected[i].first)
            EXPECT_EQ(std::get<0>(svg.texts[i]), t.at.x) << t.text;
        else
            EXPECT_GT(std::get<0>(svg.texts[i]), std::get<0>(svg.texts[i - 1])) << t.text;
        if (expected[i].lowered)
            EXPECT_GT(std::get<1>(svg.texts[i]) - t.at.y, ascent) << t.text;
        else
            EXPECT_EQ(std::get<1>(svg.texts[i]) - t.at.y, ascent) << t.text;
        EXPECT_EQ(std::get<2>(svg.texts[i]), QString::fromStdString(expected[i].text));
        EXPECT_EQ(std::get<3>(svg.texts[i]), colour_name(t.colour)) << t.text;
    }
}
