/*
 * Checks every line the calculation report writes. hand_project sets each reported value by hand,
 * and hand_archives supplies the archive rows those values refer to. full_report runs
 * write_general_section with a fixed time stamp and then write_section_report. shown_lines
 * converts the stored lines to UTF-8 so they compare with readable literals, and each test starts
 * from a fresh hand_project with one change. The tests cover the full expected text and styles,
 * lines that depend on a condition, lookups that fail part way, the line count reset and the date
 * format.
 */
#include "archives/archive_tables.h"
#include "calc/project.h"
#include "calc/report.h"
#include "method_base/calculation_error.h"

#include "error_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A project whose every reported value is set by hand, so each line below
// can be checked against its label and format.
project_variables hand_project()
{
    project_variables p;
    p.fuel = 2;
    // fuel is printed as its name in the general section; fuel 6 has no entry and stops the
    // report, as the last stop test shows.
    p.fuel_index = 1;
    p.heat_input = 1200;
    p.excess_air = 20;
    // 12.7412 is shown in 8 characters with one decimal as '12.7'. Most values below are rounded
    // the same way, with a width and number of decimals fixed for each line.
    p.co2 = 12.7412;
    p.altitude = 200;
    p.assumed_gas_temperature = 210;
    p.outdoor_temperature = 15;
    // Shown with no decimals, so 1123.6 becomes '1124'.
    p.gas_specific_heat = 1123.6;
    p.mass_flow_kgh = 1912.34;
    // Shown with five decimals, so 0.531206 becomes '0.53121'.
    p.mass_flow_kgs = 0.531206;
    p.air_pressure = 98954.7;
    p.outdoor_air_density = 1.19612;
    p.min_velocity = 1.512;
    // Given in square metres and shown in mm², so 0.196 becomes 196000.
    p.generator_outlet_area = 0.196;
    p.generator_outlet_velocity = 3.61;
    p.safety_factor_se = 1;
    p.safety_factor_sh = 1.5;
    p.generator_pressure = 10;
    p.combustion_air_pressure = 10;

    p.pipe.shape = 0;
    p.pipe.code = 4;
    p.pipe.length = 3.4;
    p.pipe.effective_height = 1;
    // Shape 0 prints size_a as the internal diameter and shape 1 prints hydraulic_diameter. Both
    // are 500 for this pipe, so only the shape case in conditional_lines tells them apart.
    p.pipe.size_a = 500;
    p.pipe.hydraulic_diameter = 500;
    p.pipe.velocity = 3.456;
    p.pipe.area = 196250;
    p.pipe.perimeter = 1570;
    p.pipe.roughness = 2000;
    p.pipe.calc_temperature = 205.3;
    // 1.9 equals the sum of the pipe's discontinuity K values, 0.70 + 1.20, and the chimney's 1.5
    // matches its single 1.50.
    p.pipe.zeta_sum = 1.9;
    p.pipe.static_draught = 4.321;
    p.pipe.friction_loss = 0.543;
    p.pipe.local_loss = 6.78;
    // A negative loss is printed with its sign, as '-1.2'.
    p.pipe.velocity_loss = -1.234;
    p.pipe.total_loss = 6.09;
    // Viscosity in m²/s is printed in cSt, times 10^6, so 3.1e-5 becomes '31.0'.
    p.pipe.viscosity = 3.1e-5;
    p.pipe.friction_coefficient = 0.01876;
    p.pipe.gas_density = 0.7412;
    p.pipe.nusselt = 123.46;
    p.pipe.alpha_inner = 5.67;
    p.pipe.alpha_outer = 7.2;
    p.pipe.thermal_resistance = 0.12;
    p.pipe.transmittance = 3.4567;
    p.pipe.cooling_factor = 0.0234567;
    p.pipe.outlet_temperature = 199.94;
    p.pipe.mean_temperature = 204.96;
    p.pipe.conductivity = 0.03789;

    p.chimney.shape = 1;
    // Codes 4 and 103 are the flue rows hand_archives fills. Code 201 for the chimney or code 0
    // for the pipe stops the report.
    p.chimney.code = 103;
    p.chimney.length = 16;
    p.chimney.effective_height = 16;
    p.chimney.size_a = 450;
    p.chimney.hydraulic_diameter = 342.86;
    p.chimney.perimeter = 1700;
    p.chimney.area = 180000;
    p.chimney.roughness = 1000;
    p.chimney.calc_temperature = 180.26;
    p.chimney.zeta_sum = 1.5;
    p.chimney.velocity = 4.04;
    p.chimney.static_draught = 57.89;
    p.chimney.friction_loss = 3.21;
    p.chimney.local_loss = 9.87;
    p.chimney.velocity_loss = 2.34;
    // Printed in the chimney section as the 'perdite comignolo' line, with 3.99 shown as '4.0'.
    p.cap_pressure_loss = 3.99;
    p.chimney.total_loss = 19.41;
    p.chimney.viscosity = 2.5e-5;
    p.chimney.friction_coefficient = 0.02112;
    p.chimney.gas_density = 0.7788;
    p.chimney.nusselt = 98.76;
    p.chimney.alpha_inner = 6.54;
    p.chimney.alpha_outer = 21.3;
    p.chimney.thermal_resistance = 0.45;
    p.chimney.transmittance = 1.2346;
    p.chimney.cooling_factor = 0.1357;
    p.chimney.outlet_temperature = 150.04;
    // A wall temperature of 145.5 is above the dew point of 47.3, so the 'maggiore' line is
    // written. An equal or lower wall temperature gives the condensation warning instead.
    p.chimney_wall_temperature = 145.5;
    p.dew_point_temperature = 47.3;
    p.chimney.mean_temperature = 165.67;
    p.chimney.conductivity = 0.03456;

    p.pz = 21.77;
    // pze 38.48 is above pz 21.77, so the positive check line is written; an equal or lower pze
    // gives the negative one.
    p.pze = 38.48;
    p.pipe.delta_t = -0.36;
    p.chimney.delta_t = 0.42;

    // Empty slots between chosen ones: the lines do not stop at the first gap.
    p.discontinuity_choice[1][3] = 2;
    // Each discontinuity line shows the archive name, the count and K as count times the archive
    // value. Slot 3 chooses row 2 at 0.35 twice, giving 'K= 0.70'. Slot 7 gives 1 × 1.2 = 1.20,
    // and row 2 slot 10 gives 3 × 0.5 = 1.50.
    p.discontinuity_count[1][3] = 2;
    p.discontinuity_choice[1][7] = 5;
    p.discontinuity_count[1][7] = 1;
    p.discontinuity_choice[2][10] = 7;
    p.discontinuity_count[2][10] = 3;
    return p;
}

