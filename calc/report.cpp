/*
 * Builds the calculation report as Windows-1252 lines in a report_document. calculate_report
 * empties it, runs the calculation on the project, then writes the general data, the flue pipe
 * part, the chimney part and the verification in that order. Every number written with a width
 * passes through value_text, which stops the report with a calculation_error for NaN, infinity or
 * a number too wide for the line. That error, like an unknown section, fuel or discontinuity code,
 * ends the report and keeps the lines already written. The two section parts share step functions
 * and differ in their label sets and in a few lines each writes itself.
 */
#include "calc/report.h"

#include "archives/archive_tables.h"
#include "calc/calculation.h"
#include "calc/fuels.h"
#include "calc/project.h"
#include "calc/sections.h"
#include "method_base/calculation_error.h"

#include <algorithm>
#include <cmath>

namespace {

// Every report stop goes through here, so all stop messages share one prefix and one exception
// type.
[[noreturn]] void stop_report(const std::string& reason)
{
    throw calculation_error("Relazione interrotta: " + reason);
}

// The quantity a report label (Windows-1252) names, for messages (UTF-8):
// no markers, no colon, single blanks.
std::string quantity_of(std::string_view label)
{
    // Works on the UTF-8 form so that the multi-byte marker compares equal to the literals below.
    // A blank is dropped when it would lead or follow another blank. For example, "»Diametro
    // idraulico[mm]:" becomes "»Diametro idraulico[mm]:", then loses the marker and the colon,
    // giving "Diametro idraulico[mm]".
    std::string name;
    for (const char c : cp1252_to_utf8(label)) {
        if (c == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name += c;
    }
    // Each marker is removed at most once, in this order, and only at the very start of the name.
    // A blank that follows a removed marker stays.
    for (const std::string_view marker : {"»", "$", "&", "$"})
        if (name.starts_with(marker))
            name.erase(0, marker.size());
    while (!name.empty() && (name.back() == ' ' || name.back() == ':'))
        name.pop_back();
    return name;
}

// The text of a value for a report line, when the line can show it: not a
// mark for infinity or NaN, not a number so wide that its digits pass the line's cut.
std::string value_text(std::string_view line_so_far, int width, int decimals, double value,
                       std::string_view quantity_label)
{
    // The text is formed first because the width test below measures it. For example, width 8 with
    // 123456789.0 at one decimal gives 11 characters, and that stops the report only when the line
    // so far plus 11 passes REPORT_LINE_SIZE.
    const std::string text = fixed_text(value, width, decimals);
    if (std::isnan(value))
        stop_report("il valore di \"" + quantity_of(quantity_label) + "\" non è un numero.");
    if (std::isinf(value))
        stop_report("il valore di \"" + quantity_of(quantity_label) + "\" è infinito.");
    // Only a number wider than its field: a long label is cut with its field, as every line is.
    if (text.size() > static_cast<std::size_t>(std::max(width, 0)) && line_so_far.size() + text.size() > REPORT_LINE_SIZE)
        stop_report("il valore di \"" + quantity_of(quantity_label) + "\" è troppo grande per la relazione (" +
                    std::to_string(text.size()) + " cifre).");
    // A value that fits within its width is returned whatever the length of the line.
    return text;
}

} // namespace

void add_report_value(report_document& report, std::string_view label, int width, int decimals, double value)
{
    // Cutting the label first keeps the label alone within REPORT_LINE_SIZE, so value_text judges
    // the value against the length the line really has before it.
    ansi_string line(label.substr(0, REPORT_LINE_SIZE));
    // The full label, not the cut one, names the quantity in any stop message.
    line += value_text(line, width, decimals, value, label);
    add_report_line(report, line);
}

namespace {

// Writes the report's lines from labels as they read in the source (UTF-8);
// the report itself holds Windows-1252.
class report_writer {
public:
    explicit report_writer(report_document& report) : report_(report) {}
    // Labels in this file are UTF-8 literals. Each is converted here, so lines added through the
    // writer reach the document as Windows-1252.
    void line(std::string_view label) { add_report_line(report_, utf8_to_cp1252(label)); }
    void text(std::string_view label, std::string_view ansi_value)
    {
        // The value is appended unconverted as Windows-1252; a caller with a UTF-8 value converts
        // it first, as the fuel name is.
        add_report_line(report_, utf8_to_cp1252(label) + ansi_string(ansi_value));
    }
    void value(std::string_view label, int width, int decimals, double value)
    {
        add_report_value(report_, utf8_to_cp1252(label), width, decimals, value);
    }

private:
    report_document& report_;
};

const flue_section_record& flue_row(const archive_tables& archives, int code, const char* section)
{
    // Checked before indexing, so a bad code from the project becomes a report stop that names the
    // section and the valid range.
    if (!archives.flue_archive.contains(code))
        stop_report("la sezione n. " + std::to_string(code) + " del " + section +
                    " non esiste: i codici vanno da 1 a " + std::to_string(FLUE_ARCHIVE_SIZE) + ".");
    return archives.flue_archive[code];
}

// How one section's part of the report spells the lines both sections write.
struct section_lines {
    // Index of this section in project.discontinuity_choice and discontinuity_count, passed on to
    // add_discontinuity_lines.
    int row; // of the discontinuity choices
    // Spelled for stop messages, where it follows "del".
    const char* name;
    // The remaining members are whole labels whose spacing differs between the two sets. Their
    // leading markers are stripped again when a label names a quantity in a message.
    const char* heading;
    const char* hydraulic_diameter;
    const char* zeta_sum;
    const char* static_draught;
    const char* friction_loss;
    const char* local_loss;
    const char* velocity_loss;
    const char* gas_density;
    const char* nusselt;
    const char* alpha_inner;
    const char* thermal_resistance;
    const char* transmittance;
    const char* cooling_factor;
    const char* outlet_temperature;
    const char* mean_temperature;
    const char* conductivity;
};

// The flue pipe's labels, used with PIPE_ROW to pick its discontinuities.
constexpr section_lines PIPE_LINES{
    .row = PIPE_ROW,
    .name = "canale da fumo",
    .heading = "&         CANALE DI FUMO",
    .hydraulic_diameter = "»Diametro  idraulico[mm]:",
    .zeta_sum = "»Coeffic perd conc    :",
    .static_draught = "[PHV]  pressione statica  [Pa]:",
    .friction_loss = "perdite distribuite[Pa]:",
    .local_loss = "perdite concentrate[Pa]:",
    .velocity_loss = "[PGV] perdite variazione velocità[Pa]:",
    .gas_density = "massa volumica fumi [kg/mc]:",
    .nusselt = "Numero di Nusselt        []:",
    .alpha_inner = "Coefficiente liminare interno w/m² K]:",
    .thermal_resistance = "resistenza termica parete [m²C/w]:",
    .transmittance = "Trasmittanza parete       [w/m²C]:",
    .cooling_factor = "Fattore di raffreddamento    :",
    .outlet_temperature = "t fumi uscita canale      [C]:",
    .mean_temperature = "t media fumi nel canale   [C]:",
    .conductivity = "lamda fumi       :",
};

// The chimney's labels, used with CHIMNEY_ROW to pick its discontinuities.
constexpr section_lines CHIMNEY_LINES{
    .row = CHIMNEY_ROW,
    .name = "camino",
    .heading = "&      CAMINO",
    .hydraulic_diameter = "»Diametro idraulico[mm]:",
    .zeta_sum = "»Coeffic perd conc   :",
    .static_draught = "[PH]  pressione statica  [Pa]  :",
    .friction_loss = "perdite distribuite[Pa]  :",
    .local_loss = "perdite concentrate[Pa]  :",
    .velocity_loss = "[PG]   perdite variazione velocità [Pa]:",
    .gas_density = "massa volumica fumi[kg/mc] :",
    .nusselt = "Numero di Nusselt          :",
    .alpha_inner = "Coefficiente liminare interno[w/m² K]:",
    .thermal_resistance = "resistenza termica parete    [m² C/w]:",
    .transmittance = "Trasmittanza parete        [w/(m² C)]:",
    .cooling_factor = "Fattore di raffreddamento            :",
    .outlet_temperature = "t fumi uscita          [C]:",
    .mean_temperature = "t media fumi camino [C]:",
    .conductivity = "conduttività fumi       :",
};

// Steps of a section's part, in the order both sections follow.

void write_identity(report_writer& w, const section_state& s, const section_lines& l, const archive_tables& archives)
{
    // Shape 0 writes the type name and the inner diameter (size_a); shape 1 writes the type name
    // and the hydraulic diameter. Any other shape writes neither, so no flue archive lookup is
    // made, and an unknown code cannot stop the report in this function.
    w.line(l.heading);
    w.value("»codice          :", 8, 0, s.code);
    if (s.shape == 0 || s.shape == 1)
        w.text("»tipo canna:", flue_row(archives, s.code, l.name).name);
    w.value("»Lunghezza         [m]:", 8, 1, s.length);
    w.value("»Altezza efficace  [m]:", 8, 1, s.effective_height);
    if (s.shape == 0)
        w.value("»Diametro  interno[mm]:", 8, 1, s.size_a);
    if (s.shape == 1)
        w.value(l.hydraulic_diameter, 8, 1, s.hydraulic_diameter);
}

void write_wall_and_discontinuities(report_writer& w, report_document& report, const project_variables& p,
                                    const section_state& s, const section_lines& l, const archive_tables& archives)
{
    w.value("»rugosità assoluta[µm]:", 8, 1, s.roughness);
    w.value("Temperatura di calcolo proprietà dei fumi[C]:", 8, 1, s.calc_temperature);
    // l.row selects which section's discontinuity choices are listed, between the calculation
    // temperature and the zeta sum.
    add_discontinuity_lines(report, p, archives, l.row);
    w.value(l.zeta_sum, 8, 1, s.zeta_sum);
}

void write_draught_and_friction(report_writer& w, const section_state& s, const section_lines& l)
{
    w.value(l.static_draught, 8, 1, s.static_draught);
    w.value(l.friction_loss, 8, 1, s.friction_loss);
}

void write_local_and_velocity_losses(report_writer& w, const section_state& s, const section_lines& l)
{
    w.value(l.local_loss, 8, 1, s.local_loss);
    w.value(l.velocity_loss, 8, 1, s.velocity_loss);
}

void write_heat_transfer(report_writer& w, const section_state& s, const section_lines& l)
{
    // Viscosity is held in m2/s; multiplied by 10^6 it is shown in centistokes (mm2/s), as the
    // label says.
    w.value("viscosita cinematica  [cst]:", 8, 1, s.viscosity * 1000000);
    w.value("coefficiente attrito       :", 8, 4, s.friction_coefficient);
    w.value(l.gas_density, 8, 3, s.gas_density);
    w.value(l.nusselt, 8, 1, s.nusselt);
    w.value(l.alpha_inner, 8, 1, s.alpha_inner);
    w.value("Coefficiente liminare esterno[w/m² K]:", 8, 1, s.alpha_outer);
    w.value(l.thermal_resistance, 8, 3, s.thermal_resistance);
    w.value(l.transmittance, 8, 3, s.transmittance);
    // Five decimals show a factor such as 0.00042, which one decimal would print as 0.0.
    w.value(l.cooling_factor, 9, 5, s.cooling_factor);
    w.value(l.outlet_temperature, 8, 1, s.outlet_temperature);
}

void write_mean_and_conductivity(report_writer& w, const section_state& s, const section_lines& l)
{
    w.value(l.mean_temperature, 8, 1, s.mean_temperature);
    w.value(l.conductivity, 8, 4, s.conductivity);
}

void write_pipe_section(report_writer& w, report_document& report, const project_variables& p,
                        const archive_tables& archives)
{
    // The pipe part writes velocity, area, then perimeter, and puts its total loss before the
    // heat-transfer lines.
    const section_state& s = p.pipe;
    write_identity(w, s, PIPE_LINES, archives);
    w.value("Velocità         [m/s]:", 10, 1, s.velocity);
    w.value("Sezione          [mm²]:", 10, 0, s.area);
    w.value("»Perimetro interno[mm]:", 8, 1, s.perimeter);
    write_wall_and_discontinuities(w, report, p, s, PIPE_LINES, archives);
    write_draught_and_friction(w, s, PIPE_LINES);
    write_local_and_velocity_losses(w, s, PIPE_LINES);
    w.value("[PRV] perdite totali     [Pa]:", 8, 1, s.total_loss);
    write_heat_transfer(w, s, PIPE_LINES);
    write_mean_and_conductivity(w, s, PIPE_LINES);
}

void write_chimney_section(report_writer& w, report_document& report, const project_variables& p,
                           const archive_tables& archives)
{
    // Unlike the pipe part, the chimney writes perimeter before area and its velocity after the
    // discontinuities. It also adds the cap loss, the wall and dew-point temperatures and a
    // condensation verdict.
    const section_state& s = p.chimney;
    write_identity(w, s, CHIMNEY_LINES, archives);
    w.value("»Perimetro interno[mm]:", 8, 1, s.perimeter);
    w.value("Sezione          [mm²]:", 10, 0, s.area);
    write_wall_and_discontinuities(w, report, p, s, CHIMNEY_LINES, archives);
    w.value("velocità fumi   [m/s]:", 8, 1, s.velocity);
    write_draught_and_friction(w, s, CHIMNEY_LINES);
    // A second listing of the chimney's discontinuities, placed between the friction and the local
    // losses; the first came from write_wall_and_discontinuities.
    add_discontinuity_lines(report, p, archives, CHIMNEY_ROW);
    write_local_and_velocity_losses(w, s, CHIMNEY_LINES);
    w.value("perdite comignolo           [Pa]:", 8, 1, p.cap_pressure_loss);
    w.value("[PR]   perdite totali              [Pa]:", 8, 1, s.total_loss);
    write_heat_transfer(w, s, CHIMNEY_LINES);
    w.value("t parete interna       [C]:", 8, 1, p.chimney_wall_temperature);
    w.value("temperatura di rugiada [C]:", 8, 1, p.dew_point_temperature);
    // Equal temperatures take the else branch, so a wall exactly at the dew point is reported with
    // the condensation line.
    if (p.chimney_wall_temperature > p.dew_point_temperature)
        w.line("temperatura parete interna maggiore temperatura di rugiada");
    else
        w.line("temperatura parete interna minore temperatura di rugiada(condensazione?)");
    write_mean_and_conductivity(w, s, CHIMNEY_LINES);
}

void write_verification(report_writer& w, const project_variables& p)
{
    // Restates the static draughts and total losses of both sections next to the supply pressures,
    // all computed before; nothing new about the sections is derived here.
    w.value("PHV pressione statica canale di fumo  :", 8, 1, p.pipe.static_draught);
    w.value("PW  pressione alimentazione generatore:", 8, 1, p.generator_pressure);
    w.value("PL  pressione alimentazione aria      :", 8, 1, p.combustion_air_pressure);
    w.value("PRV perdite attrito canale di fumo    :", 8, 1, p.pipe.total_loss);
    w.value("PH  pressione statica camino          :", 8, 1, p.chimney.static_draught);
    w.value("PR  perdite attrito camino            :", 8, 1, p.chimney.total_loss);
    w.value("$Pz  :", 8, 1, p.pz);
    w.value("$Pze :", 8, 1, p.pze);
    // Equality counts as negative: Pze must strictly exceed Pz.
    if (p.pze > p.pz)
        w.line("Pze>Pz verifica positiva");
    else
        w.line("Pze<Pz  verifica negativa");
    w.value("differenza temperatura dei fumi assunta-effettiva canale di fumo:", 8, 1, p.pipe.delta_t);
    w.value("differenza temperatura dei fumi assunta-effettiva camino        :", 8, 1, p.chimney.delta_t);
}

} // namespace

void add_discontinuity_lines(report_document& report, const project_variables& project,
                             const archive_tables& archives, int section)
{
    // Slots run from 1 up to DISCONTINUITY_SLOTS inclusive; index 0 is never read.
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        const int entry = project.discontinuity_choice[section][slot];
        // An entry of 0 marks an empty slot and writes no line.
        if (entry == 0)
            continue;
        if (!archives.discontinuity_archive.contains(entry))
            stop_report("la discontinuità n. " + std::to_string(entry) + " non esiste: i codici vanno da 1 a " +
                        std::to_string(DISCONTINUITY_ARCHIVE_SIZE) + ".");
        const discontinuity_record& row = archives.discontinuity_archive[entry];
        // The count scales the archive coefficient. For example, a count of 2 for an entry with
        // coefficient 0.35 gives K 0.70, written as 5:2.
        const word count = project.discontinuity_count[section][slot];
        // The line so far, ending in " K=", is handed to value_text so that its width test counts
        // it.
        const ansi_string line = "---DISC=" + row.name + " " + std::to_string(count) + " K=";
        // The stop label is built in UTF-8 and converted, because value_text converts labels back
        // to UTF-8 when it names the quantity.
        append_line(report, line + value_text(line, 5, 2, count * row.coefficient,
                                              utf8_to_cp1252("K della discontinuità n. " + std::to_string(entry))));
    }
}

