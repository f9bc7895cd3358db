/*
 * Builds every form once, parented to the main menu so that the menu owns them, and records each
 * one in the form_set. The order matters. Callbacks capture the form_set by reference and read
 * forms.viewer only when they run. The data entry form is handed references to the chooser,
 * temperature and sizing forms, so those are created before it. The verification window gets its
 * printing and PDF writing as callbacks.
 */
#include "app/forms.h"

#include "app/en13384_report_output.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "app/report_viewer.h"
#include "app/run_calculation.h"
#include "archives/archive_editor.h"
#include "archives/climate_table.h"
#include "charts/chart_window.h"
#include "input/data_entry.h"
#include "input/design_temperature_form.h"
#include "input/selection_list.h"
#include "input/sizing_window.h"
#include "method_base/report_output.h"
#include "platform/printing.h"
#include "platform/seams.h"
#include "verification_window/verification_window.h"

#include <QPrinter>

std::unique_ptr<main_menu> create_forms(program_state& state, form_set& forms)
{
    auto menu = std::make_unique<main_menu>(state, forms);
    // The menu is recorded first; the caller keeps the returned pointer, which owns every form
    // made below.
    forms.menu = menu.get();
    forms.editor = new archive_editor(state.archives, state.editor_mode, menu.get());
    forms.climate = new climate_table(state.archives, menu.get());
    // This callback names and shows the viewer, which is created further down, so it must not run
    // before then.
    forms.chooser = new selection_list(state.project, state.archives, state.list, state.report,
                                       [&forms](const QString& caption) {
                                           forms.viewer->setWindowTitle(caption);
                                           seams().show_modal(*forms.viewer);
                                       },
                                       menu.get());
    forms.temperature = new design_temperature_form(state.project, state.archives, menu.get());
    forms.viewer = new report_viewer(state.report, menu.get());
    forms.charts = new chart_window(state.project, menu.get());
    // The sizing table is printed and saved by the viewer's own printing and saving.
    forms.sizing = new sizing_window(
        state.project, state.archives, [&forms](const report_document& table) { forms.viewer->print_document(table); },
        [&forms](const report_document& table) { forms.viewer->save_document(table); }, menu.get());
    forms.data_entry = new data_entry_form(state.project, state.archives, state.list, *forms.chooser,
                                           *forms.temperature, *forms.sizing,
                                           [&state, &forms] { run_calculation(state, *forms.viewer); }, menu.get());
    // The EN 13384-1 report is printed and written as PDF as every report, its profile charts after the text,
    // on the printer chosen in the print dialog.
    forms.verification = new verification_window(
        state.archives,
        {.print = [](const en13384::verification_report& report, profile_chart_list charts, QWidget* parent) -> QString {
             const std::unique_ptr<QPrinter> printer = default_printer_for(QStringLiteral("testo"));
             // Cancelling the print dialog returns an empty name and prints nothing. Otherwise the
             // document name is cleared, the report and its charts are printed, check_printed
             // runs, and the name of the printer used is returned.
             if (!seams().print_dialog(*printer, parent))
                 return {};
             printer->setDocName(QString());
             print_en13384_report(report, charts, *printer);
             check_printed(*printer);
             return printer->printerName();
         },
         .write_pdf = [](const en13384::verification_report& report, profile_chart_list charts,
                         const std::filesystem::path& file) { write_en13384_report_pdf(report, charts, file); }},
        menu.get());
    return menu;
}
