// The report viewer's text as a small document model: styled lines of
// Windows-1252 text. Both methods' line reports (the calculation report, the
// discontinuity summary, the sizing tables) write into it; the viewer shows it
// and the text, RTF and printed outputs read it, so all of them always agree.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t REPORT_LINE_SIZE = 130;
inline constexpr int REPORT_MAX_LINES = 500;

inline constexpr std::uint32_t BLACK = 0x000000;
inline constexpr std::uint32_t RED = 0xFF0000;

struct text_style {
    int size = 12;                // points
    std::uint32_t colour = BLACK; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool operator==(const text_style&) const = default;
};

inline constexpr text_style NORMAL_STYLE{12, BLACK, false, false};
inline constexpr text_style TITLE_STYLE{14, RED, true, true};

struct report_line {
    ansi_string text;
    text_style style;
};

struct report_document {
    std::vector<report_line> lines;
    text_style style = NORMAL_STYLE; // style of the next line added
    int report_line_count = 0;       // lines passed to add_report_line since the last reset
};

// Empties the text; the style in force and the line count stay.
void empty_text(report_document& report);

// Appends a line as it stands, in the style in force: no cut, no count, no markers.
void append_line(report_document& report, std::string_view text);

void set_style_title(report_document& report);
// Red bold italic at the size in force.
void set_style_heading(report_document& report);
void set_style_normal(report_document& report);

// Cuts to 130 characters, counts the line (beyond the 500th it is dropped),
// turns the leading markers "$" (title), "&" (heading), "&$" (title) into
// the line's style, appends it, then returns to the normal style.
void add_report_line(report_document& report, std::string_view text);

// Short date and long time of the date line: "dd/mm/yyyy hh:mm:ss".
std::string report_date_time(const std::tm& local);
std::string current_report_date_time();

// The lines as UTF-8 text, each ended by a line feed: what the command line prints.
std::string utf8_lines(const report_document& report);
