/*
 * Tests how report lines are built. add_report_line reads leading markers to pick a line's style,
 * counts every call, and stores only the first 500 lines. append_line adds text in the style in
 * force without counting it, and the style goes back to normal after each line. Control characters
 * become blanks, and utf8_lines joins every line with a line feed.
 */
#include "method_base/report_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The style an "&" line gets when the normal style is in force.
constexpr text_style HEADING_12{12, RED, true, true};

struct marker_case {
    const char* stored;
    text_style before; // style in force when the line is added
    const char* shown;
    text_style style;
};

} // namespace

TEST(add_report_line, markers_choose_the_style_and_are_not_shown)
{
    // From the front, "$" gives the title style and is removed in any mix with "&"; a second "&"
    // after the first stays as text; "&" keeps a title style already in force.
    const marker_case cases[] = {
        {"plain", NORMAL_STYLE, "plain", NORMAL_STYLE},
        {"$Pz  :", NORMAL_STYLE, "Pz  :", TITLE_STYLE},
        {"&      CAMINO", NORMAL_STYLE, "      CAMINO", HEADING_12},
        {"&$both", NORMAL_STYLE, "both", TITLE_STYLE},
        {"$&both", NORMAL_STYLE, "both", TITLE_STYLE},
        {"$$twice", NORMAL_STYLE, "twice", TITLE_STYLE},
        {"&&twice", NORMAL_STYLE, "&twice", HEADING_12},
        {"&heading keeps the size in force", TITLE_STYLE, "heading keeps the size in force", TITLE_STYLE},
        {"inner $ and & stay", NORMAL_STYLE, "inner $ and & stay", NORMAL_STYLE},
        {"", NORMAL_STYLE, "", NORMAL_STYLE},
        {"$", NORMAL_STYLE, "", TITLE_STYLE},
        {"no marker keeps the style in force", TITLE_STYLE, "no marker keeps the style in force", TITLE_STYLE},
    };
    for (const marker_case& c : cases) {
        report_document report;
        report.style = c.before;
        add_report_line(report, c.stored);
        // This next line shows the style is normal again after each marked line.
        append_line(report, "next");
        ASSERT_EQ(report.lines.size(), 2u) << c.stored;
        EXPECT_EQ(report.lines[0].text, c.shown) << c.stored;
        EXPECT_EQ(report.lines[0].style, c.style) << c.stored;
        EXPECT_EQ(report.lines[1].style, NORMAL_STYLE) << "normal again after " << c.stored;
        // Each add_report_line call counts once; append_line does not count.
        EXPECT_EQ(report.report_line_count, 1) << c.stored;
    }
}

TEST(add_report_line, lines_beyond_the_500th_are_dropped_but_counted)
{
    report_document report;
    for (int i = 1; i <= 503; ++i)
        add_report_line(report, "$line " + std::to_string(i));
    append_line(report, "direct lines are not counted");
    EXPECT_EQ(report.report_line_count, 503);
    // Five hundred counted lines kept plus the direct one: the limit drops only counted lines.
    ASSERT_EQ(report.lines.size(), 501u);
    EXPECT_EQ(report.lines[499].text, "line 500");
    EXPECT_EQ(report.lines[500].text, "direct lines are not counted");
    // The dropped title lines did not change the style either.
    EXPECT_EQ(report.lines[500].style, NORMAL_STYLE);
}

TEST(report_document, empty_text_keeps_the_style_in_force)
{
    report_document report;
    add_report_line(report, "a");
    // The title style is set after the line was added, so empty_text must keep it in force for the
    // next line.
    set_style_title(report);
    empty_text(report);
    append_line(report, "b");
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].style, TITLE_STYLE);
    // empty_text removes the lines but leaves the count.
    EXPECT_EQ(report.report_line_count, 1);
}

TEST(append_line, control_characters_show_as_blanks)
{
    report_document report;
    // Line feed, tab, carriage return, DEL and 0x01 each become one blank.
    append_line(report, "---DISC=Curva\na\t90\r\x7F\x01 2 K= 0.70");
    add_report_line(report, "tipo canna:Gr\xE8s\nceramico");
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0].text, "---DISC=Curva a 90    2 K= 0.70");
    EXPECT_EQ(report.lines[1].text, "tipo canna:Gr\xE8s ceramico");
}

TEST(utf8_lines, each_line_in_utf8_ended_by_a_line_feed)
{
    report_document report;
    add_report_line(report, "$rugosit\xE0 [\xB5m]");
    append_line(report, "");
    append_line(report, "Pze>Pz");
    // Every line, empty ones too, ends with a line feed; an empty report gives an empty string.
    EXPECT_EQ(utf8_lines(report), "rugosità [µm]\n\nPze>Pz\n");
    EXPECT_EQ(utf8_lines(report_document{}), "");
}
