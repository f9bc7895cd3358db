/*
 * Runs the en13384 command on a JSON project file. It checks the combination of options, refuses
 * output files that would land on the project, reads the project into a plant, and then takes one
 * of four paths: profile charts, suggestions, sizing over the flue archive or a product catalogue,
 * or verification with text, JSON, RTF and PDF reports. Each path prints through write_out and
 * maps its outcome to an exit code: DONE when the project passes, PROJECT_FAILS when it fails or
 * the calculation stops, and BAD_USAGE for unreadable inputs or failed writes. Drawing needs a
 * rendering, so without one the command line is handed to the renderer before the project is read.
 */
#include "app/cli_en13384.h"

#include "archives/archive_files.h"
#include "charts/profile_charts.h"
#include "en13384/catalogue_sizing.h"
#include "en13384/field_message.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/result_json.h"
#include "en13384/sizing.h"
#include "en13384/sizing_report.h"
#include "en13384/suggestion.h"
#include "en13384/verification.h"
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

using json = nlohmann::ordered_json;
using en13384::connector_search, en13384::plant, en13384::pressure_mode, en13384::verification, en13384::warnings_wanted;

// Filled by the parser from the flags; en13384_conflict decides which combinations may run. An
// empty rtf, pdf or charts means that output was not asked for. An empty format means --format was
// not given, and run_charts then uses svg.
struct en13384_options {
    bool json = false;
    bool size = false;
    bool all_connectors = false;
    bool every_pair = false;
    bool suggest = false;
    bool catalogue = false;
    std::string catalogue_file; // empty: the shipped catalogue, looked for as the archives
    std::string rtf, pdf, project;
    std::string charts, format; // the charts' folder, their format
};

