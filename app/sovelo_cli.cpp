// sovelo-cli: the headless companion for batch work, scripts and CI. It runs
// the same code as the windows: the project file as "&Leggi i dati" reads it,
// the calculation and report as "&Calcola" writes them, the RTF as the report
// viewer saves it, the sizing as "&Dimensiona" searches. Text, RTF, JSON and
// sizing need no window library; a PDF is drawn by the rendering program
// beside this one, which runs this same code with Qt behind it.
// Exit codes: 0 done; 1 the calculation stopped (size: no section passes);
// 2 bad usage or a file problem; 3 an internal error, a fault of the program.
#include "app/cli.h"
#include "app/cli_charts.h"
#include "app/cli_en13384.h"

#include "app/cli_json.h"
#include "archives/archive_files.h"
#include "calc/project.h"
#include "calc/project_file.h"
#include "calc/report.h"
#include "calc/sizing.h"
#include "calc/sizing_report.h"
#include "method_base/calculation_error.h"
#include "method_base/report_rtf.h"
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int CALCULATION_STOPPED = 1;

const char* const GENERAL_HELP =
    "Uso: sovelo-cli COMANDO [OPZIONI]\n"
    "\n"
    "Comandi:\n"
    "  report   calcola un progetto e ne stampa la relazione\n"
    "  size     cerca nell'archivio le sezioni che passano la verifica\n"
    "  charts   scrive come file gli otto grafici delle proprieta' dei fumi\n"
    "  en13384  verifica o dimensiona un camino (UNI EN 13384-1, progetto JSON)\n"
    "\n"
    "sovelo-cli COMANDO --help mostra l'aiuto del comando.\n";

const char* const REPORT_HELP =
    "Uso: sovelo-cli report [--mass-flow-given] [--rtf FILE] [--pdf FILE] PROJECT\n"
    "     sovelo-cli report --json [--mass-flow-given] PROJECT\n"
    "\n"
    "Legge il file di progetto PROJECT (384 byte, come \"Leggi i dati\"), lo calcola\n"
    "con gli archivi cannefumarie.dat e discontinuita.dat e scrive la relazione di\n"
    "calcolo sullo standard output (UTF-8, una riga per riga). Ogni archivio viene\n"
    "dalla cartella corrente, se c'e', altrimenti dalla cartella di lavoro personale\n"
    "($XDG_DATA_HOME/sovelo, ~/.local/share/sovelo), altrimenti dagli archivi predefiniti;\n"
    "un archivio che c'e' ma non si puo' leggere interrompe il comando.\n"
    "\n"
    "Opzioni:\n"
    "  --mass-flow-given  la portata fumi del file e' data (senza: si calcola dalla potenza)\n"
    "  --rtf FILE         salva anche la relazione in formato RTF\n"
    "  --pdf FILE         scrive anche la relazione in PDF, come verrebbe stampata\n"
    "  --json             scrive, al posto del testo, un oggetto JSON con tutti i dati,\n"
    "                     i risultati (unita' nei nomi delle chiavi) e le righe della relazione\n"
    "  --help             mostra questo aiuto\n"
    "  --                 fine delle opzioni: quel che segue e' il file di progetto\n"
    "\n"
    "Un FILE di --rtf o --pdf che sia il progetto o un archivio letto (anche tramite un\n"
    "collegamento) viene rifiutato e nulla viene scritto.\n"
    "\n"
    "Uscita: 0 relazione scritta; 1 calcolo interrotto (messaggio sullo standard error;\n"
    "con --json anche nell'oggetto, alla chiave calculation_error);\n"
    "2 uso errato o file non leggibile o non scrivibile; 3 errore interno del programma.\n";

