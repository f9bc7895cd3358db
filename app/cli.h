// The command-line companion's commands, shared by sovelo-cli, which loads
// no window library, and sovelo-render beside it, which runs the same
// commands with Qt behind them for what has to be drawn (the PDF report).
#pragma once

#include "calc/report.h"

#include <functional>
#include <string>

inline constexpr const char* RENDERER_NAME = "sovelo-render";

struct cli_rendering {
    // Writes the report as a PDF file, as it would be printed.
    std::function<void(const report_document& report, const std::string& file)> write_pdf;
};

// Runs one command line; rendering is null in sovelo-cli.
int cli_main(int argc, char** argv, const cli_rendering* rendering);

// Runs the same command line in sovelo-render, found beside this program.
[[noreturn]] void hand_over_to_renderer(char** argv);
