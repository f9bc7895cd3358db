// The program-wide state of one run: the windowed program owns one instance
// and hands references to its forms; a test makes its own.
#pragma once

#include "archives/archive_tables.h"
#include "calc/project.h"

struct program_state {
    project_variables project;
    archive_tables archives;
};
