// One whole EN 13384-1 verification (both states at both loads) of the
// pellet-stove example: an air-supply duct, a connecting pipe of three
// segments and a chimney of four. The file is read once, outside the loop.
#include "en13384/project_file.h"
#include "en13384/verification.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void en13384_verification(benchmark::State& state)
{
    const en13384::plant p =
        en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "pellet_stove_outdoor.json");
    for (auto _ : state) {
        const en13384::verification v = en13384::verify(p);
        benchmark::DoNotOptimize(v.nominal.minimum.p_h_pa);
    }
}
BENCHMARK(en13384_verification)->Unit(benchmark::kMicrosecond);

} // namespace
