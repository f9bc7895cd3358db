// The EN 13384-1 window's edit-to-verdict cycle: one keystroke in a field,
// through the undo stack, the refresh of every page and a whole verification,
// to the verdicts shown. An iteration types a digit and takes it back: two
// cycles. Offscreen, as the form tests run.
#include "en13384/project_file.h"
#include "verification_window/verification_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void edit_to_verdict(benchmark::State& state)
{
    const archive_tables archives;
    verification_window window(archives, {});
    window.open_file(QString::fromStdString((std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json").string()));
    auto* altitude = window.findChild<QLineEdit*>(QStringLiteral("altitude_field"));
    altitude->setCursorPosition(static_cast<int>(altitude->text().size()));
    for (auto _ : state) {
        QTest::keyClick(altitude, Qt::Key_1);
        QTest::keyClick(altitude, Qt::Key_Backspace);
    }
    window.undo_stack().setClean();
}
BENCHMARK(edit_to_verdict)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
