#include "app/run_calculation.h"

#include "app/program_state.h"
#include "app/report_viewer.h"
#include "calc/report.h"

void run_calculation(program_state& state, report_viewer& viewer)
{
    calculate_report(state.report, state.project, state.archives);
    // The discontinuity summary shown before may have left its own caption.
    viewer.setWindowTitle(REPORT_CAPTION);
    seams().show_modal(viewer);
}