// Flags without an argument store into a bool member; flags with an argument store their text, or
// pass it through a lambda that checks or sets more than one field.
constexpr cli_option<en13384_options> EN13384_OPTIONS[] = {
    {.name = "--json",
     .help = "scrive, al posto del testo, un oggetto JSON: il progetto con ogni valore predefinito, il combustibile "
             "usato e la fonte dei coefficienti, i risultati di ogni carico e stato, le verifiche della "
             "designazione, le avvertenze e le righe della relazione (con --size, compatto su una riga: le prove "
             "che passano e le dieci piu' vicine fra quelle che non passano, con la misura interna, i margini a "
             "ciascun carico e le verifiche che non passano, anche della designazione)",
     .store = &en13384_options::json},
    {.name = "--rtf", .argument = "FILE", .missing = "il nome del file",
     .help = "salva anche la relazione in formato RTF, testo e tabelle: una nota dice dove la stampa e il PDF hanno "
             "i grafici dei profili",
     .store = &en13384_options::rtf},
    {.name = "--pdf", .argument = "FILE", .missing = "il nome del file",
     .help = "scrive anche la relazione in PDF, come verrebbe stampata: A4 con intestazione e numero di pagina, dopo "
             "le tabelle dei due carichi i quattro grafici dei profili, ciascuno su una pagina",
     .store = &en13384_options::pdf},
    {.name = "--size",
     .help = "dimensiona: prova come camino ogni sezione non vuota dell'archivio cannefumarie.dat (cercato come per "
             "report), con la sua misura, la sua rugosita' e la sua resistenza termica al posto di quelle di ogni "
             "tratto del camino (lunghezze, zone e zeta restano); un tratto con un'intercapedine d'aria oltre il "
             "primo strato e' un intubamento: la sezione prende il posto degli strati dentro l'intercapedine, che "
             "segue la sua misura, gli strati fuori restano e la sezione deve entrare nella canna; ogni altro "
             "tratto, anche di piu' strati, e' sostituito intero; verifica ogni prova a entrambi i carichi e scrive "
             "la tabella di quelle che passano, dalla piu' piccola (area interna), con la misura interna e i "
             "margini di ogni verifica al carico nominale e al minimo; le sovradimensionate (fumi sotto 0,5 m/s o "
             "Re 2300, i minimi della norma) in fondo; se nessuna passa, le piu' vicine e la verifica che manca",
     .store = &en13384_options::size},
    {.name = "--all-connectors",
     .help = "con --size, prova anche ogni sezione come canale da fumo (ogni coppia camino x canale, mai un canale "
             "piu' largo del camino)",
     .store = &en13384_options::all_connectors},
    {.name = "--every-pair", .help = "con --size --json, elenca ogni prova che non passa",
     .store = &en13384_options::every_pair},
    {.name = "--catalogue", .argument = "FILE",
     .help = "con --size, prova al posto delle sezioni dell'archivio i prodotti del catalogo: ogni famiglia in ogni "
             "misura; un camino di sistema prende la parete intera del camino, un intubamento entra nella canna "
             "esistente (un tratto con un'intercapedine d'aria fuori dal primo strato) al posto della camicia; "
             "ogni prodotto e' verificato col metodo e con la sua designazione; elenca quelli che passano, per "
             "famiglia e dal piu' piccolo, poi quelli che il metodo fa passare ma la cui etichetta non e' idonea "
             "all'impianto, con la ragione. Senza FILE il catalogo fornito, catalogo_prodotti.csv (cercato come "
             "per report); FILE, prima o dopo il file di progetto, e' il listino di un produttore nello stesso "
             "formato (README)",
     .value_optional = true,
     .store = [](std::string_view file, en13384_options& o) {
         // Sets catalogue even when the value is empty. run_catalogue_sizing reads an empty
         // catalogue_file as a request for the shipped catalogue, found the way the archives are
         // found.
         o.catalogue = true;
         o.catalogue_file = file;
     }},
    {.name = "--suggest",
     .help = "cosa cambiare: per un camino che non passa, la minima modifica di una grandezza alla volta (altezza, "
             "misura interna, isolante, percorso orizzontale e zeta del canale da fumo, temperatura dei fumi, "
             "funzionamento a umido) che fa superare ogni verifica a entrambi i carichi, con i nuovi margini e, dove "
             "i valori che passano finiscono anche dall'altra parte, i due estremi; per uno che passa, la riserva: "
             "fin dove ciascuna puo' cambiare",
     .store = &en13384_options::suggest},
    {.name = "--charts", .argument = "CARTELLA", .missing = "la cartella",
     .help = "scrive nella CARTELLA, al posto della relazione, i profili lungo adduzione dell'aria, canale da fumo e "
             "camino, a tiraggio minimo e massimo: pressure_profile_nominal, temperature_profile_nominal, "
             "pressure_profile_lowest e temperature_profile_lowest (pressioni e temperature al carico nominale e al "
             "minimo), disegnati come su uno schermo 1024x768; la cartella viene creata se manca, i file con lo "
             "stesso nome vengono sostituiti",
     .store = &en13384_options::charts},
    {.name = "--format", .argument = "F", .missing = "il formato", .help = "con --charts, svg, png o pdf (predefinito svg)",
     .store = [](std::string_view text, en13384_options& o) { o.format = read_chart_format(text); }},
};

// Returns the first rule broken, in the order tested, or an empty string when the options may run
// together. For example, --size --rtf r.rtf returns the --rtf/--pdf message, and --format svg
// without --charts is refused. --suggest --json passes, because only --size, --rtf, --pdf and
// --charts are excluded alongside --suggest. These rules leave at most one of --charts, --suggest
// and --size set, which run_en13384's dispatch relies on.
std::string en13384_conflict(const en13384_options& o)
{
    if (o.all_connectors && !o.size)
        return "--all-connectors vale solo con --size";
    if (o.every_pair && !(o.size && o.json))
        return "--every-pair vale solo con --size --json";
    if (o.catalogue && !o.size)
        return "--catalogue vale solo con --size";
    if (o.catalogue && o.all_connectors)
        return "--all-connectors non vale con --catalogue";
    if (o.size && !(o.rtf.empty() && o.pdf.empty()))
        return "--rtf e --pdf non valgono con --size";
    if (o.suggest && (o.size || !o.rtf.empty() || !o.pdf.empty() || !o.charts.empty()))
        return "--suggest vale solo con --json";
    if (!o.charts.empty() && (o.json || o.size || !o.rtf.empty() || !o.pdf.empty()))
        return "--charts non vale con --json, --size, --rtf e --pdf";
    if (!o.format.empty() && o.charts.empty())
        return "--format vale solo con --charts";
    return "";
}

