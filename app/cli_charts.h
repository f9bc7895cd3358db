// sovelo-cli charts: the eight property charts of a fuel as files. Options
// are checked here; the drawing is done by the rendering program.
#pragma once

#include "app/cli.h"

#include <string_view>
#include <vector>

// Runs the command with its arguments (after "charts"); returns the exit code.
// Without rendering, hands the whole command line (argv) over to sovelo-render.
int run_charts_command(const std::vector<std::string_view>& args, const cli_rendering* rendering, char** argv);