void write_general_section(report_document& report, const project_variables& p, std::string_view date_time)
{
    // The count is reset before anything is added, so the date line is counted first.
    report.report_line_count = 0;
    report_writer w(report);
    w.text("data:", date_time);
    w.line("$            CALCOLO");
    if (p.mass_flow_given == 0)
        w.value("»Potenza al focolare[kw]:", 8, 1, p.heat_input);
    // The fuel is checked before fuel_table is indexed with fuel - 1. Fuel 0, a fuel above
    // FUEL_COUNT, or a fuel_index of FUEL_COUNT or more stops the report, and the heat input line
    // may already be written by then.
    if (p.fuel < 1 || p.fuel > FUEL_COUNT || p.fuel_index >= FUEL_COUNT)
        stop_report("il combustibile n. " + std::to_string(p.fuel) + " non esiste: i numeri vanno da 1 a " +
                    std::to_string(FUEL_COUNT) + ".");
    w.text("»Combustibile           :", utf8_to_cp1252(fuel_table[p.fuel - 1].name));
    w.value("»Eccesso aria             % :", 8, 1, p.excess_air);
    w.value("»CO2                      % :", 8, 1, p.co2);
    w.value("»Altezza s.l.m.          [m]:", 8, 0, p.altitude);
    w.value("»temperatura fumi assunta[C]:", 8, 1, p.assumed_gas_temperature);
    w.value("»temperatura esterna     [C]:", 8, 1, p.outdoor_temperature);
    w.value("Calore specifico fumi    Kj/(kg C)  :", 8, 0, p.gas_specific_heat);
    // The label starts with » only when mass_flow_given is 1; any other value gives the plain
    // label.
    w.value(p.mass_flow_given == 1 ? "»portata fumi               [kg/h]   :" : "portata fumi               [kg/h]   :",
            10, 1, p.mass_flow_kgh);
    w.value("portata fumi               [kg/s]   :", 10, 5, p.mass_flow_kgs);
    w.value("pressione aria esterna [Pa]         :", 8, 0, p.air_pressure);
    w.value("massa volumica aria esterna [kg/mc] :", 8, 3, p.outdoor_air_density);
    w.value("Velocità minima  consentita    [m/s]:", 8, 1, p.min_velocity);
    // flue_gas_constant receives fuel_index, which the check above has bounded.
    w.value("Costante elasticità   fumi [j/(kg K):", 8, 0, flue_gas_constant(p.fuel_index));
    // The area is held in m2; multiplied by 10^6 it gives mm2, so 0.0314 m2 shows as 31400.
    w.value("Sezione uscita generatore       [mm²]:", 8, 0, p.generator_outlet_area * 1000000);
    w.value("velocità fumi uscita generatore [m/s]:", 8, 1, p.generator_outlet_velocity);
    // The limit comes from the flue pipe's roughness, while the slenderness below uses the
    // chimney's height and size_a.
    w.value("Snellezza limite  :", 8, 1, limit_slenderness(p.pipe.roughness));
    // Height in m times 1000 over size_a in mm gives a ratio, so 10 m over 200 mm is 50. A size_a
    // of 0 gives infinity, which value_text stops.
    w.value("Snellezza         :", 8, 1, p.chimney.effective_height * 1000 / p.chimney.size_a);
    w.value("Fattore di sicurezza SE:", 5, 1, p.safety_factor_se);
    w.value("Fattore di sicurezza SH:", 5, 1, p.safety_factor_sh);
}

void write_section_report(report_document& report, const project_variables& project, const archive_tables& archives)
{
    report_writer w(report);
    // The pipe, chimney and verification parts are written in that order; a stop in any part keeps
    // what the earlier parts wrote.
    write_pipe_section(w, report, project, archives);
    write_chimney_section(w, report, project, archives);
    write_verification(w, project);
}

void calculate_report(report_document& report, project_variables& project, const archive_tables& archives)
{
    // The text is emptied before calculate runs, so a calculation_error from the calculation
    // leaves an empty report rather than the previous one's lines.
    empty_text(report);
    report.report_line_count = 0;
    // calculate fills the derived project fields that every write below reads, so it must come
    // first.
    calculate(project, archives);
    write_general_section(report, project, current_report_date_time());
    write_section_report(report, project, archives);
}
