// sovelo-render: the command-line companion's commands with Qt behind them,
// started by sovelo-cli for what has to be drawn. The PDF comes from the
// report viewer's own printing code.
#include "app/cli.h"
#include "app/report_output.h"

#include <QGuiApplication>

#include <iostream>

namespace {

void write_pdf(const report_document& report, const std::string& file)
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
    write_report_pdf(report, file);
}

} // namespace

int main(int argc, char** argv)
{
    const cli_rendering rendering{.write_pdf = write_pdf};
    return cli_main(argc, argv, &rendering);
}
