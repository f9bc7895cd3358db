/*
 * Writes a report document as RTF text. A header names code page 1252 and Courier New, and a
 * colour table lists the colours the lines use. Then each line becomes one paragraph with its
 * size, colour index, bold and italic, and its text is escaped byte by byte.
 */
#include "method_base/report_rtf.h"

#include <algorithm>

namespace {

constexpr char HEX[] = "0123456789abcdef";

void append_hex(std::string& out, unsigned char byte)
{
    out += "\\'";
    // The high nibble comes first: 0xE8 becomes \'e8.
    out += HEX[byte >> 4];
    out += HEX[byte & 0x0F];
}

// The report's columns are made of runs of spaces, which some readers collapse
// when written literally: every space that starts a line or follows another is
// written as an escape.
void append_escaped(std::string& out, std::string_view text)
{
    char previous = ' ';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // "a  b" becomes "a \'20b": the first space is kept as is and the second is escaped.
        if (c == ' ' && previous == ' ') {
            append_hex(out, byte);
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (byte >= 0x80 || byte < 0x20) {
            append_hex(out, byte);
        } else {
            out += c;
        }
        previous = c;
    }
}

void append_number(std::string& out, unsigned value)
{
    out += std::to_string(value);
}

// Colours in order of first use; index 0 of the RTF table is the "auto" colour.
std::vector<std::uint32_t> colours_of(const report_document& report)
{
    std::vector<std::uint32_t> colours;
    for (const report_line& line : report.lines)
        if (std::find(colours.begin(), colours.end(), line.style.colour) == colours.end())
            colours.push_back(line.style.colour);
    return colours;
}

void append_colour_table(std::string& out, const std::vector<std::uint32_t>& colours)
{
    // The bare ";" is entry 0, the auto colour, so the line colour at position i in colours is \cf
    // i+1.
    out += "{\\colortbl ;";
    for (const std::uint32_t c : colours) {
        out += "\\red";
        append_number(out, (c >> 16) & 0xFF);
        out += "\\green";
        append_number(out, (c >> 8) & 0xFF);
        out += "\\blue";
        append_number(out, c & 0xFF);
        out += ';';
    }
    out += "}\n";
}

} // namespace

std::string report_rtf(const report_document& report)
{
    const std::vector<std::uint32_t> colours = colours_of(report);
    std::string out;
    out.reserve(64 * report.lines.size() + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n";
    append_colour_table(out, colours);
    for (const report_line& line : report.lines) {
        // The search always finds the colour, because colours_of collected the colour of every
        // line.
        const auto colour = std::find(colours.begin(), colours.end(), line.style.colour) - colours.begin();
        out += "\\pard\\plain\\f0\\fs";
        // \fs counts half-points, so 12 pt becomes \fs24 and 14 pt becomes \fs28.
        append_number(out, static_cast<unsigned>(2 * line.style.size));
        out += "\\cf";
        append_number(out, static_cast<unsigned>(colour + 1));
        if (line.style.bold)
            out += "\\b";
        if (line.style.italic)
            out += "\\i";
        // The space ends the last control word, so a line whose text starts with a letter or digit
        // is not read as part of it.
        out += ' ';
        append_escaped(out, line.text);
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}
