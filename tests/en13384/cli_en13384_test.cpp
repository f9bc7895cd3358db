// sovelo-cli en13384 as a script meets it: text, JSON, RTF and PDF of the
// shipped examples, sizing over the default archive, and the exit codes.
#include "archives/archive_files.h"
#include "en13384/project_file.h"
#include "en13384/suggestion.h"
#include "command_output.h"
#include "en13384/project_file.h"
#include "pdf_pages.h"
#include "plant_fixture.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "signed_report_pages.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Runs the sovelo-cli en13384 command as a child process in a fresh temporary folder and checks
// what it writes: the verification report as text, JSON, RTF and PDF, the profile charts, the
// sizing over the flue archive, the suggestions, and the exit codes. Every test runs the command
// through cli, which pastes its arguments into a shell command line, so file paths are passed
// through shell_quoted. Expected values are cross-checked against the library called in process
// (read_project, verify, outcome_of, applied), or against a second run of the command on a project
// rebuilt from the first run's output. Exit code 0 means the plant passes, 1 a failed check or a
// calculation that stops, and 2 a file or command line that is refused. Tests that size or suggest
// first copy the default archive into the folder with with_default_archive.
const std::string GAS = std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json";
// The positive-pressure example. Its results carry the P_ZO keys instead of P_Z, and its fuel is
// marked as published.
const std::string PELLETS = std::string(SOVELO_EXAMPLES_DIR) + "/pellet_stove_outdoor.json";

// The arguments are appended raw after the subcommand and split by the shell. An empty string
// therefore runs the command with no project file at all, and any path with spaces must already be
// quoted.
command_result cli(const temp_folder& folder, const std::string& args)
{
    return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " en13384 " + args);
}

// An absent file or text that is not JSON makes json::parse throw, which fails the calling test at
// that point instead of returning an empty object.
json read_json(const std::string& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

// The default flue archive in the folder, as the command finds it first there.
void with_default_archive(const temp_folder& folder)
{
    // copy_file with its default options throws if the target already exists. Call this once per
    // folder, and before anything else writes a file of that name.
    std::filesystem::copy_file(std::filesystem::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE,
                               folder / FLUE_ARCHIVE_FILE);
}

// The lines of a sizing table that hold candidates: those that start with a
// row number right-aligned in 4 characters.
std::vector<std::string> table_rows(const std::string& out)
{
    std::vector<std::string> rows;
    // A row such as "  12 ..." qualifies: position 4 is a blank, the first non-blank comes before
    // position 4, and position 3 is the last digit of the row number. Headings and prose fail at
    // least one of these tests, and lines of five characters or fewer are skipped before any
    // indexing.
    for (const std::string& line : split_lines(out))
        if (line.size() > 5 && line[4] == ' ' && line.find_first_not_of(' ') < 4 &&
            std::isdigit(static_cast<unsigned char>(line[3])))
            rows.push_back(line);
    return rows;
}

} // namespace

TEST(en13384_cli, the_gas_example_passes_and_its_json_matches_its_text)
{
    temp_folder folder;
    // Plain text is the default output. The exit code is asserted first, so a refused run stops
    // the test before its lines are indexed.
    const command_result text = cli(folder, shell_quoted(GAS));
    ASSERT_EQ(text.exit_code, 0) << text.err;
    const std::vector<std::string> lines = split_lines(text.out);
    // More than 40 lines guards the reads of lines[0] and lines.back() and rejects a truncated
    // report.
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "VERIFICA DEL CAMINO SECONDO UNI EN 13384-1");
    // The fuel description must start a line of its own, hence the leading newline in the search.
    EXPECT_NE(text.out.find("\ngas naturale H, rete tipica, coefficienti ricavati"), std::string::npos);
    EXPECT_NE(text.out.find("P_Z tiraggio disponibile"), std::string::npos);
    // The verdict must stand as a whole line, and the report must end with the signature line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ESITO: il camino è verificato a entrambi i carichi."), lines.end());
    EXPECT_EQ(lines.back(), "Timbro e firma:");

    // The same project is run again with --json, so both outputs come from identical input and can
    // be compared line for line.
    const command_result out = cli(folder, "--json " + shell_quoted(GAS));
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const json j = json::parse(out.out);
    // The JSON's report array must equal the text output split into lines, in the same order, with
    // nothing added or dropped.
    EXPECT_EQ(j["report"].get<std::vector<std::string>>(), lines);
    EXPECT_EQ(j["fuel"]["source"], "derived");
    EXPECT_EQ(j["project"]["site"]["coastal"], false);
    // The echoed project carries the lowest load's flue gas mass flow.
    EXPECT_TRUE(j["project"]["lowest"].contains("flue_gas_mass_flow_g_s"));
    // The unmodified gas example gives exactly two warnings. A change to the example file, or to
    // when warnings are raised, shows up here.
    EXPECT_EQ(j["warnings"].size(), 2u);
    // Both load cases must carry the full set of negative-pressure keys, and neither may carry the
    // positive-pressure P_Z O key.
    for (const char* load : {"nominal", "lowest"}) {
        const json& r = j["results"][load];
        for (const char* key : {"pressure_ok", "max_pressure_ok", "temperature_ok", "p_z_pa", "p_ze_pa", "p_zmax_pa",
                                "p_zemax_pa", "p_h_pa", "p_r_pa", "p_l_pa", "p_fv_pa", "p_b_pa", "p_w_pa", "t_ob_c",
                                "t_iob_c", "t_ig_c", "t_sp_c", "mass_flow_g_s", "velocity_m_s"})
            EXPECT_TRUE(r.contains(key)) << load << " " << key;
        EXPECT_FALSE(r.contains("p_zo_pa"));
        const json& lo = r["states"]["minimum_draught"];
        const json& hi = r["states"]["maximum_draught"];
        // The summary values come from one of the two draught states: the draught terms from
        // minimum draught, and the inner outlet wall temperature from maximum draught.
        EXPECT_EQ(r["p_h_pa"], lo["p_h_pa"]);
        EXPECT_EQ(r["p_fv_pa"], lo["p_fv_pa"]);
        EXPECT_EQ(r["t_iob_c"], hi["t_iob_c"]);
        // P_Z is rebuilt from the minimum-draught state as P_H − P_R − P_L. P_Zmax below is P_H −
        // P_R at maximum draught, without P_L, so both formulas are pinned.
        EXPECT_DOUBLE_EQ(r["p_z_pa"].get<double>(), lo["p_h_pa"].get<double>() - lo["p_r_pa"].get<double>() -
                                                         lo["p_l_pa"].get<double>());
        EXPECT_DOUBLE_EQ(r["p_zmax_pa"].get<double>(), hi["p_h_pa"].get<double>() - hi["p_r_pa"].get<double>());
        EXPECT_EQ(r["t_ig_c"], 0); // wet operation
        // The example's plant gives four segments in this state. Adding or dropping a segment in
        // the example file changes this count.
        EXPECT_EQ(lo["segments"].size(), 4u);
    }
}

