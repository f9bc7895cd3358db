// The sizing results as a table in the report viewer's document model, for
// the command line and the printed or saved table: a summary, the legend,
// the column heads and one line per candidate shown (every passing one, the
// sound ones first, or the closest failing ones when none passes).
#pragma once

#include "en13384/sizing.h"
#include "method_base/report_document.h"

#include <string>
#include <vector>

namespace en13384 {

// How many failing candidates are shown when none passes.
inline constexpr std::size_t CLOSEST_SHOWN = 10;

// A row's inner size in mm: "Ø 100", "200 x 300".
std::string inner_size_text(const archive_tables& archives, int row);

// What the list says of a candidate: "passa", "sovradimensionato: " and why,
// or what fails, the designations' checks among it. A passing one where the
// project gives a designation: "passa (designazione idonea)".
std::string verdict_text(const sizing_candidate& c, const plant& p);

// " (designazione idonea)" where the project gives a designation, which a
// passing candidate fits; else empty.
std::string designation_fits_text(const plant& p);

// How the rows went into each section, a line for each tried: "Camino: la
// sezione sostituisce la parete intera (...)", or relining, or each kind
// with its segments where they differ.
std::vector<std::string> fitting_lines(const sizing_result& result);

// What the summary says when no pair passes.
inline constexpr const char* NONE_PASSES_TEXT = "nessuna coppia supera ogni verifica";

void write_sizing_report(report_document& report, const plant& p, const sizing_result& result,
                         const archive_tables& archives);

} // namespace en13384
