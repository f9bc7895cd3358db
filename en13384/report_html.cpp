// The EN 13384-1 report as HTML, from its document.
#include "en13384/report_html.h"

#include "platform/text.h"

namespace en13384 {

namespace {

// Each run that text_runs lowers becomes a <sub> element; every run is escaped, so user text
// cannot add markup.
std::string html_text(std::string_view text)
{
    std::string out;
    for (const text_run& run : text_runs(text))
        out += run.lowered ? "<sub>" + markup_escaped(run.text) + "</sub>" : markup_escaped(run.text);
    return out;
}

// A CSS string: quotes, backslashes and line ends escaped, "<" so that no text closes the style element.
std::string css_string(std::string_view text)
{
    std::string out = "\"";
    // Works on plain_text, so the user's underscores come back and "_word" stays as written.
    // Control characters other than newline, carriage return and tab are dropped, and a line end
    // becomes the CSS escape \A.
    for (const char c : plain_text(text)) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n' || c == '\r')
            out += "\\A ";
        else if (c == '<')
            out += "\\3C ";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            out += c;
    }
    return out + "\"";
}

std::string page_frame(const verification_report& report)
{
    // The page header joins the client's name only when one is given.
    const std::string header = report.client.empty() ? report.title : report.title + " — Committente: " + report.client;
    return "<style>@page{size:A4;margin:22mm 20mm;"
           "@top-left{content:" + css_string(header) + "}"
           "@bottom-left{content:" + css_string(program_version()) + "}"
           "@bottom-center{content:" + css_string("Calcolo del " + report.calculation_date) + "}"
           "@bottom-right{content:\"Pagina \" counter(page) \" di \" counter(pages)}}"
           // The page the charts' place gives each chart, as the desktop prints them (after the rule above, which it narrows).
           "@page chart{size:A4 landscape}</style>\n";
}

void table_row(std::string& out, const report_table& t, const std::vector<std::string>& row, const char* cell)
{
    out += "<tr>";
    // The cells run to column_count, and a short row is padded with empty cells. Each cell's class
    // is its alignment letter ('l', 'r' or 'c').
    for (std::size_t c = 0; c < column_count(t); ++c)
        out += std::string("<") + cell + " class=\"" + column_alignment(t, c) + "\">" +
               (c < row.size() ? html_text(row[c]) : "") + "</" + cell + ">";
    out += "</tr>\n";
}

void table(std::string& out, const report_table& t)
{
    out += "<table>\n";
    // A table without a header gets no thead, so there are no empty header rows.
    if (!t.header.empty()) {
        out += "<thead>\n";
        for (const std::vector<std::string>& row : t.header)
            table_row(out, t, row, "th");
        out += "</thead>\n";
    }
    out += "<tbody>\n";
    for (const std::vector<std::string>& row : t.rows)
        table_row(out, t, row, "td");
    out += "</tbody>\n</table>\n";
}

void signature(std::string& out, const report_block& b)
{
    out += "<div class=\"signature\"><div><b>Il progettista</b><br>" + html_text(b.text) + "<br><br>Data: " +
           html_text(b.detail) + "</div><div class=\"stamp\">Timbro e firma</div></div>\n";
}

} // namespace

std::string report_html(const verification_report& report)
{
    std::string out = page_frame(report) + "<article class=\"report\">\n";
    for (std::size_t i = 0; i < report.blocks.size(); ++i) {
        const report_block& b = report.blocks[i];
        // The words that open a table stay on its page, as a heading stays with what follows it.
        const bool opens_table = i + 1 < report.blocks.size() && report.blocks[i + 1].kind == block_kind::table;
        switch (b.kind) {
        case block_kind::title: out += "<h1>" + html_text(b.text) + "</h1>\n"; break;
        case block_kind::heading: out += "<h2>" + html_text(b.text) + "</h2>\n"; break;
        case block_kind::paragraph:
            out += std::string(opens_table ? "<p class=\"keep\">" : "<p>") + html_text(b.text) + "</p>\n";
            break;
        case block_kind::table: table(out, b.table); break;
        // An empty placeholder for the charts, in the same place as the document's charts block.
        case block_kind::charts: out += "<div class=\"charts_place\"></div>\n"; break;
        case block_kind::signature: signature(out, b); break;
        }
    }
    return out + "</article>\n";
}

} // namespace en13384
