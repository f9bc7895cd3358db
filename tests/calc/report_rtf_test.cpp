/*
 * Renders a sample report with report_rtf and writes it to a temporary folder. The external unrtf
 * tool reads it back twice: as plain text for a line-by-line comparison, and as HTML to find the
 * font, colours, sizes and bold italic styles. A leading '$' on an added line gives the title
 * style and '&' gives the heading style; the marker is not kept in the stored text. The
 * empty-report test checks the RTF header, the closing brace and that no text comes back.
 */
#include "calc/report.h"
#include "method_base/report_rtf.h"
#include "platform/file_io.h"

#include "command_output.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

report_document sample_report()
{
    report_document report;
    add_report_line(report, "data:01/02/2024 10:11:12");
    add_report_line(report, "$            CALCOLO");
    // The arguments are label, field width, decimals and value, so 1200 in 8 characters with 1
    // decimal reads '  1200.0'.
    add_report_value(report, "\xBBPotenza al focolare[kw]:", 8, 1, 1200);
    add_report_value(report, "Sezione          [mm\xB2]:", 10, 0, 196250);
    add_report_value(report, "\xBBrugosit\xE0 assoluta[\xB5m]:", 8, 1, 1000);
    add_report_line(report, "&         CANALE DI FUMO");
    // Braces and the backslash are RTF control characters, so reading this line back unchanged
    // shows they are escaped. append_line adds the line without counting it in report_line_count.
    append_line(report, "---DISC=curva {90} \\ 2 K= 0.70");
    add_report_line(report, "");
    // Leading blanks and the tab must come back unchanged in the text read back.
    add_report_line(report, "  two leading blanks and a tab\there");
    // The '$' marker gives this value line the title style, and 99.94 prints as '    99.9'.
    add_report_value(report, "$Pze :", 8, 1, 99.94);
    return report;
}

} // namespace

TEST(report_rtf, unrtf_reads_back_the_same_text_line_for_line)
{
    const report_document report = sample_report();
    temp_folder folder;
    write_file_atomic(folder / "r.rtf", report_rtf(report));

    const std::vector<std::string> read_back = unrtf_text((folder / "r.rtf").string());
    ASSERT_EQ(read_back.size(), report.lines.size()) << "is unrtf installed?";
    for (std::size_t i = 0; i < report.lines.size(); ++i)
        EXPECT_EQ(read_back[i], report.lines[i].text) << "line " << i + 1;
}

TEST(report_rtf, unrtf_sees_the_font_colours_sizes_and_styles)
{
    temp_folder folder;
    write_file_atomic(folder / "r.rtf", report_rtf(sample_report()));
    const std::string html = command_output("unrtf --html " + shell_quoted((folder / "r.rtf").string()));
    EXPECT_NE(html.find("<font face=\"Courier New\">"), std::string::npos) << html;
    // Title 14 pt (HTML size 4) red bold italic; the heading red bold italic at the
    // 12 pt in force (no size change); normal lines black at 12 pt (size 3).
    EXPECT_NE(html.find("<font size=\"4\"><font color=\"#ff0000\"><b><i>            CALCOLO<br>"),
              std::string::npos) << html;
    EXPECT_NE(html.find("</font><font color=\"#ff0000\"><b><i>         CANALE DI FUMO<br>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<font size=\"3\"><font color=\"#000000\">&raquo;Potenza"), std::string::npos) << html;
    EXPECT_NE(html.find("<font size=\"4\"><font color=\"#ff0000\"><b><i>Pze :    99.9<br>"), std::string::npos)
        << html;
}

TEST(report_rtf, empty_report_is_a_valid_document)
{
    const std::string rtf = report_rtf(report_document{});
    // The document declares the 1252 code page, which matches the single-byte characters in the
    // line texts.
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.ends_with("}\n"));
    temp_folder folder;
    write_file_atomic(folder / "e.rtf", rtf);
    EXPECT_TRUE(unrtf_text((folder / "e.rtf").string()).empty());
}
