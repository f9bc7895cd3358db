// The default printer for the report viewer and the chart window: one check
// of the printer before a page is drawn and one of the printing after, each
// failure a message that names the printer and what was not printed.
#pragma once

#include <QString>

#include <memory>

class QPrinter;

// The default printer, ready for a page; thing is what is printed ("testo", "grafico").
std::unique_ptr<QPrinter> default_printer_for(const QString& thing);

// A printer that failed while printing is a message, never a silent success.
void check_printed(const QPrinter& printer);
