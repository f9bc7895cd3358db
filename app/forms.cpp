#include "app/forms.h"

#include "app/form_vedo.h"
#include "app/principmenu.h"
#include "app/program_state.h"
#include "app/run_calculation.h"
#include "archives/input_canne.h"
#include "archives/input_tempest.h"
#include "charts/grafgen.h"
#include "input/data_entry.h"
#include "input/dimensiona.h"
#include "input/scelgo_discont2.h"
#include "input/scelgo_test.h"
#include "platform/seams.h"

std::unique_ptr<Tmenusovelo> create_forms(program_state& state, form_set& forms)
{
    auto menu = std::make_unique<Tmenusovelo>(state, forms);
    forms.menusovelo = menu.get();
    forms.inputcanne = new Tinputcanne(state.archives, state.editor_mode, menu.get());
    forms.inputtest = new Tinputtest(state.archives, menu.get());
    forms.scelta_k = new Tscelta_k(state.project, state.archives, state.list, state.report,
                                   [&forms](const QString& caption) {
                                       forms.vedotesto->setWindowTitle(caption);
                                       seams().show_modal(*forms.vedotesto);
                                   },
                                   menu.get());
    forms.scelgotest = new Tscelgotest(state.project, state.archives, menu.get());
    forms.vedotesto = new Tvedotesto(state.report, menu.get());
    forms.form8 = new TForm8(state.project, menu.get());
    // The sizing table is printed and saved by the viewer's own printing and saving.
    forms.dimensiona = new Tdimensiona(
        state.project, state.archives, [&forms](const report_document& table) { forms.vedotesto->stampa(table); },
        [&forms](const report_document& table) { forms.vedotesto->salva(table); }, menu.get());
    forms.data_entry = new TBtnBottomDlg(state.project, state.archives, state.list, *forms.scelta_k, *forms.scelgotest,
                                         *forms.dimensiona,
                                         [&state, &forms] { run_calculation(state, *forms.vedotesto); }, menu.get());
    return menu;
}
