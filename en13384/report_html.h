// The EN 13384-1 report as HTML for a browser to print: the same document as
// the desktop's printed pages (report.h), its page frame as CSS @page rules.
#pragma once

#include "en13384/report.h"

#include <string>

namespace en13384 {

// A fragment for a page's body: a <style> whose @page rules put the header
// (title, client) and the footer (program and version, date of the
// calculation, "Pagina N di M") on every A4 page and name "chart" the
// landscape A4 page a chart goes on, then the document in
// <article class="report">: h1, h2 (kept with what follows), p, tables
// (thead repeated on each page, one line a row, cells aligned by class "l",
// "r" or "c"), <div class="charts_place"> where the profile charts go, the
// signature block with "Timbro e firma" last. Every text is escaped; "_word"
// becomes <sub>word</sub>.
std::string report_html(const verification_report& report);

} // namespace en13384
