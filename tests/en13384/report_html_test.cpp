// The report as HTML for the browser's printing: the user's words can close
// no element and no CSS string, subscripts are lowered, the frame of every
// page and the signature block are where the printed page wants them.
#include "en13384/report_html.h"

#include <gtest/gtest.h>

using namespace en13384;

TEST(en13384_report_html, user_words_stay_text_and_the_page_frame_holds_them)
{
    verification_report report{.calculation_date = "17/12/2026", .title = user_text("Casa \"A\" </style><b>"),
                                .client = user_text("Rossi & figli\\ \nsnc")};
    add_heading(report, "Verifica di T_iob");
    add_paragraph(report, user_text("nota <script>alert(1)</script> con a_b"));
    add_table(report, {.header = {{"tratto", "P_Z"}}, .rows = {{"camino", "1,5"}}, .alignment = "lr"});
    report.blocks.push_back({.kind = block_kind::charts});
    report.blocks.push_back({.kind = block_kind::signature, .text = user_text("Ing. <Verdi>"), .detail = "17/12/2026"});
    const std::string html = report_html(report);

    // The header's string: its quote and backslash escaped, the line end a CSS line break, "<" a CSS escape.
    EXPECT_NE(html.find(R"(@top-left{content:"Casa \"A\" \3C /style>\3C b> — Committente: Rossi & figli\\ \A snc"})"),
              std::string::npos) << html;
    EXPECT_EQ(html.find("</style><b>"), std::string::npos);
    EXPECT_NE(html.find(R"(@bottom-right{content:"Pagina " counter(page) " di " counter(pages)})"), std::string::npos);
    EXPECT_NE(html.find(R"(@bottom-center{content:"Calcolo del 17/12/2026"})"), std::string::npos);
    EXPECT_NE(html.find("<h2>Verifica di T<sub>iob</sub></h2>"), std::string::npos);
    // The user's underscore is theirs: not a subscript.
    EXPECT_NE(html.find("<p class=\"keep\">nota &lt;script&gt;alert(1)&lt;/script&gt; con a_b</p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<thead>\n<tr><th class=\"l\">tratto</th><th class=\"r\">P<sub>Z</sub></th></tr>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td class=\"l\">camino</td><td class=\"r\">1,5</td></tr>"), std::string::npos);
    const std::size_t charts = html.find("<div class=\"charts_place\"></div>");
    const std::size_t signature = html.find("Ing. &lt;Verdi&gt;");
    ASSERT_NE(charts, std::string::npos);
    ASSERT_NE(signature, std::string::npos);
    EXPECT_LT(charts, signature);
    EXPECT_EQ(html.rfind("Timbro e firma"), html.find("Timbro e firma"));
    EXPECT_GT(html.find("Timbro e firma"), signature);
}
