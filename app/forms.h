// The forms of the program, created once by the entry point (the main form
// first) and reused for the whole run.
#pragma once

#include <memory>

class archive_editor;
class chart_window;
class climate_table;
class data_entry_form;
class design_temperature_form;
class main_menu;
class report_viewer;
class selection_list;
class sizing_window;
class verification_window;
struct program_state;

struct form_set {
    main_menu* menu = nullptr;
    archive_editor* editor = nullptr;
    climate_table* climate = nullptr;
    selection_list* chooser = nullptr;
    design_temperature_form* temperature = nullptr;
    report_viewer* viewer = nullptr;
    chart_window* charts = nullptr;
    data_entry_form* data_entry = nullptr;
    sizing_window* sizing = nullptr;
    verification_window* verification = nullptr;
};

// Creates the main form and the other forms in their order; the main form owns them.
std::unique_ptr<main_menu> create_forms(program_state& state, form_set& forms);