// The single operand goes into project; en13384_conflict is attached as the check of option
// combinations.
constexpr command_line<en13384_options> EN13384 = {
    .name = "en13384",
    .help =
        {.summary = "verifica o dimensiona un camino (UNI EN 13384-1, progetto JSON)",
         .usage = "sovelo-cli en13384 [--json] [--rtf FILE] [--pdf FILE] PROGETTO.json\n"
                  "sovelo-cli en13384 --size [--all-connectors] [--json [--every-pair]] PROGETTO.json\n"
                  "sovelo-cli en13384 --size --catalogue [FILE] [--json [--every-pair]] PROGETTO.json\n"
                  "sovelo-cli en13384 --suggest [--json] PROGETTO.json\n"
                  "sovelo-cli en13384 --charts CARTELLA [--format svg|png|pdf] PROGETTO.json\n",
         .about = "Verifica secondo UNI EN 13384-1 il camino descritto nel file di progetto JSON (formato "
                  "\"sovelo-en13384\", versione 1): carico nominale e minimo, tiraggio minimo e massimo, verifiche "
                  "di pressione e di temperatura. Scrive la relazione sullo standard output (UTF-8, una riga per "
                  "riga). Con la designazione dei prodotti (chiave \"designation\": canale da fumo e camino, es. "
                  "\"T200 P1 W V2 G(50)\") verifica anche classe di temperatura, di pressione, di condensa, di "
                  "corrosione e di resistenza al fuoco di fuliggine; con --size ogni prova la mantiene.\n",
         .notes = "Un file di --rtf, --pdf o --charts che sia il file di progetto (anche tramite un collegamento) "
                  "viene rifiutato e nulla viene scritto; se un file non si puo' scrivere, nessuno degli altri "
                  "resta; --rtf e --pdf sullo stesso file vengono rifiutati. Il file di progetto si legge "
                  "intero, fino a 16 MiB, con liste e oggetti annidati fino a 16 livelli.\n"
                  "Uscita: 0 ogni verifica e' soddisfatta a entrambi i carichi (--size: almeno una prova passa; "
                  "--suggest: il camino passa, ecco la riserva); 1 una verifica non e' soddisfatta, anche della "
                  "designazione (che nomina sullo standard error; una designazione non leggibile e' una verifica "
                  "non soddisfatta, le altre si calcolano comunque), o il calcolo si e' interrotto (messaggio sullo "
                  "standard error; --size: nessuna prova passa); 2 uso errato, file non leggibile o non valido; 3 "
                  "errore interno del programma. Con --charts: 0 "
                  "grafici scritti; 1 il calcolo si e' interrotto; 2 uso errato, file non leggibile o non valido, "
                  "cartella non scrivibile; 3 errore interno del programma.\n"},
    .operand = {.what = "il file di progetto", .one_only = "un solo file di progetto"},
    .operand_field = &en13384_options::project,
    .options = EN13384_OPTIONS,
    .conflict = en13384_conflict,
};

// Why the project cannot be calculated, on standard error: a refused or
// missing value in the engineer's words followed by its key in the file, so
// scripts keep a stable place; any other fault as its message says it.
void tell_stop(const titled_error& e, const std::string& file_name = {})
{
    // Only an input_error that carries a field_message is printed in the engineer's words with its
    // key path. Any other titled_error, or an input_error without a message, prints what() alone
    // and without the file name. Only the project-reading path passes a file name, so that path
    // alone gets the "file: " prefix.
    const auto* input = dynamic_cast<const en13384::input_error*>(&e);
    if (input == nullptr || !input->message()) {
        std::cerr << e.what() << '\n';
        return;
    }
    const en13384::field_message& m = *input->message();
    std::cerr << (file_name.empty() ? "" : file_name + ": ") << en13384::engineer_words(m) << " ("
              << en13384::key_path(m) << ")\n";
}

// Each failing check of the designations on standard error, naming it.
void tell_designation_failures(const en13384::designation_verdicts& d)
{
    // Goes through the connector's verdict, then the chimney's. An empty verdict is skipped, and
    // each check that is not ok prints one line, prefixed with the name of its part.
    for (const auto& [verdict, name] : {std::pair{&d.connector, "Designazione del canale da fumo non idonea, "},
                                        {&d.chimney, "Designazione del camino non idonea, "}})
        if (*verdict)
            for (const en13384::designation_check& c : (*verdict)->checks)
                if (!c.ok)
                    std::cerr << name << en13384::failure_line(c) << '\n';
}

