// sovelo-cli charts as a whole process: the eight SVG files of a fuel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

static void write_eight_svg_charts(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sovelo-bench-charts";
    const std::string command = std::string("'") + SOVELO_CLI + "' charts '" + folder.string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sovelo-cli charts failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(write_eight_svg_charts)->Unit(benchmark::kMillisecond)->UseRealTime();
