// The report of an EN 13384-1 verification as a document an engineer signs:
// headings, paragraphs and tables in the order of the writer's sections (the
// project sheet, method and fuel, site, appliance, segments and walls, each
// load and state's figures, the place of the profile charts, both sides of
// every check, the warnings, the verdict and the signature block). The same
// document gives the plain text (standard output, JSON), the RTF and, through
// the printing code, the printed pages and the PDF.
//
// Text is UTF-8. In the report's own words "_" starts a subscript that runs to
// the end of the word ("T_iob", "1/Λ_o"): the RTF and the pages lower it, the
// plain text keeps it as written. The user's words go in through user_text(),
// so an underscore they typed stays an underscore.
#pragma once

#include "en13384/verification.h"

#include <string>
#include <string_view>
#include <vector>

namespace en13384 {

// Stands for an underscore of the user's own words, which no renderer lowers.
inline constexpr char LITERAL_UNDERSCORE = '\x1F';

std::string user_text(std::string_view text);

// A piece of text as it is drawn: written on the line, or lowered as a subscript.
struct text_run {
    std::string text;
    bool lowered = false;
};

// The text in runs, each "_word" a lowered run of its own, the user's underscores put back.
std::vector<text_run> text_runs(std::string_view text);

// The text as plain characters: "_word" kept as written, the user's underscores put back.
std::string plain_text(std::string_view text);

struct report_table {
    std::vector<std::vector<std::string>> header = {}; // repeated at the top of every page the table runs onto
    std::vector<std::vector<std::string>> rows = {};
    // One letter a column: 'l' for words (aligned left), 'r' for figures
    // (aligned right), 'c' centred; columns beyond it hold figures.
    std::string alignment = "l";
};

std::size_t column_count(const report_table& t);

// A column's letter of the alignment: 'l', 'r' or 'c'.
char column_alignment(const report_table& t, std::size_t column);

enum class block_kind {
    title,
    heading,
    paragraph,
    table,
    charts,   // where the profile charts go on paper; the RTF says where they are
    signature // text: the designer; detail: the date
};

struct report_block {
    block_kind kind = block_kind::paragraph;
    std::string text = {};
    std::string detail = {};
    report_table table = {};
};

struct verification_report {
    std::string calculation_date = {}; // every page's footer: the day the calculation was made, "dd/mm/yyyy"
    std::string title = {}, client = {}; // every page's header
    std::vector<report_block> blocks = {};
};

void add_heading(verification_report& report, std::string text);
void add_paragraph(verification_report& report, std::string text);
void add_table(verification_report& report, report_table table);

// The date of a calculation made now, "dd/mm/yyyy".
std::string today();

// Writes the whole report into a document whose calculation_date the caller set.
void write_verification_report(verification_report& report, const plant& p, const verification& v);

// A figure with a decimal comma, as Italian documents write it; "—" for no figure.
std::string figure(double value, int decimals);

// The program and its version, as every page's footer names it.
std::string program_version();

// The plain text, one line each: tables in aligned columns.
std::vector<std::string> report_lines(const verification_report& report);

// The RTF: A4 with 2 cm margins, the header and footer of every page, tables
// as RTF tables with their headers repeated, every character beyond ASCII as
// a Unicode escape.
std::string report_rtf(const verification_report& report);

} // namespace en13384
