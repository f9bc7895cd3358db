// The EN 13384-1 results as JSON for scripts and the browser edition: the
// verification (the project with its defaults, the fuel, each load's checks
// and states, the products' designation checks, the warnings, the report's
// lines) and the sizing table with the designations it keeps. The
// command line prints them, the browser reads them: one shape for both.
#pragma once

#include "archives/archive_tables.h"
#include "en13384/report.h"
#include "en13384/sizing.h"

#include <nlohmann/json.hpp>

namespace en13384 {

// "passed" is the plant's verdict: every check of the method and every
// product's designation check.
nlohmann::ordered_json verification_json(const plant& p, const verification& v, const verification_report& report);

// Only the verdicts, each check's two sides, the designation checks and the
// warnings: what an edit shows at once. The same keys as in the verification's JSON.
nlohmann::ordered_json verdict_json(const verification& v);

// The passing candidates, and the failing ones: every one, or the closest.
nlohmann::ordered_json sizing_json(const sizing_result& result, const archive_tables& archives, const plant& p,
                                   bool every_pair);

// How a verified plant fares: its margins and what fails, or why its calculation stopped.
void add_outcome(nlohmann::ordered_json& out, const check_outcome& c, pressure_mode mode);

} // namespace en13384
