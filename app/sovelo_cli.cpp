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
#include "app/cli_parser.h"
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The parsed command line; the option tables fill the bool and string fields through member
// pointers, and project takes the single operand.
struct options {
    bool mass_flow_given = false;
    bool all_pipes = false;
    bool json = false;
    std::string rtf;
    std::string pdf;
    std::string project;
};

// Shared by both commands' tables, so report and size read the flag into the same field.
constexpr cli_option<options> MASS_FLOW_GIVEN = {
    .name = "--mass-flow-given",
    .help = "la portata fumi del file e' data (senza: si calcola dalla potenza)",
    .store = &options::mass_flow_given};

// Options that have an argument store into string fields; flags without one store into bool
// fields.
constexpr cli_option<options> REPORT_OPTIONS[] = {
    MASS_FLOW_GIVEN,
    {.name = "--rtf", .argument = "FILE", .missing = "il nome del file",
     .help = "salva anche la relazione in formato RTF", .store = &options::rtf},
    {.name = "--pdf", .argument = "FILE", .missing = "il nome del file",
     .help = "scrive anche la relazione in PDF, come verrebbe stampata", .store = &options::pdf},
    {.name = "--json",
     .help = "scrive, al posto del testo, un oggetto JSON con tutti i dati, i risultati (unita' nei nomi delle "
             "chiavi) e le righe della relazione",
     .store = &options::json},
};

// --json here shares the field with report's --json but selects sizing_json in run_size.
constexpr cli_option<options> SIZE_OPTIONS[] = {
    MASS_FLOW_GIVEN,
    {.name = "--all-pipes", .help = "prova anche ogni sezione come canale da fumo (ogni coppia)",
     .store = &options::all_pipes},
    {.name = "--json", .help = "scrive un oggetto JSON con i risultati di tutte le prove", .store = &options::json},
};

constexpr operand_text PROJECT_OPERAND = {.what = "il file di progetto", .one_only = "un solo file di progetto"};

// report and size use the same operand description and operand field, so both take exactly one
// project path.
constexpr command_line<options> REPORT = {
    .name = "report",
    .help = {.summary = "calcola un progetto e ne stampa la relazione",
             .usage = "sovelo-cli report [--mass-flow-given] [--rtf FILE] [--pdf FILE] PROJECT\n"
                      "sovelo-cli report --json [--mass-flow-given] PROJECT\n",
             .about = "Legge il file di progetto PROJECT (384 byte, come \"Leggi i dati\"), lo calcola con gli "
                      "archivi cannefumarie.dat e discontinuita.dat e scrive la relazione di calcolo sullo "
                      "standard output (UTF-8, una riga per riga). Ogni archivio viene dalla cartella corrente, "
                      "se c'e', altrimenti dalla cartella di lavoro personale ($XDG_DATA_HOME/sovelo, "
                      "~/.local/share/sovelo), altrimenti dagli archivi predefiniti; un archivio che c'e' ma non "
                      "si puo' leggere interrompe il comando.\n",
             .notes = "Un FILE di --rtf o --pdf che sia il progetto o un archivio letto (anche tramite un "
                      "collegamento) viene rifiutato e nulla viene scritto; cosi' anche --rtf e --pdf sullo stesso file. "
                      "Se un file non si puo' scrivere, nessuno degli altri resta.\n"
                      "Uscita: 0 relazione scritta; 1 calcolo interrotto (messaggio sullo standard error; con "
                      "--json anche nell'oggetto, alla chiave calculation_error); 2 uso errato o file non "
                      "leggibile o non scrivibile; 3 errore interno del programma.\n"},
    .operand = PROJECT_OPERAND,
    .operand_field = &options::project,
    .options = REPORT_OPTIONS,
};

