// sovelo-cli en13384: the EN 13384-1 verification of a project file, as the
// Italian report (text, RTF, PDF) or as one JSON object for scripts, its
// sizing over the flue archive, or its profile charts as files.
#pragma once

#include "app/cli_parser.h"

// The command; with --pdf or --charts and no rendering, it hands the whole
// command line over to sovelo-render.
cli_command en13384_command();
