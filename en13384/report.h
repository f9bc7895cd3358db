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

// Ends the report as its RTF holds it: the RTF is text only, so it says that
// the profile charts, printed after the text, are not in it and where they are.
void add_charts_note(report_document& report);

} // namespace en13384