constexpr command_line<options> SIZE = {
    .name = "size",
    .help = {.summary = "cerca nell'archivio le sezioni che passano la verifica",
             .usage = "sovelo-cli size [--mass-flow-given] [--all-pipes] [--json] PROJECT\n",
             .about = "Legge il file di progetto PROJECT e prova come camino ogni sezione non vuota dell'archivio "
                      "cannefumarie.dat (cercato come per report); il canale da fumo resta quello del progetto. "
                      "Una prova passa quando il calcolo termina, Pze > Pz, la parete interna in cima al camino "
                      "resta sopra la temperatura di rugiada e la velocita' nel camino raggiunge la minima "
                      "consentita. Scrive sullo standard output (UTF-8) la tabella delle prove che passano, dalla "
                      "sezione piu' piccola; se nessuna passa, quelle che ci sono andate piu' vicine (margine "
                      "Pze-Pz piu' grande).\n",
             .notes = "Uscita: 0 almeno una sezione passa; 1 nessuna passa; 2 uso errato o file non leggibile; 3 "
                      "errore interno del programma.\n"},
    .operand = PROJECT_OPERAND,
    .operand_field = &options::project,
    .options = SIZE_OPTIONS,
};

// The files a command reads, found as they will be loaded.
struct input_files {
    // Left empty for size; load_inputs then skips the discontinuity archive, and run_report still
    // passes the empty path to the overwrite checks.
    std::filesystem::path discontinuity; // empty when the command needs no discontinuities
    std::filesystem::path flue;
    std::filesystem::path project;
};

// Resolves the archive paths before anything is loaded, so the overwrite checks in run_report
// compare against the very files that load_inputs will read.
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
    // Set after the project file is read, so the command line overrides whatever the file gave.
    project.mass_flow_given = o.mass_flow_given ? 1 : 0;
}