std::unique_ptr<archive_tables> hand_archives()
{
    auto a = std::make_unique<archive_tables>();
    // flue_archive is indexed by section code and discontinuity_archive by choice number; a
    // discontinuity entry holds a name and the K for one piece. The names hold single-byte code
    // page characters, which shown_lines converts.
    a->flue_archive[4].name = "Gr\xE8s ceramico";
    a->flue_archive[103].name = "Refrattario 450x400";
    a->discontinuity_archive[2] = {"Curva a 90\xB0", 0.35};
    a->discontinuity_archive[5] = {"Raccordo a T", 1.2};
    a->discontinuity_archive[7] = {"Ingresso", 0.5};
    return a;
}

// Expected report in UTF-8, one string per line in order: 22 general lines, then the pipe section,
// the chimney section and the summary. The row 2 discontinuity line appears twice in the chimney
// section, once before the pressure figures and once before the local losses.
const std::vector<std::string> HAND_REPORT = {
    "data:05/03/2024 09:07:02",
    "            CALCOLO",
    "»Potenza al focolare[kw]:  1200.0",
    "»Combustibile           :gasolio",
    "»Eccesso aria             % :    20.0",
    "»CO2                      % :    12.7",
    "»Altezza s.l.m.          [m]:     200",
    "»temperatura fumi assunta[C]:   210.0",
    "»temperatura esterna     [C]:    15.0",
    "Calore specifico fumi    Kj/(kg C)  :    1124",
    "portata fumi               [kg/h]   :    1912.3",
    "portata fumi               [kg/s]   :   0.53121",
    "pressione aria esterna [Pa]         :   98955",
    "massa volumica aria esterna [kg/mc] :   1.196",
    "Velocità minima  consentita    [m/s]:     1.5",
    "Costante elasticità   fumi [j/(kg K):     290",
    "Sezione uscita generatore       [mm²]:  196000",
    "velocità fumi uscita generatore [m/s]:     3.6",
    "Snellezza limite  :   187.5",
    "Snellezza         :    35.6",
    "Fattore di sicurezza SE:  1.0",
    "Fattore di sicurezza SH:  1.5",
    "         CANALE DI FUMO",
    "»codice          :       4",
    "»tipo canna:Grès ceramico",
    "»Lunghezza         [m]:     3.4",
    "»Altezza efficace  [m]:     1.0",
    "»Diametro  interno[mm]:   500.0",
    "Velocità         [m/s]:       3.5",
    "Sezione          [mm²]:    196250",
    "»Perimetro interno[mm]:  1570.0",
    "»rugosità assoluta[µm]:  2000.0",
    "Temperatura di calcolo proprietà dei fumi[C]:   205.3",
    "---DISC=Curva a 90° 2 K= 0.70",
    "---DISC=Raccordo a T 1 K= 1.20",
    "»Coeffic perd conc    :     1.9",
    "[PHV]  pressione statica  [Pa]:     4.3",
    "perdite distribuite[Pa]:     0.5",
    "perdite concentrate[Pa]:     6.8",
    "[PGV] perdite variazione velocità[Pa]:    -1.2",
    "[PRV] perdite totali     [Pa]:     6.1",
    "viscosita cinematica  [cst]:    31.0",
    "coefficiente attrito       :  0.0188",
    "massa volumica fumi [kg/mc]:   0.741",
    "Numero di Nusselt        []:   123.5",
    "Coefficiente liminare interno w/m² K]:     5.7",
    "Coefficiente liminare esterno[w/m² K]:     7.2",
    "resistenza termica parete [m²C/w]:   0.120",
    "Trasmittanza parete       [w/m²C]:   3.457",
    "Fattore di raffreddamento    :  0.02346",
    "t fumi uscita canale      [C]:   199.9",
    "t media fumi nel canale   [C]:   205.0",
    "lamda fumi       :  0.0379",
    "      CAMINO",
    "»codice          :     103",
    "»tipo canna:Refrattario 450x400",
    "»Lunghezza         [m]:    16.0",
    "»Altezza efficace  [m]:    16.0",
    "»Diametro idraulico[mm]:   342.9",
    "»Perimetro interno[mm]:  1700.0",
    "Sezione          [mm²]:    180000",
    "»rugosità assoluta[µm]:  1000.0",
    "Temperatura di calcolo proprietà dei fumi[C]:   180.3",
    "---DISC=Ingresso 3 K= 1.50",
    "»Coeffic perd conc   :     1.5",
    "velocità fumi   [m/s]:     4.0",
    "[PH]  pressione statica  [Pa]  :    57.9",
    "perdite distribuite[Pa]  :     3.2",
    "---DISC=Ingresso 3 K= 1.50",
    "perdite concentrate[Pa]  :     9.9",
    "[PG]   perdite variazione velocità [Pa]:     2.3",
    "perdite comignolo           [Pa]:     4.0",
    "[PR]   perdite totali              [Pa]:    19.4",
    "viscosita cinematica  [cst]:    25.0",
    "coefficiente attrito       :  0.0211",
    "massa volumica fumi[kg/mc] :   0.779",
    "Numero di Nusselt          :    98.8",
    "Coefficiente liminare interno[w/m² K]:     6.5",
    "Coefficiente liminare esterno[w/m² K]:    21.3",
    "resistenza termica parete    [m² C/w]:   0.450",
    "Trasmittanza parete        [w/(m² C)]:   1.235",
    "Fattore di raffreddamento            :  0.13570",
    "t fumi uscita          [C]:   150.0",
    "t parete interna       [C]:   145.5",
    "temperatura di rugiada [C]:    47.3",
    "temperatura parete interna maggiore temperatura di rugiada",
    "t media fumi camino [C]:   165.7",
    "conduttività fumi       :  0.0346",
    "PHV pressione statica canale di fumo  :     4.3",
    "PW  pressione alimentazione generatore:    10.0",
    "PL  pressione alimentazione aria      :    10.0",
    "PRV perdite attrito canale di fumo    :     6.1",
    "PH  pressione statica camino          :    57.9",
    "PR  perdite attrito camino            :    19.4",
    "Pz  :    21.8",
    "Pze :    38.5",
    "Pze>Pz verifica positiva",
    "differenza temperatura dei fumi assunta-effettiva canale di fumo:    -0.4",
    "differenza temperatura dei fumi assunta-effettiva camino        :     0.4",
};

