// The report of an EN 13384-1 verification, in the report viewer's document
// model, so the text, RTF and printed outputs are those of every report: the
// project sheet, method and fuel with the source of its coefficients, the
// inputs, each load and state's segment table, both sides of every check with
// its verdict, and the warnings. EN symbols stand beside Italian words.
#pragma once

#include "calc/report.h"
#include "en13384/verification.h"

namespace en13384 {

void write_verification_report(report_document& report, const plant& p, const verification& v);

} // namespace en13384
