// The EN 13384-1 report as plain text and as RTF, from its document.
#include "en13384/report.h"

#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <optional>

namespace en13384 {

namespace {

// The code points of UTF-8 text; a broken sequence gives U+FFFD for its first byte.
std::vector<char32_t> code_points(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte's high bits: below 0x80 one byte, 110xxxxx
        // two, 1110xxxx three, 11110xxx four; any other lead (a stray continuation byte, or 0xF8
        // and above) gives 0.
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        // A bad lead byte or a sequence cut short by the end of the text yields U+FFFD and
        // consumes only that one byte, so decoding resumes at the next byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead keeps only its payload bits, then each following byte adds six. For "è" (C3
        // A8): 0xC3 & 0x1F = 0x03, and (0x03 << 6) | 0x28 = 0xE8.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::size_t shown_width(std::string_view text)
{
    // Width counts code points, so "è" counts as one column like any ASCII letter even though it
    // takes two bytes.
    return code_points(text).size();
}

bool is_word_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The widest cell of each column, in characters.
std::vector<std::size_t> column_widths(const report_table& t)
{
    // The vector is sized to the longest row of header and body. A shorter row widens only the
    // columns it has, and a table with no rows yields no widths.
    std::vector<std::size_t> widths(column_count(t), 0);
    for (const auto* rows : {&t.header, &t.rows})
        for (const std::vector<std::string>& row : *rows)
            for (std::size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], shown_width(row[c]));
    return widths;
}

std::string aligned(const std::string& cell, std::size_t width, char alignment)
{
    // The cell is padded to the column width. For width 7 and "12,5" (4 wide), fill is 3: 'l' puts
    // 0 spaces before, 'c' puts 1 before and 2 after, and any other alignment, right included,
    // puts 3 before.
    const std::size_t fill = width - shown_width(cell);
    const std::size_t before = alignment == 'l' ? 0 : alignment == 'c' ? fill / 2 : fill;
    return std::string(before, ' ') + cell + std::string(fill - before, ' ');
}

std::string text_row(const report_table& t, const std::vector<std::string>& row, const std::vector<std::size_t>& widths)
{
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c)
        line += (c == 0 ? "" : "  ") + aligned(c < row.size() ? plain_text(row[c]) : "", widths[c], column_alignment(t, c));
    // Trailing padding is trimmed. A line of only spaces becomes empty, because npos + 1 wraps to
    // 0.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// RTF measures in twips: A4 is 11906 × 16838, 2 cm are 1134.
constexpr int PAGE_WIDTH = 11906, PAGE_HEIGHT = 16838, MARGIN = 1134, HEADER_ROOM = 567;
// 11906 − 2 × 1134 = 9638 twips of usable width, shared by tables, the signature box and the
// column edges.
constexpr int TEXT_WIDTH = PAGE_WIDTH - 2 * MARGIN;
constexpr int SIGNATURE_BOX_HEIGHT = 1984; // 3.5 cm

// Plain ASCII as it stands, a line break as \line, the rest as braced
// Unicode escapes whose fallback is the Windows-1252 byte where there is one
// (\'e8 for "è"), so readers that do not decode \u still show the character.
std::string rtf_escaped(std::string_view text)
{
    std::string out;
    for (const char32_t c : code_points(text)) {
        // Backslash and braces are RTF's own control characters, so they get a backslash before
        // them.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Other controls (a carriage return before a line feed) show nothing.
        } else if (c <= 0xFFFF) {
            // \u takes a signed 16-bit number.
            out += "{\\u" + std::to_string(c > 0x7FFF ? static_cast<long>(c) - 0x10000 : static_cast<long>(c));
            if (const std::optional<char> byte = cp1252_byte(c)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(*byte));
                out += hex;
            } else {
                out += '?';
            }
            out += '}';
        } else {
            out += '?';
        }
    }
    return out;
}

std::string rtf_text(std::string_view text)
{
    std::string out;
    for (const text_run& run : text_runs(text))
        out += run.lowered ? "{\\sub " + rtf_escaped(run.text) + "}" : rtf_escaped(run.text);
    return out;
}

// Each column as wide as its widest cell asks, the whole table as wide as the text.
std::vector<int> rtf_column_edges(const report_table& t)
{
    // Each column gets two characters of extra room, so that narrow columns are not squeezed
    // against the cell gap.
    std::vector<std::size_t> widths = column_widths(t);
    for (std::size_t& w : widths)
        w += 2;
    const std::size_t total = std::accumulate(widths.begin(), widths.end(), std::size_t{0});
    std::vector<int> edges;
    std::size_t sum = 0;
    for (const std::size_t w : widths) {
        sum += w;
        // Edges are cumulative and proportional. Widths 8 and 18 become 10 and 20, total 30,
        // giving edges 9638 × 10 / 30 = 3212 (truncated) and 9638. The last edge always equals
        // TEXT_WIDTH because the running sum reaches the total.
        edges.push_back(static_cast<int>(static_cast<double>(TEXT_WIDTH) * static_cast<double>(sum) / static_cast<double>(total)));
    }
    return edges;
}

