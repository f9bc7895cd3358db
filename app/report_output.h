// The report document drawn by Qt: the viewer's rich text, the printed pages
// and the PDF file all come from the same rendering of the styled lines.
#pragma once

#include "calc/report.h"

#include <QString>

#include <filesystem>
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

inline const QString REPORT_FONT = QStringLiteral("Courier New");

// Replaces the content of a text document by the report's lines, one block per line.
void render_report(const report_document& report, QTextDocument& document);

// Draws the whole report on a printer or PDF writer, pages broken where they
// fill, lines longer than the page wrapped.
void print_report(const report_document& report, QPagedPaintDevice& device);

// Prints the report on the default printer as one job.
void print_report_on_default_printer(const report_document& report);

// Writes the report as a PDF file, as it would be printed; throws io_error.
void write_report_pdf(const report_document& report, const std::filesystem::path& file);

// What draws a document's pages on a printer or a PDF writer.
using page_drawing = std::function<void(QPagedPaintDevice& device)>;

// Draws a document on the default printer as one job; a failure is a titled_error.
void print_on_default_printer(const page_drawing& draw);

// Draws a document on A4 pages of a PDF file, saved whole or not at all; throws io_error.
void write_pdf_file(const page_drawing& draw, const std::filesystem::path& file);