std::vector<std::string> shown_lines(const report_document& report)
{
    // Converts each stored line from the single-byte code page so it compares with UTF-8 literals;
    // the styles are not kept.
    std::vector<std::string> lines;
    for (const report_line& line : report.lines)
        lines.push_back(cp1252_to_utf8(line.text));
    return lines;
}

report_document full_report(const project_variables& p, const archive_tables& a)
{
    report_document report;
    // A fixed time stamp keeps the date line the same on every run.
    write_general_section(report, p, "05/03/2024 09:07:02");
    write_section_report(report, p, a);
    return report;
}

bool has_line(const report_document& report, std::string_view utf8)
{
    for (const std::string& line : shown_lines(report))
        if (line == utf8)
            return true;
    return false;
}

bool has_line_starting(const report_document& report, std::string_view utf8)
{
    // Prefix match, used for lines that must be absent whatever value follows the label.
    for (const std::string& line : shown_lines(report))
        if (line.starts_with(utf8))
            return true;
    return false;
}

} // namespace

TEST(calculation_report, every_line_of_a_hand_checked_project)
{
    const auto archives = hand_archives();
    const report_document report = full_report(hand_project(), *archives);
    const std::vector<std::string> lines = shown_lines(report);
    // ASSERT stops the test on a size mismatch, so the loop below never indexes past either
    // vector.
    ASSERT_EQ(lines.size(), HAND_REPORT.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], HAND_REPORT[i]) << "line " << i + 1;
    EXPECT_EQ(report.report_line_count, static_cast<int>(HAND_REPORT.size()) - 4) << "discontinuity lines are not counted";

    // Index 1 (CALCOLO) and the Pz and Pze lines use TITLE_STYLE. The two section headings use
    // this 12-point red bold italic style, and every other line uses NORMAL_STYLE, including the
    // discontinuity lines.
    const text_style heading{12, RED, true, true};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool title = i == 1 || lines[i].starts_with("Pz  :") || lines[i].starts_with("Pze :");
        const bool is_heading = lines[i] == "         CANALE DI FUMO" || lines[i] == "      CAMINO";
        EXPECT_EQ(report.lines[i].style, title ? TITLE_STYLE : is_heading ? heading : NORMAL_STYLE) << lines[i];
    }
}

