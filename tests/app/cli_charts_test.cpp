/*
 * Runs the built sovelo-cli charts command in a temporary folder and checks what it writes. A good
 * run puts one file per CHART_NAMES entry into the asked folder, in SVG by default or in PNG or
 * PDF on request, with titles that name the fuel. Refused usage exits 2 and never makes the
 * folder, and help lists the command. The fixture's run builds each command line and runs it
 * inside the folder, and written lists a subfolder, so tests compare whole sorted name lists.
 */
#include "command_output.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The file stems the command writes, one per chart; the first test expects exactly these with
// .svg, so a chart added or renamed must be listed here too.
const char* const CHART_NAMES[] = {"mass_flow_chart",    "excess_air_chart",   "dew_point_chart",
                                   "specific_heat_chart", "viscosity_chart",    "conductivity_chart",
                                   "atmospheric_pressure_chart", "supply_pressure_chart"};

class cli_charts : public testing::Test {
protected:
    // Args are appended unquoted, so blanks split them into separate arguments as the shell does;
    // the temporary folder is the working directory, so relative output folders land inside it.
    command_result run(const std::string& args) const
    {
        return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " charts " + args);
    }
    std::vector<std::string> written(const std::string& dir) const
    {
        std::vector<std::string> names;
        // The error-code overload of directory_iterator makes a folder that was never made give an
        // empty list instead of throwing, so the comparison fails readably.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder / dir, ignored))
            names.push_back(entry.path().filename().string());
        // Directory entries come in no set order; sorting makes the list comparable with an
        // equally sorted expectation.
        std::sort(names.begin(), names.end());
        return names;
    }
    temp_folder folder;
};

} // namespace

TEST_F(cli_charts, writes_the_eight_charts_of_the_fuel_as_svg_titled_files)
{
    // Fuel 1 is the one whose titles read Carbone below; a good run prints nothing on either
    // stream.
    const command_result r = run("--fuel 1 grafici");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    std::vector<std::string> expected;
    for (const char* name : CHART_NAMES)
        expected.push_back(std::string(name) + ".svg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written("grafici"), expected);

    const std::string mass_flow = folder.read("grafici/mass_flow_chart.svg");
    EXPECT_NE(mass_flow.find("<title>portata in massa dei fumi per Carbone</title>"), std::string::npos);
    // With no --size the SVG canvas is 1024 by 705 units.
    EXPECT_NE(mass_flow.find("viewBox=\"0 0 1024 705\""), std::string::npos);
    EXPECT_NE(mass_flow.find("> co2%=10</text>"), std::string::npos);
    EXPECT_NE(folder.read("grafici/supply_pressure_chart.svg")
                  .find("<title>Pressione alimentazione in funzione della potenza al focolare per Carbone</title>"),
              std::string::npos);
}

TEST_F(cli_charts, the_second_fuel_by_default_and_the_size_and_format_asked_for)
{
    // With no --fuel the titles name gasolio, the fuel the test name calls the second.
    ASSERT_EQ(run("a").exit_code, 0);
    EXPECT_NE(folder.read("a/dew_point_chart.svg").find("<title>Temperatura di rugiada in funzione co2% per gasolio</title>"),
              std::string::npos);

    const command_result r = run("--size 800x600 --format png --fuel 4 b");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(written("b").size(), 8u);
    const std::string png = folder.read("b/excess_air_chart.png");
    // A PNG starts with the byte 0x89 followed by the letters PNG.
    ASSERT_TRUE(png.starts_with("\x89PNG"));
    // Width and height, big-endian, in the IHDR chunk.
    const auto be32 = [&](std::size_t at) {
        // Bytes are joined most significant first; each char passes through uint8_t so a byte
        // above 0x7F does not sign-extend into the high bits.
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    // The 8-byte signature is followed by the IHDR length and type, 4 bytes each, so the width
    // sits at offset 16 and the height at 20.
    EXPECT_EQ(be32(16), 800u);
    // The asked box is 800x600 but the file is 537 high, so the output does not simply take the
    // asked height; this pins the figure.
    EXPECT_EQ(be32(20), 537u);

    ASSERT_EQ(run("--format pdf c").exit_code, 0);
    // Needs the external pdfinfo tool on the path; its report carries the document title and the
    // page count.
    const std::string info = command_output("pdfinfo " + shell_quoted((folder / "c/viscosity_chart.pdf").string()));
    EXPECT_NE(info.find("viscosita cinematica in funzione della temperatura"), std::string::npos) << info;
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // stoi skips the blanks after "Pages:" and stops at the newline; each chart must be a single
    // page.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
}

TEST_F(cli_charts, bad_usage_exits_2_with_a_message_and_writes_nothing)
{
    // Every case uses d as its folder, or none, so one check after each run shows that refused
    // usage made nothing.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--fuel 0 d", "combustibile non valido: 0 (da 1 a 5)"},
        {"--fuel 6 d", "combustibile non valido: 6 (da 1 a 5)"},
        {"--fuel gas d", "combustibile non valido: gas (da 1 a 5)"},
        {"--fuel", "manca il valore dopo --fuel"},
        {"--size 1024 d", "dimensione non valida: 1024"},
        {"--size 100x100 d", "dimensione non valida: 100x100"},
        {"--size 5000x768 d", "dimensione non valida: 5000x768"},
        {"--format gif d", "formato sconosciuto: gif (svg, png o pdf)"},
        {"--colour d", "opzione sconosciuta: --colour"},
        {"d e", "una sola cartella, non anche e"},
        {"", "manca la cartella dei grafici"},
    };
    for (const auto& c : cases) {
        const command_result r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("Uso: sovelo-cli charts"), std::string::npos) << c.args;
        // Refusal happens before any folder is made, even when the folder argument itself was
        // acceptable.
        EXPECT_FALSE(fs::exists(folder / "d")) << c.args;
    }
}

TEST_F(cli_charts, a_folder_that_cannot_be_made_exits_2)
{
    // A plain file sits where the parent folder of file/grafici would have to be, so making that
    // folder fails.
    folder.write("file", "x");
    const command_result r = run("file/grafici");
    // A folder that cannot be made counts as a problem of the user's files, exit 2, not an
    // internal error.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("Impossibile creare la cartella"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(cli_charts, help)
{
    const command_result r = run("--help");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.starts_with("Uso: sovelo-cli charts [--fuel N] [--size LxA] [--format svg|png|pdf] CARTELLA\n"));
    // The general help must list charts on its own line indented by two spaces.
    const command_result general = run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " --help");
    EXPECT_NE(general.out.find("\n  charts "), std::string::npos) << general.out;
}
