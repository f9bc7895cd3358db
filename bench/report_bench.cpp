// The report of the built-in example with the default archives: its lines
// (general section and sections, after one calculation) and its RTF text.
#include "archives/archive_files.h"
#include "calc/calculation.h"
#include "calc/report.h"
#include "method_base/report_rtf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Building one loads the discontinuity and flue archives and runs a whole calculation of the
// default project, so the benchmarks below time only the report and not its inputs.
struct calculated_example {
    std::unique_ptr<archive_tables> tables = std::make_unique<archive_tables>();
    project_variables project;
    calculated_example()
    {
        const std::filesystem::path dir(SOVELO_ARCHIVE_DIR);
        load_discontinuity_archive(*tables, dir / DISCONTINUITY_ARCHIVE_FILE);
        load_flue_archive(*tables, dir / FLUE_ARCHIVE_FILE);
        set_default_project(project);
        calculate(project, *tables);
    }
};

report_document example_report(const calculated_example& example)
{
    report_document report;
    // A fixed timestamp makes every iteration write the same general section.
    write_general_section(report, example.project, "05/03/2024 09:07:02");
    write_section_report(report, example.project, *example.tables);
    return report;
}

} // namespace

// Each iteration writes a new report_document from the same calculated example, so both the
// general section and the section report are timed together.
static void report_lines_of_example(benchmark::State& state)
{
    const calculated_example example;
    for (auto _ : state) {
        report_document report = example_report(example);
        benchmark::DoNotOptimize(report.lines.data());
    }
}
BENCHMARK(report_lines_of_example);

static void report_rtf_of_example(benchmark::State& state)
{
    const calculated_example example;
    // The report is built once, before the loop, so only its conversion to RTF text is timed.
    const report_document report = example_report(example);
    for (auto _ : state) {
        std::string rtf = report_rtf(report);
        benchmark::DoNotOptimize(rtf.data());
    }
}
BENCHMARK(report_rtf_of_example);
