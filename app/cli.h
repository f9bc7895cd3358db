// The command-line companion's commands, shared by sovelo-cli, which loads
// no window library, and sovelo-render beside it, which runs the same
// commands with Qt behind them for what has to be drawn (the PDF report).
#pragma once

#include "charts/profile_charts.h"
#include "charts/property_charts.h"
#include "en13384/report.h"
#include "method_base/report_document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* RENDERER_NAME = "sovelo-render";

// The exit codes of every command.
inline constexpr int DONE = 0;
// The project fails: its calculation stopped, a check failed, or no section passes.
inline constexpr int PROJECT_FAILS = 1;
// A command line that cannot run, or a file that cannot be read or written.
inline constexpr int BAD_USAGE = 2;
// A fault of the program.
inline constexpr int INTERNAL_ERROR = 3;

// A command line a command cannot run: BAD_USAGE, with its message.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Chart files are drawn as on this screen unless a command says otherwise.
inline constexpr int CHART_SCREEN_WIDTH = 1024, CHART_SCREEN_HEIGHT = 768;

// One chart file to draw: the chart and the name of its file.
struct chart_to_draw {
    std::string name;
    chart_procedure draw;
};

struct cli_rendering {
    // The report as a PDF file's bytes, as it would be printed.
    std::function<std::string(const report_document& report)> report_pdf;
    // The EN 13384-1 report and its charts as a PDF file's bytes, as they would be printed.
    std::function<std::string(const en13384::verification_report& report, std::span<const profile_chart> charts)>
        en13384_report_pdf;
    // Draws charts as on a width x height screen, in a format ("svg", "png",
    // "pdf"), handing each file's bytes to save with the name of its chart.
    std::function<void(const std::vector<chart_to_draw>& charts, int width, int height, std::string_view format,
                       const std::function<void(std::string_view name, std::string_view bytes)>& save)>
        draw_charts;
};

// Writes standard output at once and reports a failed write (a full disk, a closed pipe).
bool write_out(const std::string& text);

// How a report becomes its files' bytes: its RTF and its PDF.
struct report_files {
    std::function<std::string()> rtf, pdf;
};

// Refuses with an io_error the RTF and the PDF named as one file: one would replace the other.
void refuse_one_file_twice(const std::string& rtf, const std::string& pdf);

// Writes the report as RTF and as PDF where a file is named, both or neither;
// false, with the reason on standard error, when one cannot be written.
bool write_report_files(const report_files& files, const std::string& rtf, const std::string& pdf);

// A format chart files can be written in (svg, png or pdf); a usage_error names any other.
std::string read_chart_format(std::string_view text);

// The file of each chart in the folder: NAME.FORMAT.
std::vector<std::filesystem::path> chart_file_names(const std::vector<chart_to_draw>& charts,
                                                    const std::string& folder, const std::string& format);

// Creates the folder where missing and writes each chart into it as NAME.FORMAT,
// replacing a file of that name, every chart or none; io_error names what
// cannot be written.
void write_chart_files(const cli_rendering& rendering, const std::vector<chart_to_draw>& charts,
                       const std::string& folder, int width, int height, const std::string& format);

// Runs one command line; rendering is null in sovelo-cli.
int cli_main(int argc, char** argv, const cli_rendering* rendering);

// Runs the same command line in sovelo-render, found beside this program.
[[noreturn]] void hand_over_to_renderer(char** argv);
