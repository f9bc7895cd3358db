#include "calc/report.h"

#include "method_base/calculation_error.h"

#include "error_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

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
        append_line(report, "next");
        ASSERT_EQ(report.lines.size(), 2u) << c.stored;
        EXPECT_EQ(report.lines[0].text, c.shown) << c.stored;
        EXPECT_EQ(report.lines[0].style, c.style) << c.stored;
        EXPECT_EQ(report.lines[1].style, NORMAL_STYLE) << "normal again after " << c.stored;
        EXPECT_EQ(report.report_line_count, 1) << c.stored;
    }
}

TEST(add_report_line, cuts_at_130_characters_markers_included)
{
    report_document report;
    add_report_line(report, std::string(140, 'x'));
    add_report_line(report, "$" + std::string(140, 't'));
    add_report_value(report, std::string(125, 'v'), 8, 1, 2.5); // 125 + 8 characters
    add_report_value(report, std::string(140, 'w'), 8, 1, 2.5);
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(report.lines[0].text, std::string(130, 'x'));
    EXPECT_EQ(report.lines[1].text, std::string(129, 't'));
    EXPECT_EQ(report.lines[2].text, std::string(125, 'v') + "     ");
    EXPECT_EQ(report.lines[3].text, std::string(130, 'w'));
}

TEST(add_report_line, lines_beyond_the_500th_are_dropped_but_counted)
{
    report_document report;
    for (int i = 1; i <= 503; ++i)
        add_report_line(report, "$line " + std::to_string(i));
    append_line(report, "direct lines are not counted");
    EXPECT_EQ(report.report_line_count, 503);
    ASSERT_EQ(report.lines.size(), 501u);
    EXPECT_EQ(report.lines[499].text, "line 500");
    EXPECT_EQ(report.lines[500].text, "direct lines are not counted");
    // The dropped title lines did not change the style either.
    EXPECT_EQ(report.lines[500].style, NORMAL_STYLE);
}

TEST(add_report_value, label_then_fixed_point_value)
{
    struct value_case {
        const char* label;
        int width, decimals;
        double value;
        const char* line;
    };
    const value_case cases[] = {
        {"Lunghezza         [m]:", 8, 1, 3.4, "Lunghezza         [m]:     3.4"},
        {"codice          :", 8, 0, 4, "codice          :       4"},
        {"coefficiente attrito       :", 8, 4, 0.018765, "coefficiente attrito       :  0.0188"},
        {"Fattore di raffreddamento    :", 9, 5, 0.123456, "Fattore di raffreddamento    :  0.12346"},
        {"portata fumi:", 10, 1, 123456789.96, "portata fumi:123456790.0"},
        {"t:", 8, 1, -3.26, "t:    -3.3"},
        {"$Pz  :", 8, 1, 20.06, "Pz  :    20.1"},
    };
    for (const value_case& c : cases) {
        report_document report;
        add_report_value(report, c.label, c.width, c.decimals, c.value);
        ASSERT_EQ(report.lines.size(), 1u);
        EXPECT_EQ(report.lines[0].text, c.line) << c.label;
    }
}

TEST(report_document, empty_text_keeps_the_style_in_force)
{
    report_document report;
    add_report_line(report, "a");
    set_style_title(report);
    empty_text(report);
    append_line(report, "b");
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].style, TITLE_STYLE);
    EXPECT_EQ(report.report_line_count, 1);
}

// A value a line cannot show stops the report and names the quantity; the line is not written.
TEST(add_report_value, values_a_line_cannot_show_stop_the_report)
{
    struct unshowable_case {
        const char* label;
        int decimals;
        double value;
        const char* message_part;
    };
    const unshowable_case cases[] = {
        {"\xBB" "Altezza s.l.m.          [m]:", 0, -HUGE_VAL, "\"Altezza s.l.m. [m]\" è infinito"},
        {"$Pz  :", 1, std::nan(""), "\"Pz\" non è un numero"},
        {"x:", 30, 1e100, "\"x\" è troppo grande per la relazione"}, // 134 characters
        {"coefficiente perd conc:", 1, DBL_MAX, "\"coefficiente perd conc\" è troppo grande"},
    };
    for (const unshowable_case& c : cases) {
        report_document report;
        const std::string error =
            error_text<calculation_error>([&] { add_report_value(report, c.label, 8, c.decimals, c.value); });
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
        EXPECT_TRUE(error.starts_with("Relazione interrotta")) << error;
        EXPECT_TRUE(report.lines.empty()) << c.label;
    }
    report_document report;
    add_report_value(report, "x:", 8, 26, 1e100); // 101 digits, a point and 26 decimals: 130 characters
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].text.size(), REPORT_LINE_SIZE);
}

TEST(append_line, control_characters_show_as_blanks)
{
    report_document report;
    append_line(report, "---DISC=Curva\na\t90\r\x7F\x01 2 K= 0.70");
    add_report_line(report, "tipo canna:Gr\xE8s\nceramico");
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0].text, "---DISC=Curva a 90    2 K= 0.70");
    EXPECT_EQ(report.lines[1].text, "tipo canna:Gr\xE8s ceramico");
}
