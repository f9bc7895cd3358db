// The forms of the program, created once by the entry point (the main form
// first) and reused for the whole run.
#pragma once

#include <memory>

class TBtnBottomDlg;
class Tdimensiona;
class TForm8;
class Tinputcanne;
class Tinputtest;
class Tmenusovelo;
class Tscelgotest;
class Tscelta_k;
class Tvedotesto;
struct program_state;

struct form_set {
    Tmenusovelo* menusovelo = nullptr;
    Tinputcanne* inputcanne = nullptr;
    Tinputtest* inputtest = nullptr;
    Tscelta_k* scelta_k = nullptr;
    Tscelgotest* scelgotest = nullptr;
    Tvedotesto* vedotesto = nullptr;
    TForm8* form8 = nullptr;
    TBtnBottomDlg* data_entry = nullptr;
    Tdimensiona* dimensiona = nullptr;
};

// Creates the main form and the other forms in their order; the main form owns them.
std::unique_ptr<Tmenusovelo> create_forms(program_state& state, form_set& forms);