// Checks outputs, hands a PDF job to the Qt renderer, loads inputs, calculates, writes the RTF/PDF
// files and finally standard output. Returns 2 for file or usage problems, 1 when the calculation
// stops, 0 when everything is written.
int run_report(const options& o, const cli_rendering* rendering, char** argv)
{
    input_files files;
    try {
        // These checks run before the hand-over, so a refused output name fails here without
        // starting the renderer; the renderer repeats them on the same arguments.
        files = find_inputs(o, true);
        // A report written over the project or an archive it reads would destroy it.
        const std::filesystem::path read[] = {files.project, files.flue, files.discontinuity};
        refuse_output_over_inputs(o.rtf, read);
        refuse_output_over_inputs(o.pdf, read);
        // An empty --rtf or --pdf reaches these checks too.
        refuse_one_file_twice(o.rtf, o.pdf);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    // Without a rendering this process cannot draw. hand_over_to_renderer replaces the process or
    // exits, so past this point a requested PDF always has a rendering.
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

    // error stays empty unless the calculation throws, and the JSON below carries it either way.
    report_document report;
    std::string error;
    try {
        calculate_report(report, project, *archives);
    } catch (const calculation_error& e) {
        error = e.one_line();
        // The report is passed through empty_text so the JSON written next is built from it after
        // the stop, not from the lines written before it.
        empty_text(report);
    }
    if (!error.empty()) {
        std::cerr << error << '\n';
        // With --json the object also goes to standard output, but the exit code is 1 whether or
        // not that write succeeds.
        if (o.json)
            write_out(calculation_json(project, *archives, report, error).dump(2) + "\n");
        return PROJECT_FAILS;
    }

    // Each output is a lambda, so its content is produced only if write_report_files asks for it.
    // The pdf lambda dereferences rendering, which the hand-over guarantees whenever --pdf was
    // given.
    const report_files outputs{.rtf = [&] { return report_rtf(report); },
                             .pdf = [&] { return rendering->report_pdf(report); }};
    // A failed file write is exit 2, and nothing then goes to standard output.
    if (!write_report_files(outputs, o.rtf, o.pdf))
        return BAD_USAGE;
    // error is empty here, so the JSON carries an empty calculation error.
    const std::string out =
        o.json ? calculation_json(project, *archives, report, error).dump(2) + "\n" : utf8_lines(report);
    return write_out(out) ? DONE : BAD_USAGE;
}

// Needs no rendering and no discontinuity archive; loading failures are exit 2.
int run_size(const options& o, const cli_rendering*, char**)
{
    const auto archives = std::make_unique<archive_tables>();
    project_variables project;
    try {
        load_inputs(*archives, project, find_inputs(o, false), o);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    // every_row also tries each section as the pipe, while keep leaves the project's pipe.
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
    // The table or JSON is written even when nothing passes; only the exit code tells 1 from 0.
    return result.passing_count > 0 ? DONE : PROJECT_FAILS;
}

// Writes the reason, a blank line and the given help to standard error, and always returns exit 2.
int usage_failure(const std::string& reason, const std::string& help)
{
    std::cerr << "sovelo-cli: " << reason << "\n\n" << help;
    return BAD_USAGE;
}

} // namespace

// Restarts the same command line in the renderer beside this executable, found through
// /proc/self/exe. If that link cannot be read, the path is empty and execv gets the bare renderer
// name, resolved against the current directory. The renderer's main passes a rendering, so its
// run_report goes on to draw the PDF.
void hand_over_to_renderer(char** argv)
{
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::string renderer = (self.parent_path() / RENDERER_NAME).string();
    // argv[0] becomes the renderer's path; renderer stays alive until execv, so the pointer is
    // valid when it is used.
    argv[0] = const_cast<char*>(renderer.c_str());
    ::execv(renderer.c_str(), argv);
    // execv returns only on failure, so reaching here always exits with 2.
    std::cerr << "sovelo-cli: impossibile avviare " << renderer << ": " << system_error_text(errno) << '\n';
    std::exit(BAD_USAGE);
}

std::span<const cli_command> cli_commands()
{
    // Built once on the first call; run_command_line takes the first command whose name matches.
    static const cli_command commands[] = {described(REPORT, run_report), described(SIZE, run_size),
                                           charts_command(), en13384_command()};
    return commands;
}

namespace {

int run_command_line(int argc, char** argv, const cli_rendering* rendering)
{
    // args excludes the program name, so args[0] is the command.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const std::span<const cli_command> commands = cli_commands();
    if (args.empty())
        return usage_failure("manca il comando", general_help(commands));
    // The general help answers only when it comes first; after a command name, -h gives that
    // command's help.
    if (args[0] == "--help" || args[0] == "-h")
        return write_out(general_help(commands)) ? DONE : BAD_USAGE;
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const cli_command& known) { return known.name == args[0]; });
    if (command == commands.end())
        return usage_failure("comando sconosciuto: " + std::string(args[0]), general_help(commands));
    const std::span<const std::string_view> command_args(args.begin() + 1, args.end());
    // A help flag anywhere among the command's arguments wins before parsing, so even a bad option
    // alongside it still shows help with exit 0 (2 if the help cannot be written).
    for (const std::string_view arg : command_args)
        if (arg == "--help" || arg == "-h")
            return write_out(command->help()) ? DONE : BAD_USAGE;
    // With standard output closed, a file opened later would take its number
    // and receive what was meant for standard output.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        std::cerr << "sovelo-cli: impossibile scrivere sullo standard output: è chiuso\n";
        return BAD_USAGE;
    }
    try {
        // A usage_error from parsing the command's arguments prints the message and that command's
        // help, with exit 2.
        return command->run(command_args, rendering, argv);
    } catch (const usage_error& e) {
        return usage_failure(e.what(), command->help());
    }
}

} // namespace

int cli_main(int argc, char** argv, const cli_rendering* rendering)
{
    // A run stopped while writing leaves no temporary file beside its outputs.
    remove_temporaries_on_signal();
    // What no command expects is a fault of the program, never a stop of the calculation.
    try {
        // Every result of a command comes back through here; only exceptions that escape it fall
        // to the handlers below.
        return run_command_line(argc, argv, rendering);
    } catch (const std::exception& e) {
        std::cerr << "sovelo-cli: errore interno: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "sovelo-cli: errore interno: eccezione sconosciuta\n";
    }
    // Reached only after one of the catches, so exit 3 always follows an "errore interno" message.
    return INTERNAL_ERROR;
}
