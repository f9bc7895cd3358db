// Sizing of the built-in example over the default archive: every chimney row
// with the flue pipe kept, and every pipe x chimney pair.
#include "archives/archive_files.h"
#include "calc/sizing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

static void size_example(benchmark::State& state, pipe_search pipes)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    project_variables example;
    set_default_project(example);
    for (auto _ : state) {
        const sizing_result result = size_sections(example, *tables, pipes);
        benchmark::DoNotOptimize(result.candidates.data());
    }
}
BENCHMARK_CAPTURE(size_example, pipe_kept, pipe_search::keep)->Unit(benchmark::kMillisecond);
// Both cores share the pairs: wall time, and the CPU time of the whole process.
BENCHMARK_CAPTURE(size_example, all_pairs, pipe_search::every_row)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
