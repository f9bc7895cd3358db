// The report document drawn by Qt: the viewer's rich text, the printed pages
// and the PDF file all come from the same rendering of the styled lines.
#pragma once

#include "method_base/report_document.h"

#include <QString>

#include <functional>
#include <string>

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

// The report as a PDF file's bytes, as it would be printed.
std::string report_pdf(const report_document& report);

// What draws a document's pages on a printer or a PDF writer.
using page_drawing = std::function<void(QPagedPaintDevice& device)>;

// Draws a document on the default printer as one job named title (the
// print queue and a PDF printer's file name show it); a failure is a titled_error.
void print_on_default_printer(const page_drawing& draw, const QString& title = {});

// A document drawn on the A4 pages of a PDF, as the file's bytes; title is the PDF's Title.
std::string pdf_bytes(const page_drawing& draw, const QString& title = {});
