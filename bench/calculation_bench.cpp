// One whole calculation of the built-in example with the default archives
// (without the report), from the inputs as the grid leaves them.
#include "archives/archive_files.h"
#include "calc/calculation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

static void calculate_example(benchmark::State& state)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    project_variables example;
    set_default_project(example);
    for (auto _ : state) {
        project_variables p = example;
        calculate(p, *tables);
        benchmark::DoNotOptimize(p.pze);
    }
}
BENCHMARK(calculate_example);
