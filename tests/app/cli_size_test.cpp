/*
 * Runs the built command-line program's size command on a small boiler project, with a hand-made
 * flue archive, and checks its text table, its JSON, its exit codes and the error for a missing
 * archive. Before each test the fixture saves the archive and writes the project record into a
 * temporary folder, and run() starts the program there. table_rows picks the candidate rows out of
 * the text output, and words splits them so that their numbers can be compared with the JSON. The
 * named chimney rows and small_boiler come from the sizing fixture.
 */
#include "app/cli_json.h"
#include "archives/archive_files.h"
#include "calc/sizing.h"
#include "platform/text.h"

#include "command_output.h"
#include "project_record.h"
#include "sizing_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

class cli_size : public testing::Test {
protected:
    void SetUp() override
    {
        // The counts checked below, such as candidates tried and passing, follow from this archive
        // and this project.
        save_flue_archive(*hand_made_archive(), folder / FLUE_ARCHIVE_FILE);
        folder.write("CALDAIA.SVL", project_record(small_boiler()));
    }
    command_result run(const std::string& args) const
    {
        return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " " + args);
    }
    temp_folder folder;
};

// The lines of the text table that hold candidates: those that start with a row number.
std::vector<std::string> table_rows(const std::string& out)
{
    // A candidate row has a right-aligned row number ending at index 3: "   7 DN200" has its first
    // non-space and the digit '7' at index 3, and " 101 210x210" has its first non-space at index
    // 1 and '1' at index 3.
    std::vector<std::string> rows;
    for (const std::string& line : split_lines(out))
        if (line.size() > 4 && line.find_first_not_of(' ') < 4 && std::isdigit(static_cast<unsigned char>(line[3])))
            rows.push_back(line);
    return rows;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    // Extraction with >> skips any run of spaces, so the padded columns give no empty words.
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

TEST_F(cli_size, text_table_lists_the_passing_chimneys_smallest_first)
{
    const command_result r = run("size --mass-flow-given CALDAIA.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Dimensionamento");
    EXPECT_EQ(lines[1], "7 sezioni provate, 3 passano");
    const std::vector<std::string> rows = table_rows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    // Rows come smallest section first, so chimney row numbers come out of order (7, 101, 3), each
    // paired with flue pipe 7.
    EXPECT_TRUE(rows[0].starts_with("   7 DN200                          circ     7 DN200")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with(" 101 210x210                        rett     7 DN200")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("   3 DN250                          circ     7 DN200")) << rows[2];
    for (const std::string& row : rows)
        EXPECT_TRUE(row.ends_with(" passa")) << row;
}

TEST_F(cli_size, json_holds_every_candidate_with_the_numbers_of_the_table)
{
    const command_result text = run("size --mass-flow-given CALDAIA.SVL");
    // The text run supplies the table, and the JSON run repeats the same search for the numbers.
    const command_result r = run("size --mass-flow-given --json CALDAIA.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["flue_pipe_search"], "kept");
    EXPECT_EQ(j["candidates_tried"], 7);
    EXPECT_EQ(j["candidates_passing"], 3);
    ASSERT_EQ(j["passing"].size(), 3u);
    ASSERT_EQ(j["failing"].size(), 4u);

    // Each passing candidate shows in the text table with the same numbers, as 1-decimal fixed point.
    const std::vector<std::string> rows = table_rows(text.out);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& c = j["passing"][i];
        EXPECT_EQ(c["passes"], true);
        EXPECT_EQ(c["failed_checks"], json::array());
        // Width 0 with 1 decimal gives the bare number as the table prints it, for example "12.3".
        std::string expected = std::to_string(c["chimney"]["row"].get<int>());
        for (const char* key : {"pz_pa", "pze_pa", "margin_pze_minus_pz_pa", "chimney_velocity_m_s",
                                "minimum_velocity_m_s", "wall_minus_dew_point_c"})
            expected += " " + fixed_text(c[key].get<double>(), 0, 1);
        const std::vector<std::string> w = words(rows[i]);
        ASSERT_GE(w.size(), 8u);
        std::string shown = w[0];
        // The six numbers are the seven words before the last, "passa"; counting from the end
        // skips the name and shape columns, whose word count can vary. With 10 words, k runs from
        // 3 to 8.
        for (std::size_t k = w.size() - 7; k + 1 < w.size(); ++k)
            shown += " " + w[k];
        EXPECT_EQ(shown, expected) << rows[i];
    }
    EXPECT_EQ(j["passing"][1]["chimney"]["shape"], "rectangular");
    EXPECT_DOUBLE_EQ(j["passing"][1]["chimney"]["inner_area_mm2"].get<double>(), 210.0 * 210);
    EXPECT_EQ(j["passing"][0]["flue_pipe"]["name"], "DN200");

    // The candidate whose calculation stopped, the NO_SIZES row, is expected last among the
    // failures, with its error in place of failed checks.
    const json& stopped = j["failing"].back();
    EXPECT_EQ(stopped["chimney"]["row"], NO_SIZES);
    EXPECT_NE(stopped["calculation_error"].get<std::string>().find("diametro idraulico"), std::string::npos);
    const struct {
        int row;
        const char* check;
    } failures[] = {{TOO_NARROW, "pressure"}, {BARE, "condensation"}, {TOO_WIDE, "velocity"}};
    // Each of these rows fails exactly one named check and carries no calculation_error, unlike
    // the stopped one.
    for (const auto& f : failures) {
        bool found = false;
        for (const json& c : j["failing"])
            if (c["chimney"]["row"] == f.row) {
                found = true;
                EXPECT_EQ(c["failed_checks"], json::array({f.check})) << f.row;
                EXPECT_FALSE(c.contains("calculation_error")) << f.row;
            }
        EXPECT_TRUE(found) << f.row;
    }
}

TEST_F(cli_size, all_pipes_tries_every_pair)
{
    const command_result r = run("size --all-pipes --json --mass-flow-given CALDAIA.SVL");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["flue_pipe_search"], "every_row");
    // --all-pipes searches the flue pipe too, so the count rises from 7 to 49, and every candidate
    // lands in exactly one of the two lists.
    EXPECT_EQ(j["candidates_tried"], 49);
    EXPECT_EQ(j["passing"].size() + j["failing"].size(), 49u);
}

