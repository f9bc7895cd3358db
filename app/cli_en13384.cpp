#include "app/cli_en13384.h"

#include "archives/archive_files.h"
#include "charts/profile_charts.h"
#include "en13384/project_file.h"
#include "en13384/report.h"
#include "en13384/sizing.h"
#include "en13384/sizing_report.h"
#include "platform/file_io.h"
#include "platform/titled_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>

namespace {

using json = nlohmann::ordered_json;
using en13384::appliance_load, en13384::check_margins, en13384::check_result, en13384::connector_search,
    en13384::fuel_choice, en13384::fuel_row, en13384::fuel_source, en13384::load_result, en13384::plant,
    en13384::pressure_mode, en13384::segment_figures, en13384::state_figures, en13384::verification,
    en13384::warnings_wanted;

constexpr int CHECK_FAILED = 1;

const char* const EN13384_HELP =
    "Uso: sovelo-cli en13384 [--json] [--rtf FILE] [--pdf FILE] PROGETTO.json\n"
    "     sovelo-cli en13384 --size [--all-connectors] [--json] PROGETTO.json\n"
    "     sovelo-cli en13384 --charts CARTELLA [--format svg|png|pdf] PROGETTO.json\n"
    "\n"
    "Verifica secondo UNI EN 13384-1 il camino descritto nel file di progetto JSON\n"
    "(formato \"sovelo-en13384\", versione 1): carico nominale e minimo, tiraggio\n"
    "minimo e massimo, verifiche di pressione e di temperatura. Scrive la relazione\n"
    "sullo standard output (UTF-8, una riga per riga). Con la designazione dei\n"
    "prodotti (chiave \"designation\": canale da fumo e camino, es. \"T200 P1 W V2 G(50)\")\n"
    "verifica anche classe di temperatura, di pressione, di condensa, di corrosione e\n"
    "di resistenza al fuoco di fuliggine; con --size ogni prova la mantiene.\n"
    "\n"
    "Opzioni:\n"
    "  --json      scrive, al posto del testo, un oggetto JSON: il progetto con ogni\n"
    "              valore predefinito, il combustibile usato e la fonte dei coefficienti,\n"
    "              i risultati di ogni carico e stato, le verifiche della designazione,\n"
    "              le avvertenze e le righe della relazione\n"
    "              (con --size: i margini di ogni prova a ciascun carico e le verifiche\n"
    "              che non passano)\n"
    "  --rtf FILE  salva anche la relazione in formato RTF, testo e tabelle: una nota\n"
    "              dice dove la stampa e il PDF hanno i grafici dei profili\n"
    "  --pdf FILE  scrive anche la relazione in PDF, come verrebbe stampata: A4 con\n"
    "              intestazione e numero di pagina, dopo le tabelle dei due carichi i\n"
    "              quattro grafici dei profili, ciascuno su una pagina\n"
    "  --size      dimensiona: prova come camino ogni sezione non vuota dell'archivio\n"
    "              cannefumarie.dat (cercato come per report), con la sua misura, la sua\n"
    "              rugosita' e la sua resistenza termica al posto di quelle di ogni tratto\n"
    "              del camino (lunghezze, zone e zeta restano); verifica ogni prova a\n"
    "              entrambi i carichi e scrive la tabella di quelle che passano, dalla piu'\n"
    "              piccola (area interna), con i margini P_Z-P_Ze, P_Zemax-P_Zmax e\n"
    "              T_iob-T_ig; se nessuna passa, le piu' vicine e la verifica che manca\n"
    "  --all-connectors  con --size, prova anche ogni sezione come canale da fumo\n"
    "              (ogni coppia camino x canale)\n"
    "  --charts CARTELLA  scrive nella CARTELLA, al posto della relazione, i profili\n"
    "              lungo adduzione dell'aria, canale da fumo e camino, a tiraggio minimo\n"
    "              e massimo: pressure_profile_nominal, temperature_profile_nominal,\n"
    "              pressure_profile_lowest e temperature_profile_lowest (pressioni e\n"
    "              temperature al carico nominale e al minimo), disegnati come su uno\n"
    "              schermo 1024x768; la cartella viene creata se manca, i file con lo\n"
    "              stesso nome vengono sostituiti\n"
    "  --format F  con --charts, svg, png o pdf (predefinito svg)\n"
    "  --help      mostra questo aiuto\n"
    "  --          fine delle opzioni: quel che segue e' il file di progetto\n"
    "\n"
    "Un file di --rtf, --pdf o --charts che sia il file di progetto (anche tramite un\n"
    "collegamento) viene rifiutato e nulla viene scritto; se un file non si puo'\n"
    "scrivere, nessuno degli altri resta. Il file di progetto si legge intero, fino a\n"
    "16 MiB.\n"
    "\n"
    "Uscita: 0 ogni verifica e' soddisfatta a entrambi i carichi (--size: almeno una\n"
    "prova passa); 1 una verifica non e' soddisfatta, anche della designazione (che\n"
    "nomina sullo standard error), o il calcolo si e' interrotto (messaggio sullo\n"
    "standard error; --size: nessuna prova passa); 2 uso errato, file non leggibile o\n"
    "non valido, anche per una designazione illeggibile; 3 errore interno del\n"
    "programma. Con --charts: 0 grafici scritti; 1 il calcolo si e' interrotto; 2 uso\n"
    "errato, file non leggibile o non valido, cartella non scrivibile; 3 errore\n"
    "interno del programma.\n";

struct en13384_options {
    bool json = false;
    bool size = false;
    bool all_connectors = false;
    std::string rtf, pdf, project;
    std::string charts, format; // the charts' folder, their format
};

struct value_option {
    std::string_view name;
    const char* missing; // the reason when the value is missing
    std::string en13384_options::*field;
};

constexpr value_option VALUE_OPTIONS[] = {
    {"--rtf", "manca il nome del file dopo --rtf", &en13384_options::rtf},
    {"--pdf", "manca il nome del file dopo --pdf", &en13384_options::pdf},
    {"--charts", "manca la cartella dopo --charts", &en13384_options::charts},
    {"--format", "manca il formato dopo --format", &en13384_options::format},
};

const value_option* value_option_of(std::string_view arg)
{
    for (const value_option& v : VALUE_OPTIONS)
        if (v.name == arg)
            return &v;
    return nullptr;
}

// Empty when the arguments are good, else the reason.
std::string parse(const std::vector<std::string_view>& args, en13384_options& o)
{
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options_ended || !arg.starts_with("-") || arg == "-") {
            if (!o.project.empty())
                return "un solo file di progetto, non anche " + std::string(arg);
            o.project = arg;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--size") {
            o.size = true;
        } else if (arg == "--all-connectors") {
            o.all_connectors = true;
        } else if (const value_option* v = value_option_of(arg)) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return v->missing;
            o.*(v->field) = args[++i];
        } else {
            return "opzione sconosciuta: " + std::string(arg);
        }
    }
    if (o.all_connectors && !o.size)
        return "--all-connectors vale solo con --size";
    if (o.size && !(o.rtf.empty() && o.pdf.empty()))
        return "--rtf e --pdf non valgono con --size";
    if (!o.charts.empty() && (o.json || o.size || !o.rtf.empty() || !o.pdf.empty()))
        return "--charts non vale con --json, --size, --rtf e --pdf";
    if (!o.format.empty() && o.charts.empty())
        return "--format vale solo con --charts";
    if (!o.format.empty() && !is_chart_format(o.format))
        return "formato sconosciuto: " + o.format + " (svg, png o pdf)";
    return o.project.empty() ? "manca il file di progetto" : "";
}

