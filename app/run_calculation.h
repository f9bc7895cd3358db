// The calculation as the data entry form starts it: calculate, write the
// report into the viewer's text and show the viewer modally. A calculation
// that stops throws on to the caller's handler guard: no report, no viewer.
#pragma once

struct program_state;
class report_viewer;

void run_calculation(program_state& state, report_viewer& viewer);