void rtf_row(std::string& out, const report_table& t, const std::vector<std::string>& row,
             const std::vector<int>& edges, bool header)
{
    // \trkeep keeps a row from splitting across pages. \trgaph57 leaves 57 twips of padding on
    // each side of the cell text.
    out += "\\trowd\\trgaph57\\trleft0\\trkeep";
    if (header)
        out += "\\trhdr";
    for (const int edge : edges)
        out += "\\clbrdrb\\brdrs\\brdrw5\\cellx" + std::to_string(edge);
    out += '\n';
    // The loop runs over the edges, not the row, so a short row still writes every cell, with
    // nothing in the missing ones.
    for (std::size_t c = 0; c < edges.size(); ++c) {
        const char a = column_alignment(t, c);
        out += std::string("\\pard\\intbl\\plain\\f0\\fs18") + (a == 'l' ? "\\ql" : a == 'c' ? "\\qc" : "\\qr") +
               (header ? "\\b " : " ") + (c < row.size() ? rtf_text(row[c]) : "") + "\\cell\n";
    }
    out += "\\row\n";
}

void rtf_table(std::string& out, const report_table& t)
{
    const std::vector<int> edges = rtf_column_edges(t);
    for (const std::vector<std::string>& row : t.header)
        rtf_row(out, t, row, edges, true);
    for (const std::vector<std::string>& row : t.rows)
        rtf_row(out, t, row, edges, false);
    // The plain paragraph after the last \row ends the table and leaves a blank line before the
    // next block.
    out += "\\pard\\plain\\f0\\fs20\\par\n";
}

void rtf_signature(std::string& out, const report_block& b)
{
    const int half = TEXT_WIDTH / 2;
    // The left half is a borderless cell. The right half, out to TEXT_WIDTH, is framed on all four
    // sides. A positive \trrh makes the row at least 3.5 cm tall, leaving room for a stamp.
    out += "\\pard\\plain\\f0\\fs20\\par\n\\trowd\\trgaph113\\trleft0\\trkeep\\trrh" +
           std::to_string(SIGNATURE_BOX_HEIGHT) + "\\cellx" + std::to_string(half) +
           "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
           std::to_string(TEXT_WIDTH) + "\n";
    out += "\\pard\\intbl\\plain\\f0\\fs20\\b Il progettista\\b0\\line " + rtf_text(b.text) + "\\line\\line Data: " +
           rtf_text(b.detail) + "\\cell\n";
    // The closing \pard\plain takes the following text out of the table and resets its formatting.
    out += "\\pard\\intbl\\plain\\f0\\fs18\\qc Timbro e firma\\cell\n\\row\n\\pard\\plain\n";
}

const char* const CHARTS_NOTE =
    "Nota: i grafici dei profili delle pressioni e delle temperature (carico nominale e carico minimo) non sono "
    "inclusi in questo file RTF; nella relazione stampata e in quella esportata in PDF si trovano a questo punto.";

} // namespace

std::size_t column_count(const report_table& t)
{
    // This is the longest row across header and body, so a table with no rows has zero columns.
    std::size_t count = 0;
    for (const auto* rows : {&t.header, &t.rows})
        for (const std::vector<std::string>& row : *rows)
            count = std::max(count, row.size());
    return count;
}

char column_alignment(const report_table& t, std::size_t column)
{
    // Columns beyond the alignment string, or all of them when it is empty, are right-aligned.
    return column < t.alignment.size() ? t.alignment[column] : 'r';
}

std::string plain_text(std::string_view text)
{
    std::string out(text);
    // LITERAL_UNDERSCORE stands for an underscore that is not a subscript mark, and the plain
    // output shows it as '_'.
    std::replace(out.begin(), out.end(), LITERAL_UNDERSCORE, '_');
    return out;
}

