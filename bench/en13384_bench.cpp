// One whole EN 13384-1 verification (both states at both loads) of the
// pellet-stove example: an air-supply duct, a connecting pipe of three
// segments and a chimney of four. The file is read once, outside the loop.
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/verification.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

// The report and its text lines for a project whose notes hold 1 MB of words:
// its time grows with the text, not with its square.
void en13384_report_with_long_notes(benchmark::State& state)
{
    en13384::plant p =
        en13384::read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
    std::string notes;
    while (notes.size() < (1 << 20))
        notes += "canna fumaria esistente in muratura, intubata con acciaio inox; ";
    p.project.notes = notes;
    const en13384::verification v = en13384::verify(p);
    for (auto _ : state) {
        en13384::verification_report report{.calculation_date = "17/12/2026"};
        en13384::write_verification_report(report, p, v);
        benchmark::DoNotOptimize(en13384::report_lines(report).size());
    }
}
BENCHMARK(en13384_report_with_long_notes)->Unit(benchmark::kMillisecond);