const char* source_key(fuel_source source)
{
    switch (source) {
    case fuel_source::published: return "published";
    case fuel_source::derived: return "derived";
    case fuel_source::declared: return "declared";
    }
    return "";
}

json fuel_json(const fuel_choice& fuel)
{
    const fuel_row& r = fuel.row;
    return {{"key", fuel.key}, {"name", r.name}, {"source", source_key(fuel.source)},
            {"f_m1", r.f_m1}, {"f_m2", r.f_m2}, {"f_m3", r.f_m3}, {"f_w", r.f_w}, {"f_r1", r.f_r1},
            {"f_r2", r.f_r2}, {"f_c0", r.f_c0}, {"f_c1", r.f_c1}, {"f_c2", r.f_c2}, {"f_c3", r.f_c3},
            {"dew_point_rise_k", r.dew_point_rise_k}};
}

json state_json(const state_figures& s)
{
    json segments = json::array();
    for (const segment_figures& f : s.segments)
        segments.push_back({{"section", section_name(f.section)}, {"index", f.index}, {"t_in_c", f.t_in_c},
                            {"t_mean_c", f.t_mean_c}, {"t_out_c", f.t_out_c}, {"t_surrounding_c", f.t_surrounding_c},
                            {"density_kg_m3", f.density_kg_m3}, {"velocity_m_s", f.velocity_m_s},
                            {"reynolds", f.reynolds}, {"k_w_m2k", f.k_w_m2k}, {"t_wall_in_c", f.t_wall_in_c},
                            {"t_wall_out_c", f.t_wall_out_c}, {"p_h_pa", f.p_h_pa},
                            {"p_r_pa", f.p_r_pa}, {"p_g_pa", f.p_g_pa}});
    return {{"t_l_c", s.t_l_c}, {"t_uo_c", s.t_uo_c}, {"air_pressure_pa", s.air_pressure_pa},
            {"air_density_kg_m3", s.air_density_kg_m3}, {"s_h", s.s_h}, {"s_e", s.s_e}, {"p_l_pa", s.p_l_pa},
            {"p_h_pa", s.p_h_pa}, {"p_r_pa", s.p_r_pa}, {"p_hv_pa", s.p_hv_pa}, {"p_rv_pa", s.p_rv_pa},
            {"p_fv_pa", s.p_fv_pa}, {"p_b_pa", s.p_b_pa}, {"t_ob_c", s.t_ob_c}, {"t_iob_c", s.t_iob_c},
            {"t_sp_c", s.t_sp_c}, {"t_ig_c", s.t_ig_c}, {"velocity_m_s", s.velocity_m_s}, {"segments", segments}};
}

