// sovelo-cli: the headless companion for batch work, scripts and CI. It runs
// the same code as the windows: the project file as "&Leggi i dati" reads it,
// the calculation and report as "&Calcola" writes them, the RTF and PDF as
// the report viewer saves and prints them.
// Exit codes: 0 done; 1 the calculation stopped; 2 bad usage or a file problem.
#include "app/report_output.h"
#include "archives/archive_files.h"
#include "calc/calculation_error.h"
#include "calc/project.h"
#include "calc/report.h"
#include "calc/report_rtf.h"
#include "input/project_file.h"
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int DONE = 0;
constexpr int CALCULATION_STOPPED = 1;
constexpr int BAD_USAGE = 2;

const char* const GENERAL_HELP =
    "Uso: sovelo-cli COMANDO [OPZIONI]\n"
    "\n"
    "Comandi:\n"
    "  report   calcola un progetto e ne stampa la relazione\n"
    "\n"
    "sovelo-cli COMANDO --help mostra l'aiuto del comando.\n";

const char* const REPORT_HELP =
    "Uso: sovelo-cli report [--mass-flow-given] [--rtf FILE] [--pdf FILE] PROJECT\n"
    "\n"
    "Legge il file di progetto PROJECT (384 byte, come \"Leggi i dati\"), lo calcola\n"
    "con gli archivi cannefumarie.dat e discontinuita.dat della cartella corrente e\n"
    "scrive la relazione di calcolo sullo standard output (UTF-8, una riga per riga).\n"
    "\n"
    "Opzioni:\n"
    "  --mass-flow-given  la portata fumi del file e' data (senza: si calcola dalla potenza)\n"
    "  --rtf FILE         salva anche la relazione in formato RTF\n"
    "  --pdf FILE         scrive anche la relazione in PDF, come verrebbe stampata\n"
    "  --help             mostra questo aiuto\n"
    "\n"
    "Uscita: 0 relazione scritta; 1 calcolo interrotto (messaggio sullo standard error);\n"
    "2 uso errato o file non leggibile o non scrivibile.\n";

struct report_options {
    bool mass_flow_given = false;
    std::string rtf;
    std::string pdf;
    std::string project;
};

class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

report_options parse_report_options(const std::vector<std::string_view>& args)
{
    report_options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--mass-flow-given") {
            options.mass_flow_given = true;
        } else if (arg == "--rtf" || arg == "--pdf") {
            if (i + 1 >= args.size())
                throw usage_error("manca il nome del file dopo " + std::string(arg));
            (arg == "--rtf" ? options.rtf : options.pdf) = args[++i];
        } else if (arg.starts_with("--")) {
            throw usage_error("opzione sconosciuta: " + std::string(arg));
        } else if (options.project.empty()) {
            options.project = arg;
        } else {
            throw usage_error("un solo file di progetto, non anche " + std::string(arg));
        }
    }
    if (options.project.empty())
        throw usage_error("manca il file di progetto");
    return options;
}

void write_pdf(const report_document& report, const std::string& file)
{
    // Fonts need a GUI application; a command-line run has no screen to draw on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our own messages only, not Qt's notices about the session.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << text.toStdString() << '\n';
    });
    int argc = 1;
    char name[] = "sovelo-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    write_report_pdf(report, file);
}

int run_report(const report_options& options)
{
    const auto archives = std::make_unique<archive_tables>();
    project_variables project;
    try {
        load_discontinuity_archive(*archives);
        load_flue_archive(*archives);
        read_project_file(project, options.project);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    project.mass_flow_given = options.mass_flow_given ? 1 : 0;

    report_document report;
    try {
        calculate_report(report, project, *archives);
    } catch (const titled_error& e) {
        std::cerr << e.title() << ": " << e.what() << '\n';
        return CALCULATION_STOPPED;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return CALCULATION_STOPPED;
    }

    try {
        if (!options.rtf.empty())
            write_file_atomic(options.rtf, report_rtf(report));
        if (!options.pdf.empty())
            write_pdf(report, options.pdf);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }

    std::string out;
    for (const report_line& line : report.lines) {
        out += cp1252_to_utf8(line.text);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return DONE;
}

int usage_failure(const std::string& reason, const char* help)
{
    std::cerr << "sovelo-cli: " << reason << "\n\n" << help;
    return BAD_USAGE;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return usage_failure("manca il comando", GENERAL_HELP);
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << GENERAL_HELP;
        return DONE;
    }
    if (args[0] != "report")
        return usage_failure("comando sconosciuto: " + std::string(args[0]), GENERAL_HELP);
    args.erase(args.begin());
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << REPORT_HELP;
            return DONE;
        }
    try {
        return run_report(parse_report_options(args));
    } catch (const usage_error& e) {
        return usage_failure(e.what(), REPORT_HELP);
    }
}
