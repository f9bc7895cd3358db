#include "app/run_calculation.h"

#include "app/form_vedo.h"
#include "app/program_state.h"

void run_calculation(program_state& state, Tvedotesto& viewer)
{
    calculate_report(state.report, state.project, state.archives);
    // The discontinuity summary shown before may have left its own caption.
    viewer.setWindowTitle(REPORT_CAPTION);
    seams().show_modal(viewer);
}