double check_side(const load_result& r, const char* symbol, bool left)
{
    for (const check_result& c : r.checks)
        if ((left ? c.left_symbol : c.right_symbol) == symbol)
            return left ? c.left : c.right;
    return 0;
}

// Each value belongs to the state its check uses: P_Zmax, P_ZOmin, T_ob,
// T_iob and the temperature limit to maximum draught, the others to minimum draught.
json load_json(const load_result& r, pressure_mode mode)
{
    const state_figures& lo = r.minimum;
    const state_figures& hi = r.maximum;
    json out = {{"pressure_ok", r.pressure_ok}, {"max_pressure_ok", r.max_pressure_ok},
                {"temperature_ok", r.temperature_ok}};
    const bool negative = mode == pressure_mode::negative;
    const std::pair<const char*, const char*> sides[] = {
        {negative ? "p_z_pa" : "p_zo_pa", negative ? "P_Z" : "P_ZO"},
        {negative ? "p_ze_pa" : "p_zoe_pa", negative ? "P_Ze" : "P_ZOe"},
        {negative ? "p_zmax_pa" : "p_zomin_pa", negative ? "P_Zmax" : "P_ZOmin"},
        {negative ? "p_zemax_pa" : "p_zoemin_pa", negative ? "P_Zemax" : "P_ZOemin"},
    };
    for (std::size_t i = 0; i < std::size(sides); ++i)
        out[sides[i].first] = check_side(r, sides[i].second, i % 2 == 0);
    const appliance_load& a = r.appliance;
    out["p_h_pa"] = lo.p_h_pa;
    out["p_r_pa"] = lo.p_r_pa;
    out["p_l_pa"] = lo.p_l_pa;
    out["p_fv_pa"] = lo.p_fv_pa;
    out["p_b_pa"] = lo.p_b_pa;
    out["p_w_pa"] = negative ? a.draught_pa : a.pressure_pa;
    out["t_ob_c"] = hi.t_ob_c;
    out["t_iob_c"] = hi.t_iob_c;
    out["t_ig_c"] = hi.t_ig_c;
    out["t_sp_c"] = hi.t_sp_c;
    out["mass_flow_g_s"] = a.flue_gas_mass_flow_g_s;
    out["velocity_m_s"] = lo.velocity_m_s;
    json checks = json::array();
    for (const check_result& c : r.checks)
        checks.push_back({{"left", c.left_symbol}, {"left_value", c.left}, {"relation", c.at_least ? ">=" : "<="},
                          {"right", c.right_symbol}, {"right_value", c.right}, {"ok", c.ok}});
    out["checks"] = checks;
    out["states"] = {{"minimum_draught", state_json(lo)}, {"maximum_draught", state_json(hi)}};
    return out;
}

