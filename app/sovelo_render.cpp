// sovelo-render: the command-line companion's commands with Qt behind them,
// started by sovelo-cli for what has to be drawn. The PDF comes from the
// report viewer's own printing code, the chart files from the chart window's.
#include "app/cli.h"
#include "app/en13384_report_output.h"
#include "charts/chart_files.h"
#include "method_base/report_output.h"

#include <QGuiApplication>

#include <iostream>

namespace {

// Runs work inside a GUI application: fonts and painting need one.
void run_with_gui(const std::function<void()>& work)
{
    // Fonts need a GUI application; a command-line run draws on no screen,
    // whatever display the caller's environment names (a missing or unknown
    // one would abort the program).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our own messages only, not Qt's notices about the session.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << text.toStdString() << '\n';
    });
    int argc = 1;
    char name[] = "sovelo-render";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    work();
}

std::string pdf_of_report(const report_document& report)
{
    std::string pdf;
    run_with_gui([&] { pdf = report_pdf(report); });
    return pdf;
}

std::string pdf_of_en13384_report(const en13384::verification_report& report, std::span<const profile_chart> charts)
{
    std::string pdf;
    run_with_gui([&] { pdf = en13384_report_pdf(report, charts); });
    return pdf;
}

void draw_charts(const std::vector<chart_to_draw>& charts, int width, int height, std::string_view format,
                 const std::function<void(std::string_view name, std::string_view bytes)>& save)
{
    const chart_format f = format == "png" ? chart_format::png : format == "pdf" ? chart_format::pdf : chart_format::svg;
    run_with_gui([&] {
        for (const chart_to_draw& chart : charts) {
            const QByteArray bytes = chart_file(chart.draw, QSize(width, height), f);
            save(chart.name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    const cli_rendering rendering{
        .report_pdf = pdf_of_report, .en13384_report_pdf = pdf_of_en13384_report, .draw_charts = draw_charts};
    return cli_main(argc, argv, &rendering);
}
