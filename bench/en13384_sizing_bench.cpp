// EN 13384-1 sizing over the default flue archive: the natural-gas example
// with every row as the chimney and the connecting pipe kept, and every
// connecting pipe x chimney pair (most liners do not fit its shaft); the
// pellet stove's every pair, where each pair no wider than its chimney is
// verified. The pairs share the cores: wall time, and the process's CPU
// time. And a whole suggestion set: the reserve of the pellet-stove example
// (air-supply duct, connecting pipe and chimney), and what to change for the
// gas example with its chimney cut to 2.5 m, the smallest archive row that
// passes among them. And sizing over the whole shipped catalogue of flue
// products, for each example (at most 50 ms wall).
#include "archives/archive_files.h"
#include "en13384/catalogue_sizing.h"
#include "en13384/project_file.h"
#include "en13384/sizing.h"
#include "en13384/suggestion.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

void en13384_sizing(benchmark::State& state, en13384::connector_search connectors, const char* example)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    const en13384::plant p =
        en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / example);
    for (auto _ : state) {
        const en13384::sizing_result result = en13384::size_plant(p, *tables, connectors);
        benchmark::DoNotOptimize(result.candidates.data());
    }
}
BENCHMARK_CAPTURE(en13384_sizing, connector_kept, en13384::connector_search::keep, "gas_boiler_masonry.json")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(en13384_sizing, all_pairs, en13384::connector_search::every_row, "gas_boiler_masonry.json")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(en13384_sizing, all_pairs_pellet_stove, en13384::connector_search::every_row,
                  "pellet_stove_outdoor.json")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void en13384_catalogue_sizing(benchmark::State& state, const char* example)
{
    const std::vector<en13384::product_family> catalogue =
        en13384::read_catalogue(std::filesystem::path(SOVELO_ARCHIVE_DIR) / en13384::CATALOGUE_FILE);
    const en13384::plant p = en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / example);
    for (auto _ : state) {
        const en13384::catalogue_sizing result = en13384::size_from_catalogue(p, catalogue);
        benchmark::DoNotOptimize(result.candidates.data());
    }
}
BENCHMARK_CAPTURE(en13384_catalogue_sizing, gas_boiler, "gas_boiler_masonry.json")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(en13384_catalogue_sizing, pellet_stove, "pellet_stove_outdoor.json")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void en13384_suggestions(benchmark::State& state, const char* example, double first_height_m)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    en13384::plant p = en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / example);
    if (first_height_m > 0)
        p.chimney.front().length_m = p.chimney.front().height_m = first_height_m;
    for (auto _ : state) {
        const en13384::suggestion_set set = en13384::suggest(p, tables.get());
        benchmark::DoNotOptimize(set.items.data());
    }
}
BENCHMARK_CAPTURE(en13384_suggestions, reserve_of_the_pellet_stove, "pellet_stove_outdoor.json", 0.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(en13384_suggestions, gas_boiler_too_short, "gas_boiler_masonry.json", 1.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