TEST(calculation_report, conditional_lines)
{
    struct condition_case {
        const char* name;
        std::function<void(project_variables&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent; // line beginnings
    };
    // present lines must match a whole line, and absent entries are prefixes that must start no
    // line. With mass_flow_given, the flow is listed as a marked input in place of the heat input.
    // A value wider than its field widens the line rather than being cut: 123456789.96 rounds to
    // one decimal as '123456790.0' with no leading blank.
    const std::vector<condition_case> cases = {
        {"mass flow given",
         [](project_variables& p) { p.mass_flow_given = 1; },
         {"»portata fumi               [kg/h]   :    1912.3"},
         {"»Potenza al focolare", "portata fumi               [kg/h]"}},
        {"pze equal to pz", [](project_variables& p) { p.pze = p.pz; }, {"Pze<Pz  verifica negativa"}, {"Pze>Pz"}},
        {"pze below pz", [](project_variables& p) { p.pze = -3; }, {"Pze<Pz  verifica negativa"}, {"Pze>Pz"}},
        {"wall at the dew point",
         [](project_variables& p) { p.chimney_wall_temperature = p.dew_point_temperature; },
         {"temperatura parete interna minore temperatura di rugiada(condensazione?)"},
         {"temperatura parete interna maggiore"}},
        {"wall below the dew point",
         [](project_variables& p) { p.chimney_wall_temperature = 40; },
         {"temperatura parete interna minore temperatura di rugiada(condensazione?)"},
         {"temperatura parete interna maggiore"}},
        {"rectangular pipe, circular chimney",
         [](project_variables& p) {
             // The pipe now prints its hydraulic_diameter and the chimney prints its size_a, 450,
             // as an internal diameter.
             p.pipe.shape = 1;
             p.chimney.shape = 0;
         },
         {"»Diametro  idraulico[mm]:   500.0", "»Diametro  interno[mm]:   450.0"},
         {"»Diametro idraulico"}},
        {"shapes other than 0 and 1 show no type and no diameter",
         [](project_variables& p) {
             p.pipe.shape = 2;
             p.chimney.shape = 7;
             // Code 0 stops the report for a pipe of shape 0 or 1. With shape 2, no type line is
             // looked up, so the report runs on with only the code line.
             p.pipe.code = 0;
         },
         {"»codice          :       0"},
         {"»tipo canna:", "»Diametro"}},
        {"no discontinuities", [](project_variables& p) { clear_discontinuities(p); }, {}, {"---DISC="}},
        {"mass flow wider than its field",
         [](project_variables& p) { p.mass_flow_kgh = 123456789.96; },
         {"portata fumi               [kg/h]   :123456790.0"},
         {}},
    };
    const auto archives = hand_archives();
    for (const condition_case& c : cases) {
        project_variables p = hand_project();
        c.change(p);
        const report_document report = full_report(p, *archives);
        for (const std::string& line : c.present)
            EXPECT_TRUE(has_line(report, line)) << c.name << ": " << line;
        for (const std::string& start : c.absent)
            EXPECT_FALSE(has_line_starting(report, start)) << c.name << ": " << start;
        // The closing delta-t line is checked in every case to show that the report ran to its
        // end.
        EXPECT_TRUE(has_line_starting(report, "differenza temperatura dei fumi assunta-effettiva camino")) << c.name;
    }
}

TEST(calculation_report, rows_outside_the_archives_stop_the_report_and_keep_the_lines_before)
{
    struct stop_case {
        std::function<void(project_variables&)> change;
        const char* message_part;
        const char* last_line; // the last line written before the stop
    };
    // Each case breaks one lookup after the general section. The lines written before the failure
    // stay, so the last line shows how far the report got. Choice 101 fails at slot 7 after slot
    // 3's line, and both code failures come right after their code line.
    const std::vector<stop_case> cases = {
        {[](project_variables& p) { p.discontinuity_choice[1][7] = 101; }, "discontinuità n. 101",
         "---DISC=Curva a 90° 2 K= 0.70"},
        {[](project_variables& p) { p.chimney.code = 201; }, "sezione n. 201 del camino", "»codice          :     201"},
        {[](project_variables& p) { p.pipe.code = 0; }, "sezione n. 0 del canale da fumo", "»codice          :       0"},
    };
    const auto archives = hand_archives();
    for (const stop_case& c : cases) {
        project_variables p = hand_project();
        c.change(p);
        report_document report;
        write_general_section(report, p, "05/03/2024 09:07:02");
        // error_text runs the call and gives back the calculation_error message, which must name
        // the row that is not in the archive.
        const std::string error = error_text<calculation_error>([&] { write_section_report(report, p, *archives); });
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
        ASSERT_FALSE(report.lines.empty());
        EXPECT_EQ(cp1252_to_utf8(report.lines.back().text), c.last_line) << c.message_part;
    }
    project_variables p = hand_project();
    // An unknown fuel already stops write_general_section.
    p.fuel = 6;
    report_document report;
    EXPECT_NE(error_text<calculation_error>([&] { write_general_section(report, p, ""); }).find("combustibile n. 6"), std::string::npos);
}

TEST(calculation_report, general_section_restarts_the_line_count)
{
    report_document report;
    // The previous count of 499 is discarded: the general section starts counting again and ends
    // at 22, the same as its number of lines.
    report.report_line_count = 499;
    write_general_section(report, hand_project(), "05/03/2024 09:07:02");
    EXPECT_EQ(report.report_line_count, 22);
    EXPECT_EQ(report.lines.size(), 22u);
}

TEST(calculation_report, date_line_is_short_date_and_long_time)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 2 is printed '03'. Day, month,
    // hour, minute and second are zero-padded to two digits.
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 2;
    EXPECT_EQ(report_date_time(t), "05/03/2024 09:07:02");
}
