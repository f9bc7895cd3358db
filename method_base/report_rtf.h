// The report as an RTF file: Courier New, a colour table, sizes, bold and
// italic, one paragraph per line, Windows-1252 characters as \'xx escapes.
#pragma once

#include "method_base/report_document.h"

#include <string>

std::string report_rtf(const report_document& report);
