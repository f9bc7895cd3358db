// The exit code tells a fault of the program (3, "errore interno") from a
// problem of the user's files (2): the commands run in this process with a
// drawing that throws, as a bug behind it would.
#include "app/cli.h"
#include "archives/archive_files.h"
#include "platform/file_io.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds rendering hooks that throw Error with the given text, standing in for a drawing bug; each
// of the three hooks throws, so whichever hook a command reaches first ends the run.
template <class Error>
cli_rendering throwing(const std::string& text)
{
    // The generic lambdas accept any arguments, so they fit the en13384 and chart hooks whatever
    // their parameter lists.
    return {.report_pdf = [text](const report_document&) -> std::string { throw Error(text); },
            .en13384_report_pdf = [text](auto&&...) -> std::string { throw Error(text); },
            .draw_charts = [text](auto&&...) { throw Error(text); }};
}

// Runs one command line in a folder, with standard error captured.
struct run_result {
    int exit_code;
    std::string err;
};

// cli_main runs in this process, so the working directory is switched to folder and back
// afterwards; args is taken by value because argv needs writable pointers into it, and a null
// entry ends argv as it does for a real program.
run_result run_in(const fs::path& folder, std::vector<std::string> args, const cli_rendering& rendering)
{
    args.insert(args.begin(), "sovelo-cli");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // Capture wraps only the call, so err holds just what cli_main wrote.
    testing::internal::CaptureStderr();
    const int code = cli_main(static_cast<int>(args.size()), argv.data(), &rendering);
    const std::string err = testing::internal::GetCapturedStderr();
    fs::current_path(previous);
    return {.exit_code = code, .err = err};
}

} // namespace

TEST(cli_faults, a_fault_is_an_internal_error_and_a_file_problem_stays_one)
{
    temp_folder folder;
    // The archives and example projects are copied in so each command gets past reading its inputs
    // and reaches the throwing drawing step.
    for (const char* name : {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE})
        fs::copy_file(fs::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
    fs::copy_file(SOVELO_EXAMPLE_PROJECT, folder / "ESEMPIO.SVL");
    const std::string en13384_project = std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json";
    const std::vector<std::vector<std::string>> commands = {
        {"report", "--pdf", "out.pdf", "ESEMPIO.SVL"},
        {"en13384", "--pdf", "out.pdf", en13384_project},
        {"charts", "grafici"},
        {"en13384", "--charts", "grafici", en13384_project},
    };
    // out_of_range stands for a program fault and must give exit 3 with the errore interno prefix;
    // io_error is a file problem and gives exit 2 with its own message alone.
    const struct {
        cli_rendering rendering;
        int exit_code;
        std::string err;
    } faults[] = {
        {.rendering = throwing<std::out_of_range>("vector::at"), .exit_code = 3,
         .err = "sovelo-cli: errore interno: vector::at\n"},
        {.rendering = throwing<io_error>("Impossibile scrivere il file \"out.pdf\": accesso negato"), .exit_code = 2,
         .err = "Impossibile scrivere il file \"out.pdf\": accesso negato\n"},
    };
    for (const auto& fault : faults)
        for (const std::vector<std::string>& command : commands) {
            const run_result r = run_in(folder.path(), command, fault.rendering);
            EXPECT_EQ(r.exit_code, fault.exit_code) << command[0] << ": " << r.err;
            EXPECT_EQ(r.err, fault.err) << command[0];
        }
    // No command left an out.pdf behind when its drawing failed.
    EXPECT_FALSE(fs::exists(folder / "out.pdf"));
}
