// One whole calculation with the default archives (without the report), from
// the inputs as the grid leaves them: the built-in example, and a project that
// never settles and so runs all ten iterations.
#include "archives/archive_files.h"
#include "calc/calculation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

void calculate_repeatedly(benchmark::State& state, const project_variables& project)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    int iterations = 0;
    for (auto _ : state) {
        project_variables p = project;
        calculate(p, *tables);
        benchmark::DoNotOptimize(p.pze);
        iterations = p.iteration;
    }
    state.counters["iterations"] = iterations;
}

// A tiny flow through the wide sections of the example: the temperatures never settle.
project_variables unsettled_project()
{
    project_variables p;
    set_default_project(p);
    p.mass_flow_given = 1;
    p.mass_flow_kgh = 17;
    p.assumed_gas_temperature = 400;
    p.pipe.length = 9.5;
    p.chimney.length = 43;
    p.pipe.outdoor_share = 70;
    p.chimney.outdoor_share = 50;
    return p;
}

} // namespace

static void calculate_example(benchmark::State& state)
{
    project_variables example;
    set_default_project(example);
    calculate_repeatedly(state, example);
}
BENCHMARK(calculate_example);

static void calculate_ten_iterations(benchmark::State& state)
{
    calculate_repeatedly(state, unsettled_project());
}
BENCHMARK(calculate_ten_iterations);