std::vector<text_run> text_runs(std::string_view text)
{
    // The vector starts with one empty run so the first plain character has a run to join. Empty
    // runs are dropped at the end.
    std::vector<text_run> runs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An underscore followed by a letter or digit opens a lowered run over the word characters
        // that follow. "P_Zmax ok" gives "P", lowered "Zmax", then " ok". An underscore at the
        // end, or before a space, stays plain.
        if (text[i] == '_' && i + 1 < text.size() && is_word_character(text[i + 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && is_word_character(text[end]))
                ++end;
            runs.push_back({std::string(text.substr(i + 1, end - i - 1)), true});
            runs.emplace_back();
            // Setting i to the last character consumed lets the loop's ++i resume right after the
            // word.
            i = end - 1;
        } else {
            runs.back().text += text[i] == LITERAL_UNDERSCORE ? '_' : text[i];
        }
    }
    // This also removes the initial empty run when the text opens with "_word", and the empty run
    // pushed after a word that ends the text.
    std::erase_if(runs, [](const text_run& r) { return r.text.empty(); });
    return runs;
}

std::string program_version()
{
    return std::string("Sovelo ") + SOVELO_VERSION;
}

std::vector<std::string> report_lines(const verification_report& report)
{
    std::vector<std::string> lines;
    // A line break of the user's words (the notes) starts a line of its own.
    const auto add = [&](std::string_view text) {
        // Empty text still yields one empty line, because find returns npos and the substring is
        // the whole (empty) text. "a\r\nb" yields "a" and "b", the '\r' dropped, so CRLF and LF
        // notes split alike.
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find('\n', from);
            std::string line = plain_text(text.substr(from, end - from));
            if (line.ends_with('\r'))
                line.pop_back();
            lines.push_back(std::move(line));
            if (end == std::string_view::npos)
                break;
            from = end + 1;
        }
    };
    for (const report_block& b : report.blocks) {
        switch (b.kind) {
        case block_kind::title:
        case block_kind::paragraph: add(b.text); break;
        case block_kind::heading:
            // A blank line is emitted before each heading.
            lines.emplace_back();
            add(b.text);
            break;
        case block_kind::table: {
            const std::vector<std::size_t> widths = column_widths(b.table);
            // Header and body rows share one set of widths, so every column lines up across the
            // whole table.
            for (const auto* rows : {&b.table.header, &b.table.rows})
                for (const std::vector<std::string>& row : *rows)
                    lines.push_back(text_row(b.table, row, widths));
            break;
        }
        case block_kind::charts: break; // the text has no charts
        case block_kind::signature:
            // The signature block opens with a blank line and gives each of its entries a line of
            // its own.
            lines.emplace_back();
            add("Il progettista: " + b.text);
            add("Data: " + b.detail);
            lines.emplace_back("Timbro e firma:");
            break;
        }
    }
    return lines;
}

std::string report_rtf(const verification_report& report)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n";
    out += "\\paperw" + std::to_string(PAGE_WIDTH) + "\\paperh" + std::to_string(PAGE_HEIGHT);
    for (const char* side : {"\\margl", "\\margr"})
        out += side + std::to_string(MARGIN);
    // The top and bottom margins add HEADER_ROOM (1 cm) to MARGIN. The header and footer sit at
    // 1134 twips from the page edge (\headery, \footery), inside that space, clear of the body
    // text.
    for (const char* side : {"\\margt", "\\margb"})
        out += side + std::to_string(MARGIN + HEADER_ROOM);
    out += "\\headery" + std::to_string(MARGIN) + "\\footery" + std::to_string(MARGIN) + "\n";
    // The client part is appended only when a client is given.
    out += "{\\header\\pard\\plain\\f0\\fs18 " + rtf_text(report.title) +
           (report.client.empty() ? "" : rtf_text(" — Committente: ") + rtf_text(report.client)) + "\\par}\n";
    // PAGE and NUMPAGES are fields whose stored result is "1". Readers show that value until they
    // update the fields.
    out += "{\\footer\\pard\\plain\\f0\\fs18 Pagina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} di "
           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}" +
           rtf_text(" — " + program_version() + " — calcolo del ") + rtf_text(report.calculation_date) + "\\par}\n";
    for (const report_block& b : report.blocks) {
        switch (b.kind) {
        case block_kind::title: out += "\\pard\\plain\\sa120\\f0\\fs28\\b " + rtf_text(b.text) + "\\par\n"; break;
        case block_kind::heading:
            out += "\\pard\\plain\\keepn\\sb240\\sa60\\f0\\fs22\\b " + rtf_text(b.text) + "\\par\n";
            break;
        case block_kind::paragraph: out += "\\pard\\plain\\sa60\\f0\\fs20 " + rtf_text(b.text) + "\\par\n"; break;
        case block_kind::table: rtf_table(out, b.table); break;
        // The charts block becomes an italic note in the place where the printed and PDF reports
        // put the charts.
        case block_kind::charts: out += "\\pard\\plain\\sa60\\f0\\fs20\\i " + rtf_text(CHARTS_NOTE) + "\\par\n"; break;
        case block_kind::signature: rtf_signature(out, b); break;
        }
    }
    out += "}\n";
    return out;
}

} // namespace en13384
