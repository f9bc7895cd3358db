// sovelo-cli charts as a whole process: the eight SVG files of a fuel. The
// wall time of a process suffers from the machine's load; the counter
// process_cpu_ms is the processor time the process itself used.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

double children_cpu_seconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void run_process(benchmark::State& state, const std::string& command)
{
    const double cpu_before = children_cpu_seconds();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sovelo-cli failed");
    state.counters["process_cpu_ms"] =
        benchmark::Counter((children_cpu_seconds() - cpu_before) * 1000 / static_cast<double>(state.iterations()));
}

} // namespace

static void write_eight_svg_charts(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sovelo-bench-charts";
    run_process(state, std::string("'") + SOVELO_CLI + "' charts '" + folder.string() + "'");
    std::filesystem::remove_all(folder);
}
BENCHMARK(write_eight_svg_charts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same process start without drawing, for comparison on a loaded machine.
static void print_help(benchmark::State& state)
{
    run_process(state, std::string("'") + SOVELO_CLI + "' --help >/dev/null");
}
BENCHMARK(print_help)->Unit(benchmark::kMillisecond)->UseRealTime();
