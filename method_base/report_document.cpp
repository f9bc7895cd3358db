/*
 * Builds report documents line by line. The style setters change report.style, which append_line
 * stamps on each new line. add_report_line puts the cut, the count and the markers on top of that.
 * The date helpers format the date line, and utf8_lines turns the Windows-1252 lines into console
 * text.
 */
#include "method_base/report_document.h"

#include <array>

void empty_text(report_document& report)
{
    report.lines.clear();
}

void append_line(report_document& report, std::string_view text)
{
    // A line feed or another control character in an archive name would split
    // the line or garble it in every output.
    ansi_string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
            c = ' ';
    report.lines.push_back({std::move(line), report.style});
}

void set_style_title(report_document& report)
{
    report.style = TITLE_STYLE;
}

void set_style_heading(report_document& report)
{
    // The size is left as it stands, so only the colour and weight change.
    report.style.colour = RED;
    report.style.bold = true;
    report.style.italic = true;
}

void set_style_normal(report_document& report)
{
    report.style = NORMAL_STYLE;
}

namespace {

// Removes a leading marker character; true when it was there.
bool take_marker(std::string_view& text, char marker)
{
    if (text.empty() || text.front() != marker)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

void add_report_line(report_document& report, std::string_view text)
{
    // The cut comes first; substr leaves a shorter text whole.
    text = text.substr(0, REPORT_LINE_SIZE);
    // The counter still rises for dropped lines, so every line past the 500th is dropped.
    if (++report.report_line_count > REPORT_MAX_LINES)
        return;
    if (take_marker(text, '$'))
        set_style_title(report);
    // For "&$Tabella", the first "$" test fails, "&" sets the heading and the second "$" sets the
    // title, so the text becomes "Tabella" in the title style.
    if (take_marker(text, '&'))
        set_style_heading(report);
    if (take_marker(text, '$'))
        set_style_title(report);
    append_line(report, text);
    // Going back to normal limits a marker's style to its own line.
    set_style_normal(report);
}

std::string report_date_time(const std::tm& local)
{
    std::array<char, 32> text{};
    // strftime returns 0 when the buffer is too small, and then the result is empty; the
    // 19-character date fits in 32.
    const std::size_t n = std::strftime(text.data(), text.size(), "%d/%m/%Y %H:%M:%S", &local);
    return std::string(text.data(), n);
}

std::string current_report_date_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return report_date_time(local);
}

std::string utf8_lines(const report_document& report)
{
    std::string out;
    for (const report_line& line : report.lines) {
        out += cp1252_to_utf8(line.text);
        out += '\n';
    }
    return out;
}