TEST(en13384_cli, the_positive_pressure_example_reports_its_own_keys)
{
    temp_folder folder;
    // Only the JSON output is checked here, because the positive-pressure keys are looked up in
    // the structured results.
    const command_result out = cli(folder, "--json " + shell_quoted(PELLETS));
    ASSERT_EQ(out.exit_code, 0) << out.err;
    // Only the lowest load is inspected. r is a copy of that object, taken from a fresh parse.
    const json r = json::parse(out.out)["results"]["lowest"];
    for (const char* key : {"p_zo_pa", "p_zoe_pa", "p_zomin_pa", "p_zoemin_pa"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_FALSE(r.contains("p_z_pa"));
    // In positive pressure, the first segment listed for a state is the air supply, ahead of the
    // flue sections.
    EXPECT_EQ(r["states"]["minimum_draught"]["segments"][0]["section"], "air_supply");
    // The pellet fuel's coefficients come from a published table, while the gas example's are
    // derived.
    EXPECT_EQ(json::parse(out.out)["fuel"]["source"], "published");
}

TEST(en13384_cli, rtf_and_pdf_carry_the_report_and_the_rtf_says_where_the_charts_are)
{
    temp_folder folder;
    // Both files are written in one run. Their names are relative, so they land in the temporary
    // folder where the command runs.
    const command_result r = cli(folder, "--rtf out.rtf --pdf out.pdf " + shell_quoted(GAS));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // unrtf turns the RTF into HTML, so that headings and table cells can be located as plain
    // substrings. Its stderr is discarded.
    const std::string html =
        command_output("unrtf --html " + shell_quoted((folder / "out.rtf").string()) + " 2>/dev/null");
    // The note stands where the printed report has its charts: after the last state's figures, before the checks.
    const std::size_t last_state = html.find("CARICO MINIMO, TIRAGGIO MASSIMO");
    const std::size_t note = html.find("Nota: i grafici dei profili delle pressioni e delle temperature");
    const std::size_t checks = html.find("VERIFICHE");
    // On failure the whole HTML is printed, so the neighbourhood of the missing note can be read.
    ASSERT_NE(note, std::string::npos) << html;
    EXPECT_LT(last_state, note);
    EXPECT_LT(note, checks);
    // Segment names appear as their own table cells, showing that the RTF keeps the tables as
    // tables.
    EXPECT_NE(html.find("<td>camino, tratto 2</td>"), std::string::npos);
    // The note about the charts belongs only to the RTF, which has none. The text written on
    // stdout must not carry it.
    EXPECT_EQ(r.out.find("Nota: i grafici"), std::string::npos);
    // With -layout, pdftotext keeps table columns on their lines, and "-" sends the text to
    // stdout.
    const std::string pdf = command_output("pdftotext -layout " + shell_quoted((folder / "out.pdf").string()) + " -");
    EXPECT_NE(pdf.find("VERIFICA DEL CAMINO SECONDO UNI EN 13384-1"), std::string::npos);
    EXPECT_NE(pdf.find("ESITO: il camino è verificato a entrambi i carichi."), std::string::npos);
}

TEST(en13384_cli, the_pdf_of_each_example_and_of_a_long_plant_keeps_every_table_row_on_one_line_of_a_framed_page)
{
    temp_folder folder;
    // A twelve-segment plant from the fixture, saved as a project, gives a report long enough to
    // span many pages and page breaks.
    en13384::write_project(en13384_fixture::twelve_segment_plant(), folder / "lunga.json");
    for (const std::string& project : {GAS, PELLETS, (folder / "lunga.json").string()}) {
        const command_result r = cli(folder, "--pdf out.pdf " + shell_quoted(project));
        // Only exit 2, a refused file or command line, counts as an error here. Exit 1 is allowed,
        // because the PDF read next must exist either way.
        ASSERT_NE(r.exit_code, 2) << r.err;
        const en13384::plant p = en13384::read_project(project);
        // The same report is built in process, dated today like the command's, so its rows and
        // texts can be compared with what the PDF pages show.
        en13384::verification_report report{.calculation_date = en13384::today()};
        en13384::write_verification_report(report, p, en13384::verify(p));
        const std::vector<pdf_page> pages = pdf_pages((folder / "out.pdf").string());
        ASSERT_GT(pages.size(), 4u) << project;
        // Each helper returns the offending rows or texts. An empty vector means every table row
        // sits on one line and every text appears somewhere.
        EXPECT_EQ(rows_not_on_one_line(report, pages), std::vector<std::string>{}) << project;
        EXPECT_EQ(texts_not_shown(report, pages), std::vector<std::string>{}) << project;
        expect_framed_pages(report, pages);
    }
}

TEST(en13384_cli, exit_codes_tell_a_failed_check_from_a_bad_file_or_usage)
{
    temp_folder folder;
    // The case files are derived from the gas example one edit at a time, each written before the
    // next edit. Later files therefore inherit earlier edits, such as the 500 Pa draught.
    std::ifstream in(GAS);
    json project = json::parse(in);
    // This asks for a draught the chimney cannot give. The file is valid, and the verification
    // fails with exit 1.
    project["nominal"]["draught_pa"] = 500;
    folder.write("fails.json", project.dump());
    // The copy still has the 500 Pa draught, but the expected outcome is only the message about
    // the missing heat output.
    json partial = project;
    partial["nominal"].erase("heat_output_kw"); // as a partly entered project is saved
    folder.write("partial.json", partial.dump());
    project["chimney"][1]["zones"]["heated"] = 0.2; // shares partly entered: the file opens, the calculation stops
    folder.write("zones.json", project.dump());
    // Zone shares are fractions of the 1.5 m segment. Here 1.2 gives 1.8 m, beyond the segment, so
    // the file is refused with exit 2. The 0.2 above gave 0.3 m and a total of 1.8 m, a sum the
    // calculation rejects with exit 1.
    project["chimney"][1]["zones"]["heated"] = 1.2;
    folder.write("invalid.json", project.dump());
    // The share is set back to 0, so stops.json differs from fails.json only in its fuel.
    project["chimney"][1]["zones"]["heated"] = 0;
    project["fuel"] = {{"name", "prova"}, {"f_m1", 3.6}, {"f_m2", 0.056}, {"f_m3", 0.036}, {"f_w", 50},
                       {"f_r1", 0.004}, {"f_r2", -0.0035}, {"f_c0", -1000}, {"f_c1", 0}, {"f_c2", 0},
                       {"f_c3", 0.015}, {"dew_point_rise_k", 0}};
    folder.write("stops.json", project.dump()); // c_p below zero
    // The archive is copied after all project files exist, for the --size and --suggest cases
    // below.
    with_default_archive(folder);

    // Each case gives the arguments, the exit code, and a piece of text that stdout and stderr
    // must each contain. An empty piece is found at position 0 of any output, so it checks
    // nothing.
    struct exit_case {
        std::string args;
        int exit_code;
        std::string in_out, in_err;
    } cases[] = {
        {"fails.json", 1, "NON verificata", ""},
        {"--json fails.json", 1, "\"pressure_ok\": false", ""},
        {"invalid.json", 2, "",
         "invalid.json: Camino, tratto 2, riscaldato: deve essere tra 0 e 1,5 m (è 1,8) (chimney[1].zones.heated)\n"},
        {"zones.json", 1, "", "Camino, tratto 2, zone: le zone sommano a 1,8 m invece dei 1,5 m del tratto (chimney[1].zones)\n"},
        {"stops.json", 1, "", "connector[0]: alla temperatura media di"},
        {"partial.json", 1, "", "Apparecchio, carico nominale, potenza utile: manca il valore (nominal.heat_output_kw)\n"},
        {"missing.json", 2, "", "missing.json"},
        {"", 2, "", "manca il file di progetto"},
        {"--xml " + shell_quoted(GAS), 2, "", "opzione sconosciuta: --xml"},
        {"--rtf", 2, "", "manca il nome del file dopo --rtf"},
        {"a.json b.json", 2, "", "un solo file di progetto"},
        {"--help", 0, "Uso: sovelo-cli en13384", ""},
        {"--size stops.json", 1, "nessuna coppia supera ogni verifica", "connector[0]: alla temperatura media di"},
        {"--size partial.json", 1, "nessuna coppia supera ogni verifica", "nominal.heat_output_kw: manca la potenza utile"},
        {"--size --every-pair " + shell_quoted(GAS), 2, "", "--every-pair vale solo con --size --json"},
        {"--suggest --size " + shell_quoted(GAS), 2, "", "--suggest vale solo con --json"},
        {"--suggest stops.json", 1, "", "connector[0]: alla temperatura media di"},
        {"--suggest fails.json", 1, "Cosa cambiare", ""},
        {"--suggest " + shell_quoted(GAS), 0, "Riserva", ""},
        {"--size invalid.json", 2, "", "invalid.json: Camino, tratto 2, riscaldato"},
        {"--all-connectors " + shell_quoted(GAS), 2, "", "--all-connectors vale solo con --size"},
        {"--size --rtf out.rtf " + shell_quoted(GAS), 2, "", "--rtf e --pdf non valgono con --size"},
        {"--charts profili fails.json", 0, "", ""}, // the charts show why it fails
        {"--charts profili stops.json", 1, "", "connector[0]: alla temperatura media di"},
        {"--charts profili invalid.json", 2, "", "invalid.json: Camino, tratto 2, riscaldato"},
        {"--charts fails.json " + shell_quoted(GAS), 2, "", "Impossibile creare la cartella"},
        {"--charts", 2, "", "manca la cartella dopo --charts"},
        {"--charts profili --format", 2, "", "manca il formato dopo --format"},
        {"--charts profili --format gif " + shell_quoted(GAS), 2, "", "formato sconosciuto: gif (svg, png o pdf)"},
        {"--format png " + shell_quoted(GAS), 2, "", "--format vale solo con --charts"},
        {"--charts profili --json " + shell_quoted(GAS), 2, "", "--charts non vale con --json, --size, --rtf e --pdf"},
        {"--charts profili --size " + shell_quoted(GAS), 2, "", "--charts non vale con"},
    };
    // The cases run in order in one folder. In "--charts fails.json" the file name is taken as the
    // charts folder, which cannot be created over the existing file.
    for (const exit_case& c : cases) {
        const command_result r = cli(folder, c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        // Both streams are searched for every case, and the captured stderr is printed when the
        // exit code or stderr check fails.
        EXPECT_NE(r.out.find(c.in_out), std::string::npos) << c.args;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(en13384_cli, size_relines_the_example_s_shaft_and_lists_the_passing_liners_smallest_first)
{
    temp_folder folder;
    with_default_archive(folder);
    // --size reads the archive it finds in the working folder, which was copied in just above.
    const command_result text = cli(folder, "--size " + shell_quoted(GAS));
    ASSERT_EQ(text.exit_code, 0) << text.err;
    const std::vector<std::string> lines = split_lines(text.out);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0], "DIMENSIONAMENTO SECONDO UNI EN 13384-1");
    // The sixth line, index 5, holds the column headings, including the pressure margin heading.
    EXPECT_NE(lines[5].find("P_Z-P_Ze"), std::string::npos) << lines[5];
    // The rows are collected now, so they can be matched one to one against the JSON's passing
    // list.
    const std::vector<std::string> rows = table_rows(text.out);

    const command_result out = cli(folder, "--size --json " + shell_quoted(GAS));
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const json j = json::parse(out.out);
    // Without --all-connectors the project's own connector is kept. The JSON reports this as
    // "kept", and each passing entry's connector is null.
    EXPECT_EQ(j["connector_search"], "kept");
    const json& passing = j["passing"];
    ASSERT_GT(passing.size(), 0u);
    // There is one text row per passing candidate, in the same order, so rows[i] and passing[i]
    // describe the same liner.
    ASSERT_EQ(rows.size(), passing.size());
    // The summary sentence is rebuilt from the JSON counts, tying the text's figures to the
    // structured output.
    EXPECT_EQ(lines[1], std::to_string(j["candidates_tried"].get<int>()) + " camini provati (" +
                            std::to_string(j["candidates_excluded"].get<int>()) +
                            " esclusi: camicia che non entra nella canna o canale da fumo più largo del camino), " +
                            std::to_string(passing.size()) + " passano, dal più piccolo");
    EXPECT_EQ(j["failing"].size(), 10u); // the closest
    // The connector stays as built (null), and both chimney segments are relined.
    EXPECT_EQ(j["fitting"], json::parse(R"({"connector": null, "chimney": ["relining", "relining"]})"));
    EXPECT_NE(text.out.find("\nCamino: intubamento: "), std::string::npos) << text.out;
    // The margins with a decimal comma, as the report writes them.
    const json& smallest = passing[0]["margins"];
    // The smallest candidate's nominal and lowest-load pressure margins must appear in its row,
    // each with one decimal and a decimal comma, joined as a/b.
    EXPECT_NE(rows[0].find(comma_text(smallest["nominal"]["pressure_pa"], 1) + "/" +
                           comma_text(smallest["lowest"]["pressure_pa"], 1)),
              std::string::npos)
        << rows[0];
    // --every-pair lists every failing candidate instead of only the ten closest.
    const command_result every = cli(folder, "--size --json --every-pair " + shell_quoted(GAS));
    const json all = json::parse(every.out);
    // tried = passing + all failing, so each tried candidate lands in exactly one list. Rows
    // excluded before trying count in neither.
    EXPECT_EQ(all["candidates_tried"], passing.size() + all["failing"].size());
    // The short list is the head of the full one, so their tenth entries, index 9, match.
    EXPECT_EQ(all["failing"][9], j["failing"][9]);
    for (std::size_t i = 0; i < passing.size(); ++i) {
        // The first four characters of each row are the archive row number right-aligned, the
        // layout that table_rows relies on.
        EXPECT_EQ(rows[i].substr(0, 4), right_aligned(std::to_string(passing[i]["chimney"]["row"].get<int>()), 4));
        EXPECT_TRUE(rows[i].ends_with(" passa")) << rows[i];
        EXPECT_TRUE(passing[i]["connector"].is_null());
        if (i > 0) {
            // Candidates are ordered by inner area, smallest first; equal areas may follow each
            // other.
            EXPECT_LE(passing[i - 1]["chimney"]["inner_area_m2"], passing[i]["chimney"]["inner_area_m2"]);
        }
    }

    // The smallest, written by hand into the project as the liner in the
    // Ø 200 mm opening of the shaft (air gap and brick kept), verifies with
    // the margins the sizing gave it.
    const json& first = passing[0];
    auto archive = std::make_unique<archive_tables>();
    // The archive is loaded from the copy in the folder, the one the command read, so row numbers
    // mean the same rows.
    load_flue_archive(*archive, folder / FLUE_ARCHIVE_FILE);
    // Rows are indexed directly by the number the sizing reported.
    const flue_section_record& row = archive->flue_archive[first["chimney"]["row"].get<int>()];
    ASSERT_LE(first["chimney"]["row"].get<int>(), 100); // a round row
    json project = read_json(GAS);
    for (json& segment : project["chimney"]) {
        // Archive sizes are in millimetres: size_a is the liner's inner diameter and size_b its
        // outer one. For example, 130 and 160 mm give a diameter of 0.13 m and a wall 0.015 m
        // thick.
        segment["diameter_m"] = row.size_a / 1000;
        // The roughness is divided by 1e6 to turn the archive's micrometres into the project's
        // metres.
        segment["roughness_m"] = row.roughness / 1e6;
        segment["wall"][0] = {{"thickness_m", (row.size_b - row.size_a) / 2000},
                              {"resistance_m2k_w", row.thermal_resistance}};
        // The air gap fills the rest of the 0.2 m opening on each side of the liner. An outer
        // diameter of 160 mm leaves (0.2 − 0.16) / 2 = 0.02 m. This layer replaces whatever the
        // example had second.
        segment["wall"][1] = {{"air_gap_m", (0.2 - row.size_b / 1000) / 2}};
    }
    folder.write("smallest.json", project.dump());
    // The hand-built project is run as an ordinary verification, without --size.
    const command_result verified = cli(folder, "--json smallest.json");
    ASSERT_EQ(verified.exit_code, 0) << verified.err;
    const json results = json::parse(verified.out)["results"];
    for (const char* load : {"nominal", "lowest"}) {
        const json& r = results[load];
        const json& m = first["margins"][load];
        // The margins are the differences each check tests: P_Z − P_Ze for pressure, P_Zemax −
        // P_Zmax for maximum pressure, and T_iob − T_ig for temperature. Each must equal the
        // sizing's margin within 1e-9.
        EXPECT_NEAR(m["pressure_pa"].get<double>(), r["p_z_pa"].get<double>() - r["p_ze_pa"].get<double>(), 1e-9);
        EXPECT_NEAR(m["max_pressure_pa"].get<double>(), r["p_zemax_pa"].get<double>() - r["p_zmax_pa"].get<double>(),
                    1e-9);
        EXPECT_NEAR(m["temperature_k"].get<double>(), r["t_iob_c"].get<double>() - r["t_ig_c"].get<double>(), 1e-9);
    }
}

// The pellet example's chimney is a factory-made insulated flue (steel, 50 mm
// of insulation, steel), no shaft: each row replaces it whole. No row of the
// default archive passes so (the thickest insulation there is 25 mm), and
// each shown, written into the project as the product it is, verifies with
// the margins and the verdict the sizing gave it.
TEST(en13384_cli, size_replaces_a_factory_made_chimney_whole_and_each_row_verifies_as_built)
{
    temp_folder folder;
    with_default_archive(folder);
    const command_result out = cli(folder, "--size --json " + shell_quoted(PELLETS));
    // The exit code is 1 because no candidate passes, yet the JSON is still written to stdout and
    // parsed below.
    ASSERT_EQ(out.exit_code, 1) << out.err;
    const json j = json::parse(out.out);
    // All four chimney segments are marked whole_wall, since this chimney has no air gap to hold a
    // liner.
    EXPECT_EQ(j["fitting"]["chimney"], json::parse(R"(["whole_wall", "whole_wall", "whole_wall", "whole_wall"])"));
    // A second run in text must state the same fitting in words.
    EXPECT_NE(cli(folder, "--size " + shell_quoted(PELLETS))
                  .out.find("\nCamino: la sezione sostituisce la parete intera (nessuna intercapedine d'aria: non è "
                            "un intubamento).\n"),
              std::string::npos);
    EXPECT_TRUE(j["passing"].empty());
    ASSERT_EQ(j["failing"].size(), 10u);
    auto archive = std::make_unique<archive_tables>();
    load_flue_archive(*archive, folder / FLUE_ARCHIVE_FILE);
    for (const json& c : j["failing"]) {
        // The row number converts implicitly from JSON to int here.
        const int number = c["chimney"]["row"];
        const flue_section_record& row = archive->flue_archive[number];
        // Rows numbered up to 100 are round. The others are rectangular, with sides size_a by
        // size_b.
        const bool round = number <= 100;
        json project = read_json(PELLETS);
        for (json& segment : project["chimney"]) {
            // The diameter is erased first, so a rectangular row does not leave the old diameter
            // beside sides_m.
            segment.erase("diameter_m");
            if (round)
                segment["diameter_m"] = row.size_a / 1000;
            else
                segment["sides_m"] = {row.size_a / 1000, row.size_b / 1000};
            segment["roughness_m"] = row.roughness / 1e6;
            // For round rows the wall thickness comes from the diameters; for example, 150 and 200
            // mm give 25 mm. Rectangular rows store wall_thickness directly.
            const double thickness_mm = round ? (row.size_b - row.size_a) / 2 : row.wall_thickness;
            // The whole wall becomes the one archive layer, dropping the example's insulation and
            // outer steel.
            segment["wall"] =
                json::array({{{"thickness_m", thickness_mm / 1000}, {"resistance_m2k_w", row.thermal_resistance}}});
        }
        folder.write("built.json", project.dump());
        // The command's exit code on the built project must agree with the passes flag the sizing
        // gave that candidate.
        EXPECT_EQ(cli(folder, "built.json").exit_code, c["passes"] ? 0 : 1) << "row " << number;
        // outcome_of computes the margins in process, and they are compared with the sizing's
        // margins below.
        const en13384::check_outcome built = en13384::outcome_of(en13384::read_project(folder / "built.json"));
        for (const auto& [load, margins] : {std::pair{"nominal", &built.nominal}, {"lowest", &built.lowest}}) {
            const json& m = c["margins"][load];
            EXPECT_NEAR(m["pressure_pa"].get<double>(), margins->pressure_pa, 1e-9) << "row " << number;
            EXPECT_NEAR(m["max_pressure_pa"].get<double>(), margins->max_pressure_pa, 1e-9) << "row " << number;
            EXPECT_NEAR(m["temperature_k"].get<double>(), margins->temperature_k, 1e-9) << "row " << number;
        }
    }
}

TEST(en13384_cli, size_shows_the_closest_when_no_pair_passes)
{
    temp_folder folder;
    with_default_archive(folder);
    json project = read_json(GAS);
    project["nominal"]["draught_pa"] = 500; // no chimney of 10 m draws that much
    folder.write("demanding.json", project.dump());

    // --all-connectors also tries every archive row as the connector, so each candidate is a
    // chimney and connector pair.
    const command_result text = cli(folder, "--size --all-connectors demanding.json");
    ASSERT_EQ(text.exit_code, 1) << text.err;
    // A plant that only fails its checks writes nothing on stderr.
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = split_lines(text.out);
    ASSERT_GT(lines.size(), 4u);
    // The second line ends with the no-pass sentence, and the closest pairs follow it.
    EXPECT_TRUE(lines[1].ends_with(" nessuna coppia supera ogni verifica: le più vicine, dalla più vicina"))
        << lines[1];
    // The example's shaft relined, its connecting pipe replaced whole; then the heads.
    EXPECT_TRUE(lines[3].starts_with("Camino: intubamento: ")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("Canale da fumo: la sezione sostituisce la parete intera")) << lines[4];
    EXPECT_NE(lines[6].find("canale da fumo"), std::string::npos) << lines[6];
    // Exactly ten rows are shown, and each names the failing nominal-load pressure check.
    const std::vector<std::string> rows = table_rows(text.out);
    ASSERT_EQ(rows.size(), 10u);
    for (const std::string& row : rows)
        EXPECT_NE(row.find("pressione al carico nominale"), std::string::npos) << row;

    const command_result out = cli(folder, "--size --all-connectors --json demanding.json");
    ASSERT_EQ(out.exit_code, 1) << out.err;
    const json j = json::parse(out.out);
    // "every_row" marks the connector search over all archive rows.
    EXPECT_EQ(j["connector_search"], "every_row");
    const std::size_t pairs = j["candidates_tried"].get<std::size_t>() + j["candidates_excluded"].get<std::size_t>();
    // When every row is paired with every row, tried plus excluded is a perfect square: 150 rows
    // give 22500 pairs, whose root is 150. The root is truncated, so a total that is not a square
    // fails the equality.
    const auto chimneys = static_cast<std::size_t>(std::sqrt(static_cast<double>(pairs)));
    EXPECT_EQ(chimneys * chimneys, pairs); // every pair, tried or excluded
    EXPECT_TRUE(j["passing"].empty());
    EXPECT_EQ(j["failing"].size(), 10u);
    // Closest first: the shortfall of the worst check grows down the list.
    double shortfall = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const json& c = j["failing"][i];
        EXPECT_FALSE(c["connector"].is_null());
        // worst starts at 0, so a candidate with no negative margin has shortfall 0. Otherwise it
        // is the most negative margin over both loads and all checks.
        double worst = 0;
        for (const char* load : {"nominal", "lowest"})
            for (const auto& [check, margin] : c["margins"][load].items())
                worst = std::min(worst, margin.get<double>());
        // The shortfall must not decrease: equal values may follow each other, but a smaller one
        // later in the list fails the test.
        EXPECT_GE(-worst, shortfall);
        shortfall = -worst;
        EXPECT_NE(c["what_fails"].get<std::string>().find("pressione al carico nominale"), std::string::npos);
    }
}

// The example with its chimney of one layer, a factory-made flue replaced
// whole: at 24 kW the rows up to DN120 pass on their own flow, the next ones
// fail, and from DN450 up they pass only on the method's floors, the gas
// crawling at a tenth of 0.5 m/s.
TEST(en13384_cli, size_lists_the_oversized_after_the_sound_and_no_pipe_wider_than_its_chimney)
{
    temp_folder folder;
    with_default_archive(folder);
    json project = read_json(GAS);
    for (json& segment : project["chimney"])
        segment["wall"] = json::array({segment["wall"][0]});
    folder.write("one_layer.json", project.dump());

    const command_result text = cli(folder, "--size one_layer.json");
    ASSERT_EQ(text.exit_code, 0) << text.err;
    const std::vector<std::string> rows = table_rows(text.out);
    // The JSON run repeats the same sizing on the same file.
    const json j = json::parse(cli(folder, "--size --json one_layer.json").out);
    const json& passing = j["passing"];
    ASSERT_EQ(rows.size(), passing.size());
    // Passing entries list the sound ones first, then the oversized: sound = passing − oversized.
    // Both groups must be non-empty for the loop below to test both branches.
    const auto sound = static_cast<std::size_t>(j["candidates_passing"].get<int>() - j["candidates_oversized"].get<int>());
    ASSERT_GT(sound, 0u);
    ASSERT_LT(sound, passing.size());
    for (std::size_t i = 0; i < passing.size(); ++i) {
        const json& size = passing[i]["chimney"]["inner_size"];
        const bool round = size.contains("diameter_mm");
        // A rectangular row is judged by its shorter side.
        const double smallest = round ? size["diameter_mm"].get<double>()
                                      : std::min(size["sides_mm"][0].get<double>(), size["sides_mm"][1].get<double>());
        if (i < sound) {
            // Sound rows are round, 100 to 120 mm, and have a null oversized field.
            EXPECT_TRUE(round && smallest >= 100 && smallest <= 120) << rows[i];
            EXPECT_TRUE(passing[i]["oversized"].is_null());
            EXPECT_TRUE(rows[i].ends_with(" passa")) << rows[i];
        } else {
            // Oversized rows start at 450 mm round, or 400 mm on the shorter side. Their note says
            // they would not pass without the method's minimum values.
            EXPECT_GE(smallest, round ? 450 : 400) << rows[i];
            EXPECT_NE(rows[i].find(" sovradimensionato: velocità "), std::string::npos) << rows[i];
            EXPECT_NE(passing[i]["oversized"].get<std::string>().find("senza i minimi non passa"), std::string::npos);
        }
    }

    const command_result pairs = cli(folder, "--size --all-connectors --json one_layer.json");
    ASSERT_EQ(pairs.exit_code, 0) << pairs.err;
    // With every pair tried, the output must still stay under a megabyte and on a single line,
    // which means JSON dumped without indentation.
    EXPECT_LT(pairs.out.size(), 1'000'000u);
    EXPECT_EQ(split_lines(pairs.out).size(), 1u); // compact
    const json every = json::parse(cli(folder, "--size --all-connectors --json --every-pair one_layer.json").out);
    // At least one pair is excluded, yet no listed pair may have a connector wider than its
    // chimney.
    EXPECT_GT(every["candidates_excluded"].get<int>(), 0);
    for (const char* list : {"passing", "failing"})
        for (const json& c : every[list])
            if (c["chimney"]["inner_area_m2"].get<double>() > 0) {
                EXPECT_LE(c["connector"]["inner_area_m2"].get<double>(), c["chimney"]["inner_area_m2"].get<double>())
                    << c.dump();
            }
}

// Failing plants of each kind, made from the gas example, and the example
// itself, which passes: every value --suggest gives, put into the project,
// passes in the verification, and one step nearer the project's own value
// does not (for a reserve: the last value that passes, and one step beyond
// fails); the ends of every passing interval pass, and one step outside
// fails where the interval does not end with the range. Two plants pass
// only within a range bounded on both sides, which the scan must find.
TEST(en13384_cli, each_suggestion_applied_passes_and_one_step_less_does_not)
{
    temp_folder folder;
    with_default_archive(folder);
    // The archive is also loaded in process, so that applied can turn a chimney-row suggestion
    // into a project.
    auto archives = std::make_unique<archive_tables>();
    load_flue_archive(*archives, folder / FLUE_ARCHIVE_FILE);
    const json example = read_json(GAS);
    struct plant_case {
        const char* name;
        std::function<void(json&)> change;
        const char* must_find; // the quantity that must have a value
        bool bounded = false;  // ... within a passing range bounded on both sides
    } cases[] = {
        {"too_short", [](json& p) { p["chimney"][0]["length_m"] = p["chimney"][0]["height_m"] = 1.0; },
         "chimney_height"},
        {"too_narrow",
         [](json& p) {
             // Every chimney segment gets a 0.05 m bore.
             for (json& s : p["chimney"])
                 s["diameter_m"] = 0.05;
         },
         "chimney_size"},
        {"too_cold", // a bare steel flue, no shaft: the outlet's wall is below 0 °C at the lowest load
         [](json& p) {
             for (json& s : p["chimney"])
                 s["wall"] = json::array({s["wall"][0]});
         },
         "chimney_insulation"},
        {"dry", [](json& p) { p["site"]["wet"] = false; }, "wet_operation"},
        {"short_chimney_low_max_draught", // passes from 5.68 m to some 7.1 m
         [](json& p) {
             // Length and height are set together, so the first segment stays vertical at 1 m.
             p["chimney"][0]["length_m"] = p["chimney"][0]["height_m"] = 1.0;
             p["nominal"]["max_draught_pa"] = 22;
         },
         "chimney_height", true},
        {"dry_high_max_draught", // passes from 500 °C to some 600 °C
         [](json& p) {
             p["site"]["wet"] = false;
             p["nominal"]["max_draught_pa"] = 70;
         },
         "flue_gas_temperature", true},
        {"passes", [](json&) {}, ""},
    };
    // Maps a suggestion's quantity key to the enum by trying values from 0 upward until info_of
    // gives that key.
    const auto quantity_of = [](const std::string& key) {
        for (int q = 0;; ++q)
            if (en13384::info_of(static_cast<en13384::quantity>(q)).key == key)
                return static_cast<en13384::quantity>(q);
    };
    for (const plant_case& c : cases) {
        // Each case starts from an unchanged copy of the example.
        json project = example;
        c.change(project);
        const std::string file = std::string(c.name) + ".json";
        folder.write(file, project.dump());
        // The plant is also read in process, as the base that applied changes.
        const en13384::plant p = en13384::read_project(folder / file);
        const command_result r = cli(folder, "--suggest --json " + file);
        // The case that names no quantity is the example itself, expected to pass with exit 0.
        // Every other case fails with exit 1.
        const bool passes = *c.must_find == 0;
        ASSERT_EQ(r.exit_code, passes ? 0 : 1) << c.name << "\n" << r.err;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["passes"], passes);
        // A passing plant still gets suggestions: its reserves, the ranges over which each
        // quantity keeps passing.
        ASSERT_FALSE(j["suggestions"].empty());
        // Verified by the command itself, as the user would: passes or not.
        // A value an interval's end and the proposal share is run once.
        std::map<std::pair<en13384::quantity, double>, int> verdicts;
        // Returns the command's exit code for the plant with q set to value. Results are cached
        // per (q, value), so a value shared by an interval end and a proposal runs once.
        const auto verdict = [&](en13384::quantity q, double value) {
            const auto [place, added] = verdicts.try_emplace({q, value}, 1); // a liner that does not fit fails
            // applied is called even for a cached pair, but its result is used only when the pair
            // is new and the plant could be built.
            const std::optional<en13384::plant> changed = en13384::applied(p, q, value, archives.get());
            if (added && changed) {
                en13384::write_project(*changed, folder / "applied.json");
                place->second = cli(folder, "applied.json").exit_code;
            }
            return place->second;
        };
        // found_wanted starts true for the passing plant, which needs no found value.
        // found_bounded starts true unless the case requires a range closed on both sides.
        bool found_wanted = passes;
        bool found_bounded = !c.bounded;
        for (const json& s : j["suggestions"]) {
            const en13384::quantity q = quantity_of(s["quantity"]);
            const double step = s["step"], current = s["current"];
            const std::string what = std::string(c.name) + " " + s["quantity"].get<std::string>();
            // Both ends of every passing interval must pass. One step past an end must fail, but
            // only on a side marked bounded, not where the interval stops at the quantity's range.
            for (const json& i : s["intervals"]) {
                for (const char* end : {"low", "high"})
                    EXPECT_EQ(verdict(q, i[end]["value"]), 0) << what << " " << i.dump();
                if (i["low_bounded"]) {
                    EXPECT_EQ(verdict(q, i["low"]["value"].get<double>() - step), 1) << what << " " << i.dump();
                }
                if (i["high_bounded"]) {
                    EXPECT_EQ(verdict(q, i["high"]["value"].get<double>() + step), 1) << what << " " << i.dump();
                }
                // A bounded case is satisfied only by an interval of its own quantity that is
                // closed on both sides.
                if (c.bounded && s["quantity"] == c.must_find && i["low_bounded"] && i["high_bounded"])
                    found_bounded = true;
            }
            if (!passes) {
                // This fails only when a suggestion has both a found value and a closest one.
                // Either may appear alone, or neither.
                EXPECT_TRUE(s["found"].is_null() != s["closest"].is_null() || s["closest"].is_null()) << what;
                if (s["found"].is_null())
                    continue;
                // The case's own quantity must have a found value somewhere among the suggestions.
                found_wanted = found_wanted || s["quantity"] == c.must_find;
                const double value = s["found"]["value"];
                EXPECT_EQ(verdict(q, value), 0) << what << " " << value;
                if (q == en13384::quantity::chimney_row) { // the next smaller row that fits
                    if (!s["step_less"].is_null()) {
                        EXPECT_EQ(verdict(q, s["step_less"]), 1) << what << " " << s["step_less"];
                    }
                    // Archive rows have no numeric neighbours, so the step-toward check below is
                    // skipped for them.
                    continue;
                }
                // This steps the found value back toward the project's own. A found 6.0 m above a
                // current 1.0 m with a 0.1 m step is rechecked at 5.9 m, which must fail.
                const double toward = value > current ? -step : step;
                EXPECT_EQ(verdict(q, value + toward), 1) << what << " " << value + toward;
                continue;
            }
            // For the passing plant, each reserve side names the last value that passes. One step
            // further out, lower for lowest_passing and higher for highest_passing, must fail. A
            // null side is skipped.
            for (const auto& [side, beyond] : {std::pair{"lowest_passing", -step}, {"highest_passing", step}}) {
                if (s[side].is_null())
                    continue;
                const double value = s[side]["value"];
                EXPECT_EQ(verdict(q, value), 0) << what << " " << side << " " << value;
                EXPECT_EQ(verdict(q, value + beyond), 1) << what << " " << side << " " << value + beyond;
            }
        }
        EXPECT_TRUE(found_wanted) << c.name << ": " << r.out;
        EXPECT_TRUE(found_bounded) << c.name << ": " << r.out;
    }
}

TEST(en13384_cli, the_pdf_prints_the_four_profile_charts_after_the_figures_each_on_a_landscape_page)
{
    temp_folder folder;
    const command_result r = cli(folder, "--pdf out.pdf " + shell_quoted(GAS));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string file = (folder / "out.pdf").string();
    const std::vector<pdf_page> pages = pdf_pages(file);
    // The charts are the first landscape pages; every page before them holds the report's figures
    // in portrait.
    const auto first_chart = std::find_if(pages.begin(), pages.end(), [](const pdf_page& p) { return p.landscape; });
    // At least five pages must follow from the first chart on: the four charts plus at least one
    // portrait page.
    ASSERT_GT(pages.end() - first_chart, 4);
    const std::size_t before = static_cast<std::size_t>(first_chart - pages.begin());
    EXPECT_NE(pages.front().text.find("VERIFICA DEL CAMINO SECONDO UNI EN 13384-1"), std::string::npos);
    // The page just before the charts holds the last state's figures.
    EXPECT_NE(pages[before - 1].text.find("CARICO MINIMO, TIRAGGIO MASSIMO"), std::string::npos);
    // After the charts, on portrait pages, the checks, the verdict and the signature.
    for (std::size_t i = before + 4; i < pages.size(); ++i)
        EXPECT_FALSE(pages[i].landscape) << "page " << i + 1;
    // The checks resume on the page right after the four charts.
    EXPECT_NE(pages[before + 4].text.find("VERIFICHE"), std::string::npos);
    for (const char* words : {"ESITO: il camino è verificato a entrambi i carichi.", "Il progettista", "Timbro e firma"})
        EXPECT_NE(pages.back().text.find(words), std::string::npos) << words << "\n" << pages.back().text;

    // The titles and axis units of the four charts, in printed order: nominal load before lowest,
    // and pressure before temperature at each load.
    const std::pair<const char*, const char*> charts[] = {
        {"Profilo delle pressioni, carico nominale", "p [Pa]"},
        {"Profilo delle temperature, carico nominale", "t [°C]"},
        {"Profilo delle pressioni, carico minimo", "p [Pa]"},
        {"Profilo delle temperature, carico minimo", "t [°C]"},
    };
    for (std::size_t i = 0; i < std::size(charts); ++i) {
        const pdf_page& page = pages[before + i];
        EXPECT_TRUE(page.landscape) << charts[i].first;
        for (const char* words : {charts[i].first, charts[i].second, "H [m]", "Tiraggio minimo", "Tiraggio massimo"})
            EXPECT_NE(page.text.find(words), std::string::npos) << words << " not on the page of " << charts[i].first
                                                                << ":\n" << page.text;
        // No chart page carries "VERIFICA", which appears in both the report title and the checks
        // heading, so each chart has its page to itself.
        EXPECT_EQ(page.text.find("VERIFICA"), std::string::npos) << page.text;
    }
    // Drawn, not pasted: the file holds no picture, so its texts are the vector texts found above.
    EXPECT_EQ(split_lines(command_output("pdfimages -list " + shell_quoted(file) + " 2>/dev/null")).size(), 2u);
}

TEST(en13384_cli, size_refuses_an_archive_it_cannot_read_and_names_it)
{
    temp_folder folder;
    // A short text that cannot be read as an archive takes the place of the default file.
    folder.write(FLUE_ARCHIVE_FILE, "troppo corto");
    const command_result r = cli(folder, "--size " + shell_quoted(GAS));
    // This gets exit 2, as for any unreadable file, with nothing on stdout and the archive's name
    // on stderr.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(FLUE_ARCHIVE_FILE), std::string::npos) << r.err;
}

TEST(en13384_cli, charts_writes_the_four_profiles_as_other_programs_read_them)
{
    temp_folder folder;
    // Without --format the charts are written as SVG into profili, which the command creates.
    // Nothing is printed on stdout.
    const command_result svg = cli(folder, "--charts profili " + shell_quoted(GAS));
    ASSERT_EQ(svg.exit_code, 0) << svg.err;
    EXPECT_EQ(svg.out, "");
    const std::filesystem::path charts = folder / "profili";
    for (const char* name : {"pressure_profile_nominal", "temperature_profile_nominal", "pressure_profile_lowest",
                             "temperature_profile_lowest"}) {
        const std::string file = (charts / (std::string(name) + ".svg")).string();
        // file -b prints only the detected type, and the exact match pins the format.
        EXPECT_EQ(command_output("file -b " + shell_quoted(file)), "SVG Scalable Vector Graphics image\n") << name;
    }
    EXPECT_NE(folder.read("profili/temperature_profile_lowest.svg")
                  .find("<title>Profilo delle temperature, carico minimo</title>"),
              std::string::npos);

    // PDF of the positive-pressure example into a folder already there, and PNG.
    const command_result pdf = cli(folder, "--charts profili --format pdf " + shell_quoted(PELLETS));
    ASSERT_EQ(pdf.exit_code, 0) << pdf.err;
    // The lowest-load pressure chart is the one whose title and lowered subscripts are checked.
    const std::string file = shell_quoted((charts / "pressure_profile_lowest.pdf").string());
    // pdfinfo shows the document's title metadata, which must be the chart's title.
    const std::string info = command_output("pdfinfo " + file + " 2>/dev/null");
    EXPECT_NE(info.find("Profilo delle pressioni, carico minimo"), std::string::npos) << info;
    const std::string text = command_output("pdftotext " + file + " - 2>/dev/null");
    // The subscripts drawn lowered, without the underscore.
    for (const char* words : {"Tiraggio minimo", "PZO lungo il camino", "PZOemin limite", "H [m]", "p [Pa]"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " not in " << text;
    // Writing PNG into the same folder reuses the chart names with another extension. The exact
    // file output pins a size of 1024 by 705 pixels.
    const command_result png = cli(folder, "--charts profili --format png " + shell_quoted(PELLETS));
    ASSERT_EQ(png.exit_code, 0) << png.err;
    EXPECT_EQ(command_output("file -b " + shell_quoted((charts / "temperature_profile_nominal.png").string())),
              "PNG image data, 1024 x 705, 8-bit/color RGB, non-interlaced\n");
}

// Files that once got through or lost the project: each is refused by name,
// or read whole, and no run that fails leaves a file behind.
TEST(en13384_cli, no_output_over_the_project_and_every_file_read_whole_or_refused_by_name)
{
    temp_folder folder;
    const std::string gas = read_file(GAS);
    folder.write("P.json", gas);
    // The hard link makes link.rtf the same file as P.json under another name, so the refusal must
    // compare files, not names.
    std::filesystem::create_hard_link(folder / "P.json", folder / "link.rtf");
    std::filesystem::create_directory(folder / "charts");
    folder.write("charts/pressure_profile_nominal.svg", gas); // a project named like a chart
    // After the project come 5 << 20 = 5,242,880 blanks and then text. The reported column 5242881
    // is the first character after the blanks.
    const std::string blanks_then_garbage = gas + std::string(5 << 20, ' ') + "garbage";
    folder.write("after.json", blanks_then_garbage);
    json notes = read_json(GAS);
    // 10 << 20 bytes of notes must be read whole with exit 0, while 17 << 20 = 17,825,792 bytes
    // are refused. The reported size therefore begins with 17827, the notes plus the rest of the
    // project.
    notes["project"]["notes"] = std::string(10 << 20, 'n');
    folder.write("long_notes.json", notes.dump());
    notes["project"]["notes"] = std::string(17 << 20, 'n');
    folder.write("huge.json", notes.dump());
    // A folder of prepared project files, each probing one way reading can fail.
    const std::string corpus = std::string(SOVELO_EN13384_CORPUS) + "/";

    struct file_case {
        std::string args;
        int exit_code;
        std::string in_err;
    } cases[] = {
        {"--rtf P.json P.json", 2, "Il file di uscita \"P.json\" è il file \"P.json\", che viene letto"},
        {"--rtf ./P.json P.json", 2, "è il file \"P.json\""},
        {"--rtf " + shell_quoted((folder / "P.json").string()) + " P.json", 2, "è il file \"P.json\""},
        {"--pdf P.json P.json", 2, "è il file \"P.json\""},
        {"--rtf link.rtf P.json", 2, "è il file \"P.json\""},
        {"--charts charts charts/pressure_profile_nominal.svg", 2, "è il file \"charts/pressure_profile_nominal.svg\""},
        {"--charts . P.json --format json", 2, "formato sconosciuto"},
        {"after.json", 2, "after.json: JSON non valido: testo dopo la fine del progetto alla riga 41, colonna 5242881"},
        {"long_notes.json", 0, ""},
        {"huge.json", 2, "huge.json: il file è troppo grande per un progetto (17827"},
        {shell_quoted(corpus + "conductivity_1e-320.json"), 2,
         "Camino, tratto 1, strato 1, λ: deve essere tra 0,001 e 1000 W/(m·K) (è 1,00·10⁻³²⁰) "
         "(chimney[0].wall[0].conductivity_w_mk)"},
        {shell_quoted(corpus + "mutation_fuel_and_conductivity.json"), 2, "connector[0].wall[0].conductivity_w_mk"},
        {shell_quoted(corpus + "mutation_zeta_and_conductivity.json"), 2, "connector[2].wall[0].conductivity_w_mk"},
        {shell_quoted(corpus + "number_beyond_double.json"), 2,
         "site.altitude_m: il numero 1e400 alla riga 13, colonna 27 è fuori dal campo rappresentabile"},
        {shell_quoted(corpus + "duplicate_key.json"), 2, "fuel: chiave ripetuta"},
        {shell_quoted(corpus + "key_with_nul.json"), 2, "key_with_nul.json: a\\u0000b: chiave sconosciuta"},
        {shell_quoted(corpus + "fresh_layer_partial_zones.json"), 1,
         "Canale da fumo, tratto 1, zone: le zone sommano a 0,4 m invece dei 0,8 m del tratto (connector[0].zones)"},
        {"--rtf R.rtf --pdf no/such/R.pdf P.json", 2, "no/such/R.pdf"},
    };
    // Every case, whatever its exit, must leave P.json and the chart-named file unchanged and must
    // not create R.rtf. The last case names R.rtf and then fails on the PDF path.
    for (const file_case& c : cases) {
        const command_result r = cli(folder, c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(read_file((folder / "P.json").string()), gas) << c.args;
        EXPECT_EQ(read_file((folder / "charts/pressure_profile_nominal.svg").string()), gas) << c.args;
        EXPECT_FALSE(std::filesystem::exists(folder / "R.rtf")) << c.args;
    }
    // After all runs, no file with ".tmp-" in its name may remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A product whose designation does not fit the plant, or cannot be read, fails
// the command and is named on standard error, the label shown escaped; the
// method's checks run all the same.
TEST(en13384_cli, each_designation_fault_exits_1_naming_its_check)
{
    temp_folder folder;
    with_default_archive(folder);
    // Writes a copy of one example, with the given edit applied, under the given name.
    const auto write = [&](const char* name, const std::string& example, const std::function<void(json&)>& edit) {
        json project = read_json(example);
        edit(project);
        folder.write(name, project.dump());
    };
    // A wood-stove temperature on the gas example, with the draught it then needs allowed.
    write("t200.json", GAS, [](json& j) {
        // The 250 °C gas is above the 200 °C of the T200 class given below, the one check meant to
        // fail.
        j["nominal"]["flue_gas_temperature_c"] = 250;
        j["nominal"]["max_draught_pa"] = 60;
        j["designation"] = {{"chimney", "T200 N1 W 1 O(50)"}};
    });
    // A D label on a wet-operated gas plant, so the condensate resistance check fails.
    write("dry_on_wet.json", GAS, [](json& j) { j["designation"] = {{"chimney", "EN 1856-1 T200 N1 D 1 O(50)"}}; });
    // The pellet stove's chimney throttled to some 300 Pa of positive pressure, its own P_Zexcess left out.
    const auto throttled = [](json& j, const char* chimney) {
        j.erase("chimney_pressure_class_pa");
        j["nominal"]["pressure_pa"] = 500;
        j["chimney"][0]["zetas"] = {1.2, 160};
        j["designation"] = {{"chimney", chimney}};
    };
    // P1 allows 200 Pa and H1 allows 5000 Pa against the same throttled plant, so only P1 fails.
    write("p1.json", PELLETS, [&](json& j) { throttled(j, "T400 P1 W 3 G(50)"); });
    write("h1.json", PELLETS, [&](json& j) { throttled(j, "T400 H1 W 3 G(50)"); });
    // An O label, not resistant to soot fire, on a pellet plant, which requires G.
    write("o_on_pellets.json", PELLETS, [](json& j) { j["designation"] = {{"chimney", "T400 P1 W V3 O(50)"}}; });
    write("fits.json", PELLETS, [](json& j) {
        // Both labels fit, including the liner material code on the chimney, so the expected
        // result is exit 0 with empty stderr.
        j["designation"] = {{"connector", "T250 P1 D V3 G(20)"}, {"chimney", "T400 P1 W V3-L50100 G(50)"}};
    });
    // T190 is not a temperature class the label reader knows, so the label cannot be read.
    write("t190.json", PELLETS, [](json& j) { j["designation"] = {{"chimney", "T190 P1 W 3 G(50)"}}; });
    write("liner.json", PELLETS, [](json& j) { j["designation"] = {{"connector", "T400 P1 W V3-L501 G(50)"}}; });
    // Labels of blanks alone are treated as absent, and the run passes.
    write("blank.json", PELLETS, [](json& j) { j["designation"] = {{"connector", "   "}, {"chimney", " "}}; });
    // G written without brackets still reads and fits.
    write("g_50.json", PELLETS, [](json& j) { j["designation"] = {{"chimney", "T400 P1 W V3 G 50"}}; });
    // The parts I, E and U0 are not verified; the report lists them, and the run still passes.
    write("en14471.json", GAS, [](json& j) { j["designation"] = {{"chimney", "EN 14471 T160 P1 W 1 O(30) I E U0"}}; });
    write("no_connector.json", GAS, [](json& j) {
        // The connector label remains on a plant with no connector segments. It applies to nothing
        // and is reported as such, not failed.
        j["connector"] = json::array();
        j["designation"] = {{"connector", "T190 N1 W 1 O(50)"}};
    });
    write("hidden.json", GAS, [](json& j) {
        j["designation"] = {{"chimney", "T200 N1 W 1 O(50)\x1b[2J\r\n\u202e"}};
    });
    // The explicit length 18 keeps the trailing NUL: the label's 17 characters and then the zero
    // byte, which the char pointer constructor would stop before.
    write("nul.json", GAS, [](json& j) { j["designation"] = {{"chimney", std::string("T200 N1 W 1 O(50)\0", 18)}}; });
    // A negative clearance to combustible materials.
    write("minus.json", GAS, [](json& j) { j["designation"] = {{"chimney", "T200 N1 W 1 O(-1)"}}; });

    struct designation_case {
        std::string args;
        int exit_code;
        std::string in_err;
    } cases[] = {
        {"t200.json", 1, "Designazione del camino non idonea, classe di temperatura: dichiarata T200 (200 °C), "
                         "richiesta T_W = 250,0 °C"},
        {"dry_on_wet.json", 1, "Designazione del camino non idonea, resistenza alla condensa: dichiarata D (solo a "
                               "secco), richiesta W (funzionamento a umido)"},
        {"p1.json", 1, "Designazione del camino non idonea, classe di pressione: dichiarata P1 (fino a 200 Pa), "
                       "richiesta P_ZO = "},
        {"o_on_pellets.json", 1, "Designazione del camino non idonea, resistenza al fuoco di fuliggine: dichiarata O "
                                 "(non resistente), richiesta G (pellet di legno)"},
        {"h1.json", 0, ""},
        {"fits.json", 0, ""},
        {"t190.json", 1, "Designazione del camino non idonea, designazione non leggibile: classe di temperatura "
                         "T190 sconosciuta"},
        {"liner.json", 1, "Designazione del canale da fumo non idonea, designazione non leggibile: materiale del "
                          "condotto L501 non valido"},
        {"--size t190.json", 1, ""},
        {"blank.json", 0, ""},
        {"g_50.json", 0, ""},
        {"en14471.json", 0, ""},
        {"no_connector.json", 0, ""},
        {"hidden.json", 1, "Designazione del camino non idonea, designazione non leggibile: carattere non ammesso in "
                           "«O(50)\\u001B[2J\\u000D\\u000A\\u202E»"},
        {"nul.json", 1, "designazione non leggibile: carattere non ammesso in «O(50)\\u0000»"},
        {"minus.json", 1, "designazione non leggibile: distanza dai materiali combustibili negativa in «O(-1)»"},
    };
    for (const designation_case& c : cases) {
        const command_result r = cli(folder, c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << c.args << "\n" << r.err;
        // A run that passes writes nothing at all on stderr.
        if (c.exit_code == 0) {
            EXPECT_EQ(r.err, "") << c.args;
        }
        // For every case, the raw escape, CR and override characters must be absent from both
        // streams.
        for (const char* raw : {"\x1b", "\r", "\u202e"}) {
            EXPECT_EQ(r.err.find(raw), std::string::npos) << c.args;
            EXPECT_EQ(r.out.find(raw), std::string::npos) << c.args;
        }
    }
    // Each says so in the report: the unread parts, the label that applies to nothing, the label shown escaped.
    const std::pair<const char*, const char*> said[] = {
        {"en14471.json", "Designazione del camino: parti non verificate: I, E, U0"},
        {"no_connector.json", "Il progetto non ha canale da fumo: la designazione non si applica a nulla e non è "
                              "verificata."},
        {"hidden.json", "Camino: T200 N1 W 1 O(50)\\u001B[2J\\u000D\\u000A\\u202E"},
        {"t190.json", "ESITO: il camino NON è verificato."},
    };
    // Each file is run again in text, to find its sentence in the report.
    for (const auto& [file, line] : said) {
        const std::string out = cli(folder, file).out;
        EXPECT_NE(out.find(line), std::string::npos) << file << "\n" << out;
    }
    // Sizing keeps a label it cannot read, and no row mends it.
    const command_result sized_t190 = cli(folder, "--size t190.json");
    // The unreadable T190 label stays in force for every sized row and is named among what fails.
    EXPECT_NE(sized_t190.out.find("designazione del camino: lettura della designazione"), std::string::npos)
        << sized_t190.out;

    // The JSON gives each section's checks with both sides; the method's own
    // checks all pass, yet the plant and its report do not.
    const command_result t200 = cli(folder, "--json t200.json");
    // The exit code is 1 although every method check passes: the designation alone fails the
    // plant.
    ASSERT_EQ(t200.exit_code, 1);
    const json j = json::parse(t200.out);
    EXPECT_EQ(j["passed"], false);
    for (const char* load : {"nominal", "lowest"})
        for (const char* check : {"pressure_ok", "max_pressure_ok", "temperature_ok"})
            EXPECT_EQ(j["results"][load][check], true) << load << " " << check;
    // The report still ends with the signature line.
    EXPECT_EQ(j["report"].back(), "Timbro e firma:");
    EXPECT_NE(std::find(j["report"].begin(), j["report"].end(), "ESITO: il camino NON è verificato."), j["report"].end());
    EXPECT_TRUE(j["designation"]["connector"].is_null());
    const json& chimney = j["designation"]["chimney"];
    EXPECT_EQ(chimney["passed"], false);
    // The clearance comes from the label's O(50), in millimetres.
    EXPECT_EQ(chimney["clearance_mm"], 50);
    // The temperature class is the first of the chimney label's checks.
    const json& temperature = chimney["checks"][0];
    EXPECT_EQ(temperature["check"], "temperature");
    EXPECT_EQ(temperature["declared_value"], 200);
    EXPECT_EQ(temperature["required"], "T_W");
    EXPECT_EQ(temperature["required_value"], 250);
    EXPECT_EQ(temperature["ok"], false);
    // Only the temperature check fails; every other check of the label passes.
    for (const json& c : chimney["checks"])
        EXPECT_EQ(c["ok"], c["check"] != "temperature") << c.dump();

    // P1 carries its 200 Pa into the method's P_Zexcess; H1 its 5000 Pa. Both
    // are held against P_ZO of the loads, which the fixture puts above 300 Pa.
    for (const auto& [file, excess] : {std::pair{"p1.json", 200}, {"h1.json", 5000}}) {
        const json p = json::parse(cli(folder, std::string("--json ") + file).out);
        // This starts far below any pressure, so the maximum over both loads is the larger P_ZO.
        double p_zo = -1e9;
        for (const char* load : {"nominal", "lowest"}) {
            const json& checks = p["results"][load]["checks"];
            // The method's check whose right side is P_Zexcess. Its left value is that load's
            // P_ZO.
            const auto limit = std::find_if(checks.begin(), checks.end(),
                                            [](const json& c) { return c["right"] == "P_Zexcess"; });
            ASSERT_NE(limit, checks.end()) << file;
            EXPECT_EQ((*limit)["right_value"], excess) << file;
            p_zo = std::max(p_zo, (*limit)["left_value"].get<double>());
        }
        EXPECT_GT(p_zo, 300) << file;
        // The pressure check is the label's second check. It must require the larger P_ZO of the
        // two loads.
        const json& pressure = p["designation"]["chimney"]["checks"][1];
        EXPECT_EQ(pressure["check"], "pressure");
        EXPECT_EQ(pressure["required_value"], p_zo) << file;
    }

    // Sizing keeps the designation for every row and says so: no row mends a T200 on 250 °C.
    const command_result sized = cli(folder, "--size t200.json");
    EXPECT_EQ(sized.exit_code, 1) << sized.err;
    EXPECT_NE(sized.out.find("Ogni sezione provata mantiene la designazione del progetto"), std::string::npos);
    // The kept label is printed indented under the sentence that announces it.
    EXPECT_NE(sized.out.find("  camino: T200 N1 W 1 O(50)"), std::string::npos);
    EXPECT_NE(sized.out.find("designazione del camino: classe di temperatura"), std::string::npos);
    // In JSON each candidate names the designations' failing checks beside the method's.
    const command_result sized_json = cli(folder, "--size --json --every-pair t200.json");
    EXPECT_EQ(sized_json.exit_code, 1) << sized_json.err;
    const json sizing = json::parse(sized_json.out);
    EXPECT_EQ(sizing["designation_kept"]["chimney"], "T200 N1 W 1 O(50)");
    EXPECT_TRUE(sizing["designation_kept"]["connector"].is_null());
    EXPECT_TRUE(sizing["passing"].empty());
    int calculated = 0;
    // Candidates whose calculation stopped carry calculation_error and are skipped. Each other
    // candidate must name the temperature class as its designation failure, and as the last item
    // of what fails.
    for (const json& c : sizing["failing"])
        if (!c.contains("calculation_error")) {
            ++calculated;
            EXPECT_EQ(c["designation_fails"], "designazione del camino: classe di temperatura") << c.dump();
            EXPECT_TRUE(c["what_fails"].get<std::string>().ends_with("designazione del camino: classe di temperatura"))
                << c.dump();
        }
    // At least one candidate was calculated, so the loop above checked something.
    EXPECT_GT(calculated, 0);
}

// A refused or missing value in each part of the plant, on standard error in
// the engineer's words (the units a person reads, a decimal comma, a figure
// readable for any double) followed by its key in the file.
TEST(en13384_cli, a_refused_or_missing_value_is_told_in_the_engineer_s_words_with_its_key)
{
    temp_folder folder;
    with_default_archive(folder);
    // Each case edits a fresh copy of this parsed example.
    const json gas = read_json(GAS);
    struct refused_case {
        const char* name;
        std::function<void(json&)> edit;
        int exit_code;
        std::string line; // the whole of standard error
    } cases[] = {
        {"altitude", [](json& j) { j["site"]["altitude_m"] = 9000; }, 2,
         "Sito, altitudine: deve essere tra -500 e 5000 m (è 9000) (site.altitude_m)"},
        {"air temperature beyond any double's text", [](json& j) { j["site"]["air_temperature_max_draught_c"] = -1e300; }, 2,
         "Sito, temperatura esterna, tiraggio massimo: deve essere tra -60 e 60 °C (è -1,00·10³⁰⁰) "
         "(site.air_temperature_max_draught_c)"},
        {"nominal efficiency", [](json& j) { j["nominal"]["efficiency_percent"] = 130; }, 2,
         "Apparecchio, carico nominale, rendimento: deve essere maggiore di 0 e al più 120 % (è 130) "
         "(nominal.efficiency_percent)"},
        {"lowest CO2", [](json& j) { j["lowest"]["co2_percent"] = 25.5; }, 2,
         "Apparecchio, carico minimo, CO₂ nei fumi: deve essere maggiore di 0 e al più 25 % (è 25,5) (lowest.co2_percent)"},
        {"user's fuel", [](json& j) {
             j["fuel"] = {{"name", "prova"}, {"f_m1", 0}, {"f_m2", 0.056}, {"f_m3", 0.036}, {"f_w", 50},
                          {"f_r1", 0.004}, {"f_r2", -0.0035}, {"f_c0", 1}, {"f_c1", 0}, {"f_c2", 0},
                          {"f_c3", 0.015}, {"dew_point_rise_k", 0}};
         }, 2, "Combustibile, f_m1: deve essere maggiore di 0 e al più 100 g·%/(kW·s) (è 0) (fuel.f_m1)"},
        {"air resistance", [](json& j) { j["air_supply"]["fixed_pa"] = -5; }, 2,
         "Aria comburente, resistenza dell'aria comburente: deve essere tra 0 e 100000 Pa (è -5) (air_supply.fixed_pa)"},
        {"air duct's segment", [&gas](json& j) {
             // An air duct of one segment, copied from the connector's first segment and then
             // given a negative length.
             j["air_supply"] = {{"segments", {gas["connector"][0]}}};
             j["air_supply"]["segments"][0]["length_m"] = -1;
         }, 2, "Aria comburente, tratto 1, lunghezza: deve essere tra 0 e 10000 m (è -1) (air_supply.segments[0].length_m)"},
        {"chimney's pressure", [](json& j) { j["chimney_pressure_class_pa"] = -1; }, 2,
         "Camino, sovrappressione ammessa, se diversa: deve essere tra 0 e 100000 Pa (è -1) (chimney_pressure_class_pa)"},
        {"connector's diameter in millimetres", [](json& j) { j["connector"][0]["diameter_m"] = 25; }, 2,
         "Canale da fumo, tratto 1, Ø: deve essere maggiore di 0 e al più 20000 mm (è 25000) (connector[0].diameter_m)"},
        {"roughness against the diameter", [](json& j) { j["chimney"][0]["roughness_m"] = 0.06; }, 2,
         "Camino, tratto 1, scabrezza: deve essere tra 0 e 50 mm (è 60) (chimney[0].roughness_m)"},
        {"a wall layer's λ", [](json& j) { j["chimney"][0]["wall"][0]["conductivity_w_mk"] = 1e-320; }, 2,
         "Camino, tratto 1, strato 1, λ: deve essere tra 0,001 e 1000 W/(m·K) (è 1,00·10⁻³²⁰) "
         "(chimney[0].wall[0].conductivity_w_mk)"},
        {"an air gap in millimetres", [](json& j) { j["chimney"][1]["wall"][1]["air_gap_m"] = -0.002; }, 2,
         "Camino, tratto 2, strato 2, spessore dell'intercapedine: deve essere tra 0 e 10000 mm (è -2) "
         "(chimney[1].wall[1].air_gap_m)"},
        {"a zone in metres", [](json& j) { j["chimney"][0]["zones"] = {{"heated", 0.5}, {"outside", 1.5}}; }, 2,
         "Camino, tratto 1, esterno: deve essere tra 0 e 9 m (è 13,5) (chimney[0].zones.outside)"},
        {"a ζ", [](json& j) { j["connector"][1]["zetas"][1] = 2000; }, 2,
         "Canale da fumo, tratto 2, ζ n. 2: deve essere tra -10 e 1000 (è 2000) (connector[1].zetas[1])"},
        {"zones that do not add up", [](json& j) { j["chimney"][0]["zones"] = {{"heated", 0.5}, {"outside", 0.25}}; }, 1,
         "Camino, tratto 1, zone: le zone sommano a 6,75 m invece dei 9 m del tratto (chimney[0].zones)"},
        {"missing heat output", [](json& j) { j["nominal"].erase("heat_output_kw"); }, 1,
         "Apparecchio, carico nominale, potenza utile: manca il valore (nominal.heat_output_kw)"},
        {"missing pressure in positive pressure", [](json& j) { j["pressure"] = "positive"; }, 1,
         "Apparecchio, carico nominale, pressione disponibile: manca il valore (nominal.pressure_pa)"},
        {"a layer not typed yet", [](json& j) { j["connector"][0]["wall"][0]["conductivity_w_mk"] = 0; }, 1,
         "Canale da fumo, tratto 1, strato 1, λ: manca il valore (connector[0].wall[0].conductivity_w_mk)"},
    };
    // Values are shown in the units a person reads. A 25 m connector diameter shows as 25000 mm
    // and a 0.06 m roughness as 60 mm. Zone shares are multiplied by the 9 m segment: 1.5 outside
    // gives 13.5 m, and 0.5 + 0.25 sums to 6.75 m.
    for (const refused_case& c : cases) {
        json project = gas;
        c.edit(project);
        // Every case uses the same file name, so the prefix on refused files is always "P.json: ".
        folder.write("P.json", project.dump());
        const command_result r = cli(folder, "P.json");
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.err;
        // A file that cannot be read names itself first; a calculation that stops does not.
        EXPECT_EQ(r.err, (c.exit_code == 2 ? "P.json: " : "") + c.line + "\n") << c.name;
    }
}
