// The program-wide state of one run: the windowed program owns one instance
// and hands references to its forms; a test makes its own.
#pragma once

#include "archives/archive_editor.h"
#include "archives/archive_tables.h"
#include "calc/project.h"
#include "input/list_state.h"
#include "method_base/report_document.h"

struct program_state {
    project_variables project;
    archive_tables archives;
    // Set by the main menu before it opens the editor.
    archive_shown editor_mode = archive_shown::round_sections;
    report_document report; // the report viewer's text
    list_state list;        // the selection list's mode and result
};