TEST_F(cli_size, exit_codes)
{
    project_variables hopeless = small_boiler();
    // With generator_pressure at 5000 no candidate passes, which gives exit 1 and a list of the
    // closest ones.
    hopeless.generator_pressure = 5000;
    folder.write("ALTA.SVL", project_record(hopeless));
    // Ten zero bytes, which the program refuses as a project with exit 2 and the file's name in
    // its error.
    folder.write("CORTO.SVL", std::string(10, '\0'));
    const struct {
        std::string args;
        int exit_code;
        std::string out_part;
        std::string err_part;
    } cases[] = {
        {"size --help", 0, "sovelo-cli size [--mass-flow-given] [--all-pipes] [--json] PROJECT", ""},
        {"size --mass-flow-given ALTA.SVL", 1, "7 sezioni provate, nessuna passa: le più vicine", ""},
        {"size", 2, "", "manca il file di progetto"},
        {"size --rtf x.rtf CALDAIA.SVL", 2, "", "opzione sconosciuta: --rtf"},
        {"size NESSUNO.SVL", 2, "", "NESSUNO.SVL"},
        {"size CORTO.SVL", 2, "", "CORTO.SVL"},
    };
    for (const auto& c : cases) {
        const command_result r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        // An empty expected part is found at position 0 of any output, so an empty column in the
        // cases checks nothing.
        EXPECT_NE(r.out.find(c.out_part), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.args << "\n" << r.err;
    }
    // None passing: the closest ones are shown, largest margin first.
    const std::vector<std::string> rows = table_rows(run("size --mass-flow-given ALTA.SVL").out);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_NE(rows.back().find("senza misure"), std::string::npos) << rows.back();
}

// Missing in the current folder, the per-user folder and beside the program (a copy with no shipped archives).
TEST_F(cli_size, missing_flue_archive_is_a_file_error)
{
    // The archive is removed from the working folder, and the program copy in bin has no archives
    // beside it.
    std::filesystem::remove(folder / FLUE_ARCHIVE_FILE);
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::copy_file(SOVELO_CLI, folder / "bin" / "sovelo-cli");
    // XDG_DATA_HOME points at a folder that does not exist, which leaves the per-user place empty
    // as well, so none of the three places holds the archive.
    const command_result r =
        run_in(folder.path().string(), "env XDG_DATA_HOME=" + shell_quoted((folder / "none").string()) + " " +
                                            shell_quoted((folder / "bin" / "sovelo-cli").string()) +
                                            " size --mass-flow-given CALDAIA.SVL");
    // Exit 2 is the file-error code, and the message names the missing archive.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find(FLUE_ARCHIVE_FILE), std::string::npos) << r.err;
}
