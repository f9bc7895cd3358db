/*
 * Checks the chart files against the drawing kept by the recording canvas. Each property chart for
 * the natural-gas fuel must give an SVG with the recorded lines and texts. A PNG must keep its
 * size and title. A PDF is written to a temporary folder and read back with the pdfinfo and
 * pdftotext tools to check its title, page size and axis texts.
 */
#include "charts/chart_files.h"

#include "charts/svg_drawing.h"
#include "command_output.h"
#include "temp_folder.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The fuel index whose chart titles end in "per Gas naturale", as the expected titles below show.
constexpr std::uint8_t GAS_NATURALE = 3;

} // namespace

TEST(chart_files, the_svg_holds_the_same_lines_and_texts_as_the_recording_device)
{
    for (const property_chart& c : property_charts) {
        SCOPED_TRACE(c.name);
        expect_svg_as_recorded(for_fuel(c.draw, GAS_NATURALE), QSize(1024, 768));
    }
}

TEST(chart_files, png_and_pdf_pictures_carry_the_size_and_the_title)
{
    const QSize screen(800, 600);
    const QImage png = QImage::fromData(chart_file(for_fuel(dew_point_chart, GAS_NATURALE), screen, chart_format::png), "PNG");
    // The picture is 537 high for an 800 x 600 screen, the same y at which the window test finds
    // the buttons on that screen.
    EXPECT_EQ(png.size(), QSize(800, 537));
    EXPECT_EQ(png.text("Title"), QStringLiteral("Temperatura di rugiada in funzione co2% per Gas naturale"));

    temp_folder folder;
    const QByteArray pdf = chart_file(for_fuel(conductivity_chart, GAS_NATURALE), screen, chart_format::pdf);
    folder.write("chart.pdf", std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    const std::string file = shell_quoted((folder / "chart.pdf").string());
    // Standard error is discarded, so a missing tool leaves info without the searched text and the
    // expectations fail with the output printed.
    const std::string info = command_output("pdfinfo " + file + " 2>/dev/null");
    EXPECT_NE(info.find("conducibilità termica in funzione della temperatura"), std::string::npos) << info;
    EXPECT_NE(info.find(" 600 x 403 pts"), std::string::npos) << info; // 800 x 537 dots at 96 per inch
    const std::string text = command_output("pdftotext " + file + " - 2>/dev/null");
    for (const char* expected : {"w/(m", "t[C]", "0.031", "100", "380"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in " << text;
}
