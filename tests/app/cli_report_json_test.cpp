/*
 * Runs the built command-line program on a copy of the example project, with the shipped flue and
 * discontinuity archives beside it, and checks its report output as JSON. Before each test the
 * fixture copies those files into a fresh temporary folder, and run() starts the program there
 * through a shell. One test checks that every JSON number, formatted by fixed_text at the report's
 * width and decimals, matches the text after its label on the report lines. Another builds a
 * project with no flue-pipe section to check the stopped-calculation path. The last reads the
 * dynamic loader's trace to see which output paths load Qt libraries.
 */
#include "app/cli_json.h"
#include "archives/archive_files.h"
#include "platform/text.h"

#include "command_output.h"
#include "project_record.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class cli_json : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {FLUE_ARCHIVE_FILE, DISCONTINUITY_ARCHIVE_FILE})
            fs::copy_file(fs::path(SOVELO_ARCHIVE_DIR) / name, folder / name);
        fs::copy_file(SOVELO_EXAMPLE_PROJECT, folder / "ESEMPIO.SVL");
    }
    // The environment text is pasted in front of the command as it is, so it must end with a
    // space, as "LD_DEBUG=libs " does.
    command_result run(const std::string& args, const std::string& environment = "") const
    {
        return run_in(folder.path().string(), environment + shell_quoted(SOVELO_CLI) + " " + args);
    }
    temp_folder folder;
};

// The value written after a label on the n-th report line that starts with it.
std::string value_after(const std::vector<std::string>& lines, const std::string& label, int occurrence)
{
    // The countdown runs only on lines that start with the label, and the post-decrement compares
    // before it counts down: with occurrence 1, the first match tests 1 == 0 and leaves 0, and the
    // second match tests 0 == 0 and is returned.
    for (const std::string& line : lines)
        if (line.starts_with(label) && occurrence-- == 0)
            return line.substr(label.size());
    // No formatted number can equal this text, so a missing label fails the comparison and shows
    // which label it was.
    return "(no line " + label + ")";
}

} // namespace

TEST_F(cli_json, report_json_holds_the_numbers_of_the_report_lines)
{
    const command_result r = run("report --json ESEMPIO.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // parse throws on output that is not JSON, which fails the test there.
    const json j = json::parse(r.out);
    EXPECT_TRUE(j["calculation_error"].is_null());
    const std::vector<std::string> lines = j["report_lines"].get<std::vector<std::string>>();

    // The same lines as the text report (the date line may have moved on by a second).
    std::vector<std::string> text = split_lines(run("report ESEMPIO.SVL").out);
    ASSERT_EQ(lines.size(), text.size());
    EXPECT_TRUE(std::equal(lines.begin() + 1, lines.end(), text.begin() + 1));

    // Each row links a report label, and which of its matching lines to use, to a JSON pointer and
    // to the width and decimals the report prints that number with; "Sezione" is read at its
    // second line, the chimney's.
    const struct {
        const char* label;
        int occurrence;
        json::json_pointer key;
        int width, decimals;
    } numbers[] = {
        {"»Potenza al focolare[kw]:", 0, json::json_pointer("/inputs/heat_input_kw"), 8, 1},
        {"portata fumi               [kg/s]   :", 0, json::json_pointer("/results/mass_flow_kg_s"), 10, 5},
        {"Velocità minima  consentita    [m/s]:", 0, json::json_pointer("/results/minimum_velocity_m_s"), 8, 1},
        {"Sezione          [mm²]:", 1, json::json_pointer("/chimney/results/inner_area_mm2"), 10, 0},
        {"Velocità         [m/s]:", 0, json::json_pointer("/flue_pipe/results/gas_velocity_m_s"), 10, 1},
        {"velocità fumi   [m/s]:", 0, json::json_pointer("/chimney/results/gas_velocity_m_s"), 8, 1},
        {"t parete interna       [C]:", 0, json::json_pointer("/results/chimney_wall_temperature_c"), 8, 1},
        {"temperatura di rugiada [C]:", 0, json::json_pointer("/results/dew_point_temperature_c"), 8, 1},
        {"Pz  :", 0, json::json_pointer("/results/pz_pa"), 8, 1},
        {"Pze :", 0, json::json_pointer("/results/pze_pa"), 8, 1},
    };
    // The JSON double is rendered as the report renders it, so equal text means both outputs carry
    // the same rounded value.
    for (const auto& n : numbers)
        EXPECT_EQ(value_after(lines, n.label, n.occurrence), fixed_text(j[n.key].get<double>(), n.width, n.decimals))
            << n.label;
    EXPECT_EQ(j["inputs"]["fuel_name"], "gasolio");
    EXPECT_EQ(j["chimney"]["row"], 3);
    EXPECT_EQ(j["chimney"]["shape"], "circular");
    EXPECT_EQ(j["results"]["verification_positive"], true);
}

TEST_F(cli_json, a_stopped_calculation_gives_its_message_and_exit_1)
{
    project_variables no_pipe;
    set_default_project(no_pipe);
    // A pipe code of 0 leaves the flue pipe with no section, which stops the calculation with the
    // message checked below.
    no_pipe.pipe.code = 0;
    folder.write("NOPIPE.SVL", project_record(no_pipe));
    const command_result r = run("report --json NOPIPE.SVL");
    EXPECT_EQ(r.exit_code, 1);
    const json j = json::parse(r.out);
    const std::string error = j["calculation_error"].get<std::string>();
    EXPECT_TRUE(error.starts_with("Calcolo interrotto: nessuna sezione scelta per il canale da fumo")) << error;
    // The same message also goes to standard error.
    EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    // A stopped run still writes every part of the JSON: no report lines, flue-pipe row 0 and the
    // inputs from set_default_project.
    EXPECT_EQ(j["report_lines"], json::array());
    EXPECT_EQ(j["flue_pipe"]["row"], 0);
    EXPECT_EQ(j["inputs"]["heat_input_kw"], 1200);
}

// The loader's trace lists every library a run loads: the text paths load no Qt.
TEST_F(cli_json, text_paths_load_no_qt_library)
{
    for (const char* args : {"report ESEMPIO.SVL", "report --rtf out.rtf ESEMPIO.SVL", "report --json ESEMPIO.SVL",
                             "size ESEMPIO.SVL", "size --json --all-pipes ESEMPIO.SVL"}) {
        // LD_DEBUG=libs makes the dynamic loader trace each library it loads to standard error.
        const command_result r = run(args, "LD_DEBUG=libs ");
        EXPECT_EQ(r.exit_code, 0) << args;
        // Without the trace, the libQt check below would pass on empty output, so the presence of
        // libc.so is checked first.
        EXPECT_NE(r.err.find("libc.so"), std::string::npos) << args; // the trace is there
        EXPECT_EQ(r.err.find("libQt"), std::string::npos) << args;
    }
    // PDF output is the one path here that is expected to load Qt's GUI library and write the
    // file.
    const command_result pdf = run("report --pdf out.pdf ESEMPIO.SVL", "LD_DEBUG=libs ");
    EXPECT_EQ(pdf.exit_code, 0);
    EXPECT_NE(pdf.err.find("libQt6Gui"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "out.pdf"));
}