const char* const SIZE_HELP =
    "Uso: sovelo-cli size [--mass-flow-given] [--all-pipes] [--json] PROJECT\n"
    "\n"
    "Legge il file di progetto PROJECT e prova come camino ogni sezione non vuota\n"
    "dell'archivio cannefumarie.dat (cercato come per report); il canale da fumo resta\n"
    "quello del progetto. Una prova passa quando il calcolo termina, Pze > Pz, la parete\n"
    "interna in cima al camino resta sopra la temperatura di rugiada e la velocita' nel\n"
    "camino raggiunge la minima consentita. Scrive sullo standard output (UTF-8) la\n"
    "tabella delle prove che passano, dalla sezione piu' piccola; se nessuna passa,\n"
    "quelle che ci sono andate piu' vicine (margine Pze-Pz piu' grande).\n"
    "\n"
    "Opzioni:\n"
    "  --mass-flow-given  la portata fumi del file e' data (senza: si calcola dalla potenza)\n"
    "  --all-pipes        prova anche ogni sezione come canale da fumo (ogni coppia)\n"
    "  --json             scrive un oggetto JSON con i risultati di tutte le prove\n"
    "  --help             mostra questo aiuto\n"
    "\n"
    "Uscita: 0 almeno una sezione passa; 1 nessuna passa; 2 uso errato o file non leggibile;\n"
    "3 errore interno del programma.\n";

struct options {
    bool mass_flow_given = false;
    bool all_pipes = false;
    bool json = false;
    std::string rtf;
    std::string pdf;
    std::string project;
};

// Flags one command accepts, besides the project file.
struct accepted {
    bool all_pipes = false;
    bool files = false; // --rtf FILE, --pdf FILE
};

options parse_options(const std::vector<std::string_view>& args, accepted allowed)
{
    options o;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options_ended || !arg.starts_with("-") || arg == "-") {
            if (!o.project.empty())
                throw usage_error("un solo file di progetto, non anche " + std::string(arg));
            o.project = arg;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--mass-flow-given") {
            o.mass_flow_given = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--all-pipes" && allowed.all_pipes) {
            o.all_pipes = true;
        } else if ((arg == "--rtf" || arg == "--pdf") && allowed.files) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw usage_error("manca il nome del file dopo " + std::string(arg));
            (arg == "--rtf" ? o.rtf : o.pdf) = args[++i];
        } else {
            throw usage_error("opzione sconosciuta: " + std::string(arg));
        }
    }
    if (o.project.empty())
        throw usage_error("manca il file di progetto");
    return o;
}

// The files a command reads, found as they will be loaded.
struct input_files {
    std::filesystem::path discontinuity; // empty when the command needs no discontinuities
    std::filesystem::path flue;
    std::filesystem::path project;
};

input_files find_inputs(const options& o, bool discontinuities)
{
    return {.discontinuity = discontinuities ? archive_to_read(DISCONTINUITY_ARCHIVE_FILE) : std::filesystem::path(),
            .flue = archive_to_read(FLUE_ARCHIVE_FILE),
            .project = o.project};
}

// Loads the archives and the project; an io_error goes to the caller.
void load_inputs(archive_tables& archives, project_variables& project, const input_files& files, const options& o)
{
    if (!files.discontinuity.empty())
        load_discontinuity_archive(archives, files.discontinuity);
    load_flue_archive(archives, files.flue);
    read_project_file(project, files.project);
    project.mass_flow_given = o.mass_flow_given ? 1 : 0;
}

