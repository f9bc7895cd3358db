// Loading the three default archives, as the start-up does.
#include "archives/archive_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

// Each iteration loads all three archives into one heap-allocated set of tables that is made once,
// before the loop.
static void load_default_archives(benchmark::State& state)
{
    const std::filesystem::path folder = SOVELO_ARCHIVE_DIR;
    auto tables = std::make_unique<archive_tables>();
    for (auto _ : state) {
        load_discontinuity_archive(*tables, folder / DISCONTINUITY_ARCHIVE_FILE);
        load_climate_archive(*tables, folder / CLIMATE_ARCHIVE_FILE);
        load_flue_archive(*tables, folder / FLUE_ARCHIVE_FILE);
        // Passing one field of flue-archive row 200 through DoNotOptimize keeps the loads from
        // being optimized away.
        benchmark::DoNotOptimize(tables->flue_archive[200].roughness);
    }
}
BENCHMARK(load_default_archives);
