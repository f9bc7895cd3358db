// The report document drawn by Qt: the viewer's rich text, the printed pages
// and the PDF file all come from the same rendering of the styled lines.
#pragma once

#include "calc/report.h"

#include <QString>

#include <filesystem>

class QPagedPaintDevice;
class QTextDocument;

inline const QString REPORT_FONT = QStringLiteral("Courier New");

// Replaces the content of a text document by the report's lines, one block per line.
void render_report(const report_document& report, QTextDocument& document);

// Draws the whole report on a printer or PDF writer, pages broken where they
// fill, lines longer than the page wrapped.
void print_report(const report_document& report, QPagedPaintDevice& device);

// Writes the report as a PDF file, as it would be printed; throws io_error.
void write_report_pdf(const report_document& report, const std::filesystem::path& file);
