#include "app/forms.h"

#include "app/form_vedo.h"
#include "app/principmenu.h"
#include "app/program_state.h"
#include "archives/input_canne.h"
#include "archives/input_tempest.h"
#include "charts/grafgen.h"

std::unique_ptr<Tmenusovelo> create_forms(program_state& state, form_set& forms)
{
    auto menu = std::make_unique<Tmenusovelo>(state, forms);
    forms.menusovelo = menu.get();
    forms.inputcanne = new Tinputcanne(state.archives, state.editor_mode, menu.get());
    forms.inputtest = new Tinputtest(state.archives, menu.get());
    forms.vedotesto = new Tvedotesto(state.report, menu.get());
    forms.form8 = new TForm8(state.project, menu.get());
    return menu;
}
