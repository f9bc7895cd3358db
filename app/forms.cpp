#include "app/forms.h"

#include "app/principmenu.h"

std::unique_ptr<Tmenusovelo> create_forms(program_state& state, form_set& forms)
{
    auto menu = std::make_unique<Tmenusovelo>(state, forms);
    forms.menusovelo = menu.get();
    return menu;
}
