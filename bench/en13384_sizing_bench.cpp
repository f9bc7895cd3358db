// EN 13384-1 sizing of the natural-gas example over the default flue
// archive: every row as the chimney with the connecting pipe kept, and every
// connecting pipe x chimney pair.
#include "archives/archive_files.h"
#include "en13384/project_file.h"
#include "en13384/sizing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

void en13384_sizing(benchmark::State& state, en13384::connector_search connectors)
{
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    const en13384::plant p =
        en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
    for (auto _ : state) {
        const en13384::sizing_result result = en13384::size_plant(p, *tables, connectors);
        benchmark::DoNotOptimize(result.candidates.data());
    }
}
BENCHMARK_CAPTURE(en13384_sizing, connector_kept, en13384::connector_search::keep)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(en13384_sizing, all_pairs, en13384::connector_search::every_row)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
