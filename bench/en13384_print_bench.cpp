// The EN 13384-1 report printed to PDF by sovelo-cli as a whole process, for
// a long plant: its chimney split into 200 and into 2,000 segments (some 40
// and 400 pages). The time per page must not grow with the document.
#include "en13384/project_file.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

double cpu_seconds_of_children()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The gas example with its first chimney segment cut into pieces of equal length and rise.
std::filesystem::path long_plant(std::size_t segments)
{
    en13384::plant p = en13384::read_project(std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json");
    en13384::segment piece = p.chimney.front();
    piece.length_m /= static_cast<double>(segments);
    piece.height_m /= static_cast<double>(segments);
    piece.zetas.clear();
    p.chimney.erase(p.chimney.begin());
    p.chimney.insert(p.chimney.begin(), segments, piece);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sovelo-bench-" + std::to_string(segments) + ".json");
    en13384::write_project(p, file);
    return file;
}

} // namespace

static void en13384_pdf_of_a_long_plant(benchmark::State& state)
{
    const std::filesystem::path project = long_plant(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "sovelo-bench-long.pdf";
    const std::string command =
        std::string("'") + SOVELO_CLI + "' en13384 --pdf '" + pdf.string() + "' '" + project.string() + "' >/dev/null";
    const double cpu_before = cpu_seconds_of_children();
    for (auto _ : state) {
        // The plant may fail a check (exit 1): the PDF is written all the same.
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
            state.SkipWithError("sovelo-cli failed");
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter((cpu_seconds_of_children() - cpu_before) * 1000 / static_cast<double>(state.iterations()));
    std::filesystem::remove(project);
    std::filesystem::remove(pdf);
}
BENCHMARK(en13384_pdf_of_a_long_plant)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
