#include "archives/editor.h"
#include "app/program_state.h"
