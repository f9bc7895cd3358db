// sovelo-cli charts: the eight property charts of a fuel as files. Options
// are checked here; the drawing is done by the rendering program.
#pragma once

#include "app/cli_parser.h"

// The command; without rendering, it hands the whole command line over to sovelo-render.
cli_command charts_command();