json designation_check_json(const en13384::designation_check& c)
{
    const auto figure = [](const std::optional<double>& value) { return value ? json(*value) : json(nullptr); };
    return {{"check", en13384::rule_key(c.rule)}, {"declared", c.declared}, {"declared_value", figure(c.declared_value)},
            {"required", c.required}, {"required_value", figure(c.required_value)}, {"reason", c.reason},
            {"ok", c.ok}};
}

json designation_verdict_json(const std::optional<en13384::designation_verdict>& verdict)
{
    if (!verdict)
        return nullptr;
    json checks = json::array();
    for (const en13384::designation_check& c : verdict->checks)
        checks.push_back(designation_check_json(c));
    return {{"text", verdict->text}, {"standard", verdict->designation.standard},
            {"clearance_mm", verdict->designation.clearance_mm}, {"passed", verdict->passed()},
            {"checks", checks}, {"warnings", verdict->warnings}};
}

json designations_json(const en13384::designation_verdicts& d)
{
    return {{"connector", designation_verdict_json(d.connector)}, {"chimney", designation_verdict_json(d.chimney)}};
}

// Each failing check of the designations on standard error, naming it.
void tell_designation_failures(const en13384::designation_verdicts& d)
{
    for (const auto& [verdict, name] : {std::pair{&d.connector, "Designazione del canale da fumo non idonea, "},
                                        {&d.chimney, "Designazione del camino non idonea, "}})
        if (*verdict)
            for (const en13384::designation_check& c : (*verdict)->checks)
                if (!c.ok)
                    std::cerr << name << en13384::failure_line(c) << '\n';
}

json section_json(const archive_tables& archives, int row, double area_m2)
{
    return {{"row", row}, {"name", cp1252_to_utf8(archives.flue_archive[row].name)}, {"inner_area_m2", area_m2}};
}

json margins_json(const check_margins& m)
{
    return {{"pressure_pa", m.pressure_pa}, {"max_pressure_pa", m.max_pressure_pa},
            {"temperature_k", m.temperature_k}};
}

json candidate_json(const en13384::sizing_candidate& c, const archive_tables& archives, pressure_mode mode)
{
    json out = {{"chimney", section_json(archives, c.chimney_row, c.chimney_area_m2)},
                {"connector", c.connector_row == 0 ? json(nullptr)
                                                   : section_json(archives, c.connector_row, c.connector_area_m2)},
                {"passes", c.passes()}};
    if (!c.message.empty()) {
        out["calculation_error"] = c.message;
        return out;
    }
    out["margins"] = {{"nominal", margins_json(c.nominal)}, {"lowest", margins_json(c.lowest)}};
    out["what_fails"] = c.passes() ? json(nullptr) : json(en13384::failure_text(c, mode));
    return out;
}