// Every pair stopped: the project stops the calculation, whatever the sections.
template <class Candidate>
void tell_if_all_stopped(const std::vector<Candidate>& candidates)
{
    // A candidate with a non-empty message stopped in the calculation. The first message is
    // printed only when the list is non-empty and every candidate stopped, because then the cause
    // lies in the project rather than in any section.
    const auto stopped = [](const Candidate& c) { return !c.message.empty(); };
    if (!candidates.empty() && std::all_of(candidates.begin(), candidates.end(), stopped))
        std::cerr << candidates.front().message << '\n';
}

// An unreadable catalogue returns BAD_USAGE before any sizing is tried. The result goes out as
// one-line JSON or as a text table. The stopped-everywhere message follows only when the output
// was written, because a failed write returns BAD_USAGE first. One passing product is enough for
// DONE.
int run_catalogue_sizing(const plant& p, const en13384_options& o)
{
    std::filesystem::path file = o.catalogue_file;
    std::vector<en13384::product_family> catalogue;
    try {
        if (file.empty())
            file = archive_to_read(en13384::CATALOGUE_FILE);
        catalogue = en13384::read_catalogue(file);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    const en13384::catalogue_sizing result = en13384::size_from_catalogue(p, catalogue);
    std::string out;
    if (o.json) {
        out = en13384::catalogue_sizing_json(p, catalogue, result, display_name(file), o.every_pair).dump() + "\n";
    } else {
        report_document table;
        en13384::write_catalogue_sizing_report(table, p, catalogue, result, display_name(file));
        out = utf8_lines(table);
    }
    if (!write_out(out))
        return BAD_USAGE;
    tell_if_all_stopped(result.candidates);
    return result.passing_count > 0 ? DONE : PROJECT_FAILS;
}

int run_sizing(const plant& p, const en13384_options& o)
{
    if (o.catalogue)
        return run_catalogue_sizing(p, o);
    const auto archives = std::make_unique<archive_tables>();
    try {
        // Any io_error while locating or loading the flue archive is printed and returns
        // BAD_USAGE. Unlike the suggestion path, sizing cannot run without the archive.
        load_flue_archive(*archives, archive_to_read(FLUE_ARCHIVE_FILE));
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    // With --all-connectors, every archive row is also tried as the flue pipe; otherwise the
    // project's own connector is kept.
    const en13384::sizing_result result =
        size_plant(p, *archives, o.all_connectors ? connector_search::every_row : connector_search::keep);
    std::string out;
    if (o.json) {
        // dump() without an indent writes the object on one line, as the --json help promises for
        // --size.
        out = en13384::sizing_json(result, *archives, p, o.every_pair).dump() + "\n";
    } else {
        report_document table;
        en13384::write_sizing_report(table, p, result, *archives);
        out = utf8_lines(table);
    }
    if (!write_out(out))
        return BAD_USAGE;
    tell_if_all_stopped(result.candidates);
    return result.passing_count > 0 ? DONE : PROJECT_FAILS;
}

// The tried value under "value", plus the fields add_outcome adds for the pressure mode.
json probe_json(const en13384::probe& p, pressure_mode mode)
{
    json out = {{"value", p.value}};
    en13384::add_outcome(out, p, mode);
    return out;
}

// Builds one object per suggestion, in the set's order. Each holds the quantity's key, name, unit
// and step, the current value, the same sentence the text output prints, the range searched and
// each passing interval with its two bounding probes. A reserve suggestion carries lowest_passing
// and highest_passing, and any other carries found and closest; an absent probe becomes null, so
// each kind always has its keys.
json suggestion_json(const en13384::suggestion_set& set, pressure_mode mode)
{
    const auto optional_probe = [mode](const std::optional<en13384::probe>& p) {
        return p ? probe_json(*p, mode) : json(nullptr);
    };
    json items = json::array();
    for (const en13384::suggestion& s : set.items) {
        const en13384::quantity_info& info = en13384::info_of(s.what);
        json item = {{"quantity", info.key}, {"name", info.name}, {"unit", info.unit}, {"step", info.step},
                     {"current", s.current}, {"text", en13384::suggestion_text(s, mode)}};
        item["range"] = {{"low", s.range_low}, {"high", s.range_high}};
        json intervals = json::array();
        for (const en13384::passing_interval& i : s.intervals)
            intervals.push_back({{"low", probe_json(i.low, mode)}, {"high", probe_json(i.high, mode)},
                                 {"low_bounded", i.low_bounded}, {"high_bounded", i.high_bounded}});
        item["intervals"] = intervals;
        if (s.reserve) {
            item["lowest_passing"] = optional_probe(s.lowest_passing);
            item["highest_passing"] = optional_probe(s.highest_passing);
        } else {
            item["found"] = optional_probe(s.found);
            item["closest"] = optional_probe(s.closest);
        }
        // Fields that belong to one quantity are added only for that quantity. Insulation adds its
        // conductivity and whether it grows, plus the added resistance only once a passing value
        // was found. The connector run adds its length before and after only when found. The
        // chimney row adds its name and step_less, or null.
        if (s.what == en13384::quantity::chimney_insulation) {
            item["insulation_conductivity_w_mk"] = s.insulation_conductivity_w_mk;
            item["insulation_grows"] = s.insulation_grows;
            if (s.found)
                item["added_resistance_m2k_w"] = s.added_resistance_m2k_w;
        }
        if (s.what == en13384::quantity::connector_run && s.found)
            item["connector_length_m"] = {{"before", s.length_before_m}, {"after", s.length_after_m}};
        if (s.what == en13384::quantity::chimney_row) {
            item["row_name"] = s.row_name;
            item["step_less"] = s.step_less ? json(*s.step_less) : json(nullptr);
        }
        items.push_back(item);
    }
    json out = {{"suggestions", items}};
    // The set's own outcome goes at the top level, beside the list.
    en13384::add_outcome(out, set, mode);
    return out;
}

// The flue archive where one is found, for the smallest row that passes.
std::unique_ptr<archive_tables> archive_if_found()
{
    // symlink_status does not follow links, so a dangling link counts as present and its load then
    // fails with an io_error. Only a path that does not exist gives nullptr. The error_code
    // overload keeps the probe from throwing; any other probe failure gives a type other than
    // not_found and falls through to the load.
    const std::filesystem::path file = archive_to_read(FLUE_ARCHIVE_FILE);
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found)
        return nullptr;
    auto archives = std::make_unique<archive_tables>();
    load_flue_archive(*archives, file);
    return archives;
}

// A missing archive is allowed, and suggest then receives a null pointer. An unreadable one is
// BAD_USAGE. A non-empty set message means the calculation stopped: it goes to standard error with
// nothing on standard output. The exit code follows whether the project passes, so a reserve
// report ends in DONE.
int run_suggestion(const plant& p, const en13384_options& o)
{
    std::unique_ptr<archive_tables> archives;
    try {
        archives = archive_if_found();
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    const en13384::suggestion_set set = en13384::suggest(p, archives.get());
    if (!set.message.empty()) {
        std::cerr << set.message << '\n';
        return PROJECT_FAILS;
    }
    std::string out;
    if (o.json) {
        out = suggestion_json(set, p.pressure).dump() + "\n";
    } else {
        // The heading depends on pass or fail; either way one "- " line follows per suggestion.
        out = set.passes() ? "Il camino supera ogni verifica. Riserva: fin dove ciascuna grandezza può cambiare, le "
                           "altre come sono.\n"
                         : "Il camino non supera ogni verifica: " + en13384::failure_text(set, p.pressure) +
                               ".\nCosa cambiare: la minima modifica di una grandezza, le altre come sono, che fa "
                               "superare ogni verifica a entrambi i carichi (margini al carico nominale/minimo).\n";
        for (const en13384::suggestion& s : set.items)
            out += "- " + en13384::suggestion_text(s, p.pressure) + "\n";
    }
    if (!write_out(out))
        return BAD_USAGE;
    return set.passes() ? DONE : PROJECT_FAILS;
}

// Verifies without warnings, since only the profiles are drawn. Every chart's file name in the
// folder is checked against the project file before anything is written, so a refusal leaves no
// chart behind. The charts are drawn at the fixed 1024x768 screen. A stopped calculation returns
// PROJECT_FAILS; a refused or unwritable file returns BAD_USAGE.
int run_charts(const plant& p, const en13384_options& o, const cli_rendering& rendering)
{
    verification v;
    try {
        v = en13384::verify(p, warnings_wanted::no);
    } catch (const titled_error& e) { // input_error or calculation_error: the calculation stops
        tell_stop(e);
        return PROJECT_FAILS;
    }
    std::vector<chart_to_draw> charts;
    // Each chart's name and drawing are moved, since the returned vector is a temporary used only
    // by this loop.
    for (profile_chart& chart : profile_charts(p, v))
        charts.push_back({.name = std::move(chart.name), .draw = std::move(chart.draw)});
    const std::string format = o.format.empty() ? "svg" : o.format;
    try {
        const std::filesystem::path project[] = {o.project};
        for (const std::filesystem::path& file : chart_file_names(charts, o.charts, format))
            refuse_output_over_inputs(file, project);
        write_chart_files(rendering, charts, o.charts, CHART_SCREEN_WIDTH, CHART_SCREEN_HEIGHT, format);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    return DONE;
}

// The report is dated today. RTF and PDF are written before anything reaches standard output, so a
// file that cannot be written returns BAD_USAGE with nothing printed. Designation failures go to
// standard error after the report.
int run_verification(const plant& p, const en13384_options& o, const cli_rendering* rendering)
{
    verification v;
    try {
        v = en13384::verify(p);
    } catch (const titled_error& e) { // input_error or calculation_error: the calculation stops
        tell_stop(e);
        return PROJECT_FAILS;
    }
    // A product that does not fit the plant fails it as a failed check does.
    const bool passed = v.passed() && v.designation.passed();
    en13384::verification_report report{.calculation_date = en13384::today()};
    en13384::write_verification_report(report, p, v);
    // The charts go with the text on paper; only the PDF needs them drawn.
    const std::vector<profile_chart> charts = o.pdf.empty() ? std::vector<profile_chart>{} : profile_charts(p, v);
    const report_files files{
        .rtf = [&] { return en13384::report_rtf(report); },
        .pdf = [&] { return rendering->en13384_report_pdf(report, charts); }};
    if (!write_report_files(files, o.rtf, o.pdf))
        return BAD_USAGE;
    std::string out;
    if (o.json) {
        // dump(2) indents by two spaces, unlike the one-line sizing JSON.
        out = en13384::verification_json(p, v, report).dump(2) + "\n";
    } else {
        for (const std::string& line : en13384::report_lines(report))
            out += line + "\n";
    }
    if (!write_out(out))
        return BAD_USAGE;
    tell_designation_failures(v.designation);
    return passed ? DONE : PROJECT_FAILS;
}

// The refusals run before the hand-over, so a bad output name is reported here without starting
// the renderer. The project is read only after the hand-over, so the renderer reads it itself. A
// project that cannot be read or is not valid is BAD_USAGE and is named with its file; a
// calculation stop later on is PROJECT_FAILS.
int run_en13384(const en13384_options& o, const cli_rendering* rendering, char** argv)
{
    // A report written over the project would destroy it; sizing writes no file.
    try {
        const std::filesystem::path project[] = {o.project};
        refuse_output_over_inputs(o.rtf, project);
        refuse_output_over_inputs(o.pdf, project);
        refuse_one_file_twice(o.rtf, o.pdf);
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    // Drawing needs Qt: the rendering program runs the same command line.
    if ((!o.pdf.empty() || !o.charts.empty()) && rendering == nullptr)
        hand_over_to_renderer(argv);

    plant p;
    try {
        p = en13384::read_project(o.project);
    } catch (const titled_error& e) { // io_error or input_error: the file cannot be used
        tell_stop(e, display_name(o.project));
        return BAD_USAGE;
    }
    // en13384_conflict leaves at most one of --charts, --suggest and --size set, so this order
    // selects the one asked for, and verification runs when none is set. *rendering is non-null
    // here because --charts without a rendering was handed over above.
    if (!o.charts.empty())
        return run_charts(p, o, *rendering);
    if (o.suggest)
        return run_suggestion(p, o);
    return o.size ? run_sizing(p, o) : run_verification(p, o, rendering);
}

} // namespace

// Pairs the description with its runner for the dispatcher.
cli_command en13384_command()
{
    return described(EN13384, run_en13384);
}
