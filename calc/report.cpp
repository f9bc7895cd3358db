#include "calc/report.h"

void empty_text(report_document& report)
{
    report.lines.clear();
}

void append_line(report_document& report, std::string_view text)
{
    report.lines.push_back({ansi_string(text), report.style});
}

void set_style_title(report_document& report)
{
    report.style = TITLE_STYLE;
}

void set_style_heading(report_document& report)
{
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
    text = text.substr(0, REPORT_LINE_SIZE);
    if (++report.report_line_count > REPORT_MAX_LINES)
        return;
    if (take_marker(text, '$'))
        set_style_title(report);
    if (take_marker(text, '&'))
        set_style_heading(report);
    if (take_marker(text, '$'))
        set_style_title(report);
    append_line(report, text);
    set_style_normal(report);
}

void add_report_value(report_document& report, std::string_view label, int width, int decimals, double value)
{
    ansi_string line(label.substr(0, REPORT_LINE_SIZE));
    line += fixed_text(value, width, decimals);
    add_report_line(report, line);
}