int run_report(const options& o, const cli_rendering* rendering, char** argv)
{
    input_files files;
    try {
        files = find_inputs(o, true);
        // A report written over the project or an archive it reads would destroy it.
        const std::filesystem::path read[] = {files.project, files.flue, files.discontinuity};
        refuse_output_over_inputs(o.rtf, read);
        refuse_output_over_inputs(o.pdf, read);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    if (!o.pdf.empty() && rendering == nullptr)
        hand_over_to_renderer(argv);
    const auto archives = std::make_unique<archive_tables>();
    project_variables project;
    try {
        load_inputs(*archives, project, files, o);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }

    report_document report;
    std::string error;
    try {
        calculate_report(report, project, *archives);
    } catch (const calculation_error& e) {
        error = e.one_line();
        empty_text(report);
    }
    if (!error.empty()) {
        std::cerr << error << '\n';
        if (o.json)
            write_out(calculation_json(project, *archives, report, error).dump(2) + "\n");
        return CALCULATION_STOPPED;
    }

    const report_files outputs{.rtf = [&] { return report_rtf(report); },
                             .pdf = [&] { return rendering->report_pdf(report); }};
    if (!write_report_files(outputs, o.rtf, o.pdf))
        return BAD_USAGE;
    const std::string out =
        o.json ? calculation_json(project, *archives, report, error).dump(2) + "\n" : utf8_lines(report);
    return write_out(out) ? DONE : BAD_USAGE;
}

int run_size(const options& o)
{
    const auto archives = std::make_unique<archive_tables>();
    project_variables project;
    try {
        load_inputs(*archives, project, find_inputs(o, false), o);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    const pipe_search pipes = o.all_pipes ? pipe_search::every_row : pipe_search::keep;
    const sizing_result result = size_sections(project, *archives, pipes);
    std::string out;
    if (o.json) {
        out = sizing_json(result, *archives, pipes).dump(2) + "\n";
    } else {
        report_document table;
        write_sizing_report(table, result, *archives);
        out = utf8_lines(table);
    }
    if (!write_out(out))
        return BAD_USAGE;
    return result.passing_count > 0 ? DONE : NONE_PASSES;
}

int usage_failure(const std::string& reason, const char* help)
{
    std::cerr << "sovelo-cli: " << reason << "\n\n" << help;
    return BAD_USAGE;
}

} // namespace

void hand_over_to_renderer(char** argv)
{
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::string renderer = (self.parent_path() / RENDERER_NAME).string();
    argv[0] = const_cast<char*>(renderer.c_str());
    ::execv(renderer.c_str(), argv);
    std::cerr << "sovelo-cli: impossibile avviare " << renderer << ": " << system_error_text(errno) << '\n';
    std::exit(BAD_USAGE);
}

namespace {

int run_command_line(int argc, char** argv, const cli_rendering* rendering)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return usage_failure("manca il comando", GENERAL_HELP);
    if (args[0] == "--help" || args[0] == "-h")
        return write_out(GENERAL_HELP) ? DONE : BAD_USAGE;
    const std::string_view command = args[0];
    if (command == "charts")
        return run_charts_command({args.begin() + 1, args.end()}, rendering, argv);
    if (command == "en13384")
        return run_en13384_command({args.begin() + 1, args.end()}, rendering, argv);
    const char* help = command == "report" ? REPORT_HELP : command == "size" ? SIZE_HELP : nullptr;
    if (help == nullptr)
        return usage_failure("comando sconosciuto: " + std::string(command), GENERAL_HELP);
    args.erase(args.begin());
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h")
            return write_out(help) ? DONE : BAD_USAGE;
    // With standard output closed, a file opened later would take its number
    // and receive what was meant for standard output.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        std::cerr << "sovelo-cli: impossibile scrivere sullo standard output: è chiuso\n";
        return BAD_USAGE;
    }
    try {
        if (command == "report")
            return run_report(parse_options(args, {.files = true}), rendering, argv);
        return run_size(parse_options(args, {.all_pipes = true}));
    } catch (const usage_error& e) {
        return usage_failure(e.what(), help);
    }
}

} // namespace

int cli_main(int argc, char** argv, const cli_rendering* rendering)
{
    // A run stopped while writing leaves no temporary file beside its outputs.
    remove_temporaries_on_signal();
    // What no command expects is a fault of the program, never a stop of the calculation.
    try {
        return run_command_line(argc, argv, rendering);
    } catch (const std::exception& e) {
        std::cerr << "sovelo-cli: errore interno: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "sovelo-cli: errore interno: eccezione sconosciuta\n";
    }
    return INTERNAL_ERROR;
}
