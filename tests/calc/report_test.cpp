/*
 * Tests the report builder. add_report_line and add_report_value append lines to a
 * report_document, and these tests check three things: the 130-character cut, the layout of a
 * label followed by a right-aligned fixed-point value, and that a value no line can show throws
 * calculation_error before anything is appended. Each case starts from a fresh report_document, so
 * line counts start at zero.
 */
#include "calc/report.h"

#include "method_base/calculation_error.h"

#include "error_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

TEST(add_report_line, cuts_at_130_characters_markers_included)
{
    report_document report;
    add_report_line(report, std::string(140, 'x'));
    // The leading $ counts toward the cut and is then removed: 130 characters are kept, leaving
    // 129 't'.
    add_report_line(report, "$" + std::string(140, 't'));
    // The label and the value padded to width 8 make 133 characters; the cut keeps the label and
    // the first five blanks of "     2.5", so no digit survives.
    add_report_value(report, std::string(125, 'v'), 8, 1, 2.5); // 125 + 8 characters
    add_report_value(report, std::string(140, 'w'), 8, 1, 2.5);
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(report.lines[0].text, std::string(130, 'x'));
    EXPECT_EQ(report.lines[1].text, std::string(129, 't'));
    EXPECT_EQ(report.lines[2].text, std::string(125, 'v') + "     ");
    EXPECT_EQ(report.lines[3].text, std::string(130, 'w'));
}

TEST(add_report_value, label_then_fixed_point_value)
{
    struct value_case {
        const char* label;
        int width, decimals;
        double value;
        const char* line;
    };
    // The value is rounded to the given decimals (0.018765 becomes 0.0188) and padded to the
    // width. A value wider than its width, such as the 11 characters of 123456790.0 in 10, is not
    // cut. A leading $ on the label is dropped.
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

// A value a line cannot show stops the report and names the quantity; the line is not written.
TEST(add_report_value, values_a_line_cannot_show_stop_the_report)
{
    struct unshowable_case {
        const char* label;
        int decimals;
        double value;
        const char* message_part;
    };
    // Messages quote the label with its leading marker, its trailing colon and its repeated blanks
    // removed.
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
        // The message only has to contain the quoted part, so the wording around it can change.
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
        EXPECT_TRUE(error.starts_with("Relazione interrotta")) << error;
        EXPECT_TRUE(report.lines.empty()) << c.label;
    }
    report_document report;
    add_report_value(report, "x:", 8, 26, 1e100); // 101 digits, a point and 26 decimals: 130 characters
    ASSERT_EQ(report.lines.size(), 1u);
    // A line of exactly REPORT_LINE_SIZE is written, so the limit is inclusive; 1e100 needs 101
    // integer digits.
    EXPECT_EQ(report.lines[0].text.size(), REPORT_LINE_SIZE);
}
