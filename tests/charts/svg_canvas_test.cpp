// The core's own SVG device, which the browser edition draws its charts with,
// draws what the recording device keeps, as Qt's SVG files do.
#include "charts/profile_charts.h"
#include "charts/svg_canvas.h"

#include "charts/svg_drawing.h"
#include "en13384/plant_fixture.h"

#include <gtest/gtest.h>

// Each property chart for fuel 3 on a 1024 x 768 page, and each profile chart of a gas boiler
// plant in both a landscape and a portrait size, must come out of the core's writer with the
// segments and texts of the recording device.
TEST(svg_canvas, every_chart_holds_the_lines_and_texts_of_the_recording_device)
{
    for (const property_chart& c : property_charts) {
        SCOPED_TRACE(c.name);
        expect_svg_as_recorded(for_fuel(c.draw, 3), QSize(1024, 768), svg_writer::core); // natural gas
    }
    en13384::plant p = en13384_fixture::gas_boiler();
    // The supply is replaced by one round segment before verify runs, so the profile charts are
    // drawn for that plant.
    p.supply = std::vector<en13384::segment>{en13384_fixture::round_segment(2, 1.5, 0.1)};
    for (const profile_chart& c : profile_charts(p, en13384::verify(p))) {
        SCOPED_TRACE(c.name);
        expect_svg_as_recorded(c.draw, QSize(1024, 768), svg_writer::core);
        expect_svg_as_recorded(c.draw, QSize(360, 640), svg_writer::core);
    }
}

TEST(svg_canvas, texts_and_the_title_keep_the_characters_xml_reserves)
{
    svg_canvas canvas(screen_page(1024, 768));
    // Every XML-reserved character appears in the text, and the title holds < and &, so both must
    // be escaped when written and read back unchanged.
    const std::string text = "P_Z < P_Ze & \"T_iob\" > 'T_ig'";
    canvas.text_out(10, 20, text);
    canvas.set_colour({.red = 255, .green = 0, .blue = 16});
    canvas.rectangle(1, 2, 30, 40);
    const svg_drawing svg = read_svg(QByteArray::fromStdString(canvas.svg("a < b & c")));
    EXPECT_EQ(svg.title, "a < b & c");
    ASSERT_EQ(svg.texts.size(), 1U);
    // The text is written before set_colour, so it stays black, while the rectangle takes #ff0010
    // from 255, 0, 16.
    EXPECT_EQ(svg.texts[0], std::make_tuple(10, 20, QString::fromStdString(text), QString("#000000")));
    // The rectangle with corners (1, 2) and (30, 40) reads back as four separate sides in this
    // order, each in the colour set before it.
    const std::vector<segment_key> sides = {{1, 2, 30, 2, "#ff0010"}, {30, 2, 30, 40, "#ff0010"},
                                            {30, 40, 1, 40, "#ff0010"}, {1, 40, 1, 2, "#ff0010"}};
    EXPECT_EQ(svg.segments, sides);
}
