// The report document drawn by Qt: the viewer's rich text, the printed pages
// and the PDF file all come from the same rendering of the styled lines. A
// report may carry charts, printed after its text, each on a page of its own.
#pragma once

#include "calc/report.h"
#include "charts/profile_charts.h"

#include <QString>

#include <filesystem>
#include <span>
#include <string>

class QPagedPaintDevice;
class QTextDocument;

inline const QString REPORT_FONT = QStringLiteral("Courier New");

// Replaces the content of a text document by the report's lines, one block per line.
void render_report(const report_document& report, QTextDocument& document);

// Draws the whole report on a printer or PDF writer, pages broken where they
// fill, lines longer than the page wrapped; then each chart on a page of its
// own, under its title, as wide as the page.
void print_report(const report_document& report, std::span<const profile_chart> charts, QPagedPaintDevice& device);

// Prints the report and its charts on the default printer as one job.
void print_report_on_default_printer(const report_document& report, std::span<const profile_chart> charts);

// The report and its charts as a PDF file's bytes, as they would be printed.
std::string report_pdf(const report_document& report, std::span<const profile_chart> charts);

// Writes the report and its charts as a PDF file, as they would be printed; throws io_error.
void write_report_pdf(const report_document& report, std::span<const profile_chart> charts,
                      const std::filesystem::path& file);