json sizing_json(const en13384::sizing_result& result, const archive_tables& archives, const plant& p)
{
    const auto kept = [](const std::string& text) { return text.empty() ? json(nullptr) : json(text); };
    const auto list = [&](std::span<const en13384::sizing_candidate> candidates) {
        json out = json::array();
        for (const en13384::sizing_candidate& c : candidates)
            out.push_back(candidate_json(c, archives, p.pressure));
        return out;
    };
    return {{"connector_search", result.connectors == connector_search::keep ? "kept" : "every_row"},
            {"candidates_tried", result.candidates.size()},
            {"candidates_passing", result.passing_count},
            {"passing", list(result.passing())},
            {"failing", list(result.failing())},
            {"designation_kept", {{"connector", kept(p.designation.connector)}, {"chimney", kept(p.designation.chimney)}}}};
}

int run_sizing(const plant& p, const en13384_options& o)
{
    const auto archives = std::make_unique<archive_tables>();
    try {
        load_flue_archive(*archives, archive_to_read(FLUE_ARCHIVE_FILE));
    } catch (const io_error& e) {
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    const en13384::sizing_result result =
        size_plant(p, *archives, o.all_connectors ? connector_search::every_row : connector_search::keep);
    std::string out;
    if (o.json) {
        out = sizing_json(result, *archives, p).dump(2) + "\n";
    } else {
        report_document table;
        en13384::write_sizing_report(table, p, result, *archives);
        out = utf8_lines(table);
    }
    if (!write_out(out))
        return BAD_USAGE;
    // Every pair stopped: the project stops the calculation, whatever the sections.
    const auto stopped = [](const en13384::sizing_candidate& c) { return !c.message.empty(); };
    if (!result.candidates.empty() && std::all_of(result.candidates.begin(), result.candidates.end(), stopped))
        std::cerr << result.candidates.front().message << '\n';
    return result.passing_count > 0 ? DONE : NONE_PASSES;
}

int run_charts(const plant& p, const en13384_options& o, const cli_rendering& rendering)
{
    verification v;
    try {
        v = en13384::verify(p, warnings_wanted::no);
    } catch (const titled_error& e) { // input_error or calculation_error: the calculation stops
        std::cerr << e.what() << '\n';
        return CHECK_FAILED;
    }
    std::vector<chart_to_draw> charts;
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

int run_verification(const plant& p, const en13384_options& o, const cli_rendering* rendering)
{
    verification v;
    try {
        v = en13384::verify(p);
    } catch (const titled_error& e) { // input_error or calculation_error: the calculation stops
        std::cerr << e.what() << '\n';
        return CHECK_FAILED;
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
    const std::vector<std::string> lines = en13384::report_lines(report);
    std::string out;
    if (o.json) {
        const json result = {
            {"project", en13384::project_json(en13384::with_defaults(p))},
            {"fuel", fuel_json(p.fuel)},
            {"passed", passed},
            {"results", {{"nominal", load_json(v.nominal, p.pressure)}, {"lowest", load_json(v.lowest, p.pressure)}}},
            {"designation", designations_json(v.designation)},
            {"warnings", v.warnings},
            {"report", lines},
        };
        out = result.dump(2) + "\n";
    } else {
        for (const std::string& line : lines)
            out += line + "\n";
    }
    if (!write_out(out))
        return BAD_USAGE;
    tell_designation_failures(v.designation);
    return passed ? DONE : CHECK_FAILED;
}

} // namespace

int run_en13384_command(const std::vector<std::string_view>& args, const cli_rendering* rendering, char** argv)
{
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h")
            return write_out(EN13384_HELP) ? DONE : BAD_USAGE;
    en13384_options o;
    if (const std::string reason = parse(args, o); !reason.empty()) {
        std::cerr << "sovelo-cli: " << reason << "\n\n" << EN13384_HELP;
        return BAD_USAGE;
    }
    // A report written over the project would destroy it; sizing writes no file.
    try {
        const std::filesystem::path project[] = {o.project};
        refuse_output_over_inputs(o.rtf, project);
        refuse_output_over_inputs(o.pdf, project);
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
        std::cerr << e.what() << '\n';
        return BAD_USAGE;
    }
    if (!o.charts.empty())
        return run_charts(p, o, *rendering);
    return o.size ? run_sizing(p, o) : run_verification(p, o, rendering);
}
