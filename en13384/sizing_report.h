// The sizing results as a table in the report viewer's document model, for
// the command line and the printed or saved table: a summary, the legend,
// the column heads and one line per candidate shown (every passing one, or
// the closest failing ones when none passes).
#pragma once

#include "calc/report.h"
#include "en13384/sizing.h"

#include <span>

namespace en13384 {

// How many failing candidates are shown when none passes.
inline constexpr std::size_t CLOSEST_SHOWN = 10;

std::span<const sizing_candidate> shown_candidates(const sizing_result& result);

void write_sizing_report(report_document& report, const plant& p, const sizing_result& result,
                         const archive_tables& archives);

} // namespace en13384
