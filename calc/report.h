// The calculation report of the program's own method, written into the
// shared report document: its value lines, the general data, both sections,
// the verification.
#pragma once

#include "method_base/report_document.h"

#include <string_view>

// The label followed by the value in fixed-point width:decimals.
void add_report_value(report_document& report, std::string_view label, int width, int decimals, double value);

struct project_variables;
struct archive_tables;

// One line per chosen discontinuity of a section (1 the flue pipe, 2 the
// chimney), appended directly: "---DISC=" name count " K=" count x coefficient.
// An entry outside the discontinuity archive throws calculation_error.
void add_discontinuity_lines(report_document& report, const project_variables& project,
                             const archive_tables& archives, int section);

// Resets the line count, then writes the date line, the title and the general data.
void write_general_section(report_document& report, const project_variables& project, std::string_view date_time);

// The flue pipe and chimney sections, the summary and the verification. A
// section code outside the flue archive throws calculation_error; the lines
// written before stay.
void write_section_report(report_document& report, const project_variables& project,
                          const archive_tables& archives);

// What a calculation shows: empties the text and the line count, calculates
// and writes the whole report. A calculation that stops (calculation_error)
// writes nothing.
void calculate_report(report_document& report, project_variables& project, const archive_tables& archives);
