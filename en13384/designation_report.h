// The products' designations in the EN 13384-1 report: each section's
// designation, every check with both sides and its verdict, the clearance to
// combustible material, and P_Zexcess where the designation gives it.
#pragma once

#include "en13384/report.h"

namespace en13384 {

// Writes nothing when the project gives no designation.
void write_designation_report(verification_report& report, const plant& p, const verification& v);

} // namespace en13384
