// sovelo-cli en13384 as a script meets it: text, JSON, RTF and PDF of the
// shipped examples, and the exit codes.
#include "command_output.h"
#include "platform/text.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using json = nlohmann::json;

const std::string GAS = std::string(SOVELO_EXAMPLES_DIR) + "/gas_boiler_masonry.json";
const std::string PELLETS = std::string(SOVELO_EXAMPLES_DIR) + "/pellet_stove_outdoor.json";

command_result cli(const temp_folder& folder, const std::string& args)
{
    return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " en13384 " + args);
}

} // namespace

TEST(en13384_cli, the_gas_example_passes_and_its_json_matches_its_text)
{
    temp_folder folder;
    const command_result text = cli(folder, shell_quoted(GAS));
    ASSERT_EQ(text.exit_code, 0) << text.err;
    const std::vector<std::string> lines = split_lines(text.out);
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "VERIFICA DEL CAMINO SECONDO UNI EN 13384-1");
    EXPECT_NE(text.out.find("Combustibile : gas naturale H, rete tipica, coefficienti ricavati"), std::string::npos);
    EXPECT_NE(text.out.find("tiraggio disponibile P_Z = "), std::string::npos);
    EXPECT_EQ(lines.back(), "ESITO: il camino è verificato a entrambi i carichi.");

    const command_result out = cli(folder, "--json " + shell_quoted(GAS));
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const json j = json::parse(out.out);
    EXPECT_EQ(j["report"].get<std::vector<std::string>>(), lines);
    EXPECT_EQ(j["fuel"]["source"], "derived");
    EXPECT_EQ(j["project"]["site"]["coastal"], false);
    EXPECT_TRUE(j["project"]["lowest"].contains("flue_gas_mass_flow_g_s"));
    EXPECT_EQ(j["warnings"].size(), 2u);
    for (const char* load : {"nominal", "lowest"}) {
        const json& r = j["results"][load];
        for (const char* key : {"pressure_ok", "max_pressure_ok", "temperature_ok", "p_z_pa", "p_ze_pa", "p_zmax_pa",
                                "p_zemax_pa", "p_h_pa", "p_r_pa", "p_l_pa", "p_fv_pa", "p_b_pa", "p_w_pa", "t_ob_c",
                                "t_iob_c", "t_ig_c", "t_sp_c", "mass_flow_g_s", "velocity_m_s"})
            EXPECT_TRUE(r.contains(key)) << load << " " << key;
        EXPECT_FALSE(r.contains("p_zo_pa"));
        const json& lo = r["states"]["minimum_draught"];
        const json& hi = r["states"]["maximum_draught"];
        EXPECT_EQ(r["p_h_pa"], lo["p_h_pa"]);
        EXPECT_EQ(r["p_fv_pa"], lo["p_fv_pa"]);
        EXPECT_EQ(r["t_iob_c"], hi["t_iob_c"]);
        EXPECT_DOUBLE_EQ(r["p_z_pa"].get<double>(), lo["p_h_pa"].get<double>() - lo["p_r_pa"].get<double>() -
                                                         lo["p_l_pa"].get<double>());
        EXPECT_DOUBLE_EQ(r["p_zmax_pa"].get<double>(), hi["p_h_pa"].get<double>() - hi["p_r_pa"].get<double>());
        EXPECT_EQ(r["t_ig_c"], 0); // wet operation
        EXPECT_EQ(lo["segments"].size(), 4u);
    }
}

TEST(en13384_cli, the_positive_pressure_example_reports_its_own_keys)
{
    temp_folder folder;
    const command_result out = cli(folder, "--json " + shell_quoted(PELLETS));
    ASSERT_EQ(out.exit_code, 0) << out.err;
    const json r = json::parse(out.out)["results"]["lowest"];
    for (const char* key : {"p_zo_pa", "p_zoe_pa", "p_zomin_pa", "p_zoemin_pa"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_FALSE(r.contains("p_z_pa"));
    EXPECT_EQ(r["states"]["minimum_draught"]["segments"][0]["section"], "air_supply");
    EXPECT_EQ(json::parse(out.out)["fuel"]["source"], "published");
}

TEST(en13384_cli, rtf_and_pdf_carry_the_report_lines)
{
    temp_folder folder;
    const command_result r = cli(folder, "--rtf out.rtf --pdf out.pdf " + shell_quoted(GAS));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> rtf = unrtf_text((folder / "out.rtf").string());
    for (std::string& line : rtf)
        line = cp1252_to_utf8(line);
    EXPECT_EQ(rtf, split_lines(r.out));
    const std::string pdf = command_output("pdftotext -layout " + shell_quoted((folder / "out.pdf").string()) + " -");
    EXPECT_NE(pdf.find("VERIFICA DEL CAMINO SECONDO UNI EN 13384-1"), std::string::npos);
    EXPECT_NE(pdf.find("ESITO: il camino è verificato a entrambi i carichi."), std::string::npos);
}

TEST(en13384_cli, exit_codes_tell_a_failed_check_from_a_bad_file_or_usage)
{
    temp_folder folder;
    std::ifstream in(GAS);
    json project = json::parse(in);
    project["nominal"]["draught_pa"] = 500;
    folder.write("fails.json", project.dump());
    project["chimney"][1]["zones"]["heated"] = 0.2;
    folder.write("invalid.json", project.dump());
    project["chimney"][1]["zones"]["heated"] = 0;
    project["fuel"] = {{"name", "prova"}, {"f_m1", 3.6}, {"f_m2", 0.056}, {"f_m3", 0.036}, {"f_w", 50},
                       {"f_r1", 0.004}, {"f_r2", -0.0035}, {"f_c0", -1000}, {"f_c1", 0}, {"f_c2", 0},
                       {"f_c3", 0.015}, {"dew_point_rise_k", 0}};
    folder.write("stops.json", project.dump()); // c_p below zero

    struct exit_case {
        std::string args;
        int exit_code;
        std::string in_out, in_err;
    } cases[] = {
        {"fails.json", 1, "NON verificata", ""},
        {"--json fails.json", 1, "\"pressure_ok\": false", ""},
        {"invalid.json", 2, "", "invalid.json: chimney[1].zones: le quote sommano a 1.2 invece di 1"},
        {"stops.json", 1, "", "connector[0]: alla temperatura media di"},
        {"missing.json", 2, "", "missing.json"},
        {"", 2, "", "manca il file di progetto"},
        {"--xml " + shell_quoted(GAS), 2, "", "opzione sconosciuta: --xml"},
        {"--rtf", 2, "", "manca il nome del file dopo --rtf"},
        {"a.json b.json", 2, "", "un solo file di progetto"},
        {"--help", 0, "Uso: sovelo-cli en13384", ""},
    };
    for (const exit_case& c : cases) {
        const command_result r = cli(folder, c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.in_out), std::string::npos) << c.args;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << c.args << "\n" << r.err;
    }
}
