// sovelo-cli en13384: the EN 13384-1 verification of a project file, as the
// Italian report (text, RTF, PDF) or as one JSON object for scripts, its
// sizing over the flue archive, or its profile charts as files.
#pragma once

#include "app/cli.h"

#include <string_view>
#include <vector>

// Runs the command with its arguments (after "en13384"); returns the exit code.
// With --pdf or --charts and no rendering, hands the whole command line (argv) over to sovelo-render.
int run_en13384_command(const std::vector<std::string_view>& args, const cli_rendering* rendering, char** argv);
