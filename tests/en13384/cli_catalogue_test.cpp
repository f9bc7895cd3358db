// sovelo-cli en13384 --size --catalogue as a script meets it: the first
// product it proposes, applied to the project, passes the verification and
// the next smaller size of its family does not; a maker's own list; a bad
// catalogue refused by the command and by the build.
#include "command_output.h"
#include "en13384/catalogue.h"
#include "en13384/project_file.h"
#include "platform/file_io.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// The source data, the shipped catalogue among them, sit in the folder above this one.
const std::filesystem::path EXAMPLES = SOVELO_EXAMPLES_DIR;

// The command runs inside the temporary folder, so relative project and catalogue names resolve
// there. Its standard error is kept apart from its output, and its exit code is captured.
command_result cli(const temp_folder& folder, const std::string& args)
{
    return run_in(folder.path().string(), shell_quoted(SOVELO_CLI) + " en13384 " + args);
}

// json::parse throws on output that is not JSON, which fails the test.
json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

// The shipped catalogue in the folder, as the command finds it first there.
void with_shipped_catalogue(const temp_folder& folder)
{
    // copy_file with default options fails if the file already exists, so this runs once per
    // folder.
    std::filesystem::copy_file(std::filesystem::path(SOVELO_ARCHIVE_DIR) / en13384::CATALOGUE_FILE,
                               folder / en13384::CATALOGUE_FILE);
}

// Looks up a round size by its inner diameter in millimetres and returns null if none matches.
// std::get throws for a rectangular size.
const en13384::product_size* size_named(const en13384::product_family& f, double inner_mm)
{
    for (const en13384::product_size& s : f.sizes)
        if (std::abs(std::get<double>(s.inner_m) * 1000 - inner_mm) < 1e-9)
            return &s;
    return nullptr;
}

} // namespace

// For each case, the first proposed product must pass when applied and the next smaller size of
// its family must fail. That shows the proposal is the smallest size that works.
TEST(en13384_catalogue_cli, the_first_product_proposed_passes_applied_and_its_family_s_next_smaller_size_fails)
{
    temp_folder folder;
    with_shipped_catalogue(folder);
    // No shipped label fits a pellet stove (solid fuel asks for G, corrosion
    // class 3 and a pressure class P): a maker's system chimney that does.
    folder.write("pellet.csv", std::string(en13384::CATALOGUE_HEADER) + "\n" +
                                   "family,Camino inox doppia parete 50 mm per pellet,EN 1856-1,"
                                   "EN 1856-1 T400 P1 W V3 L50050 G(50),system,1.0,,,,,,,,listino di prova\n"
                                   "layer,Acciaio inossidabile austenitico,,,,,0.5,17,,,,,,listino di prova\n"
                                   "layer,Lana minerale,,,,,49.5,0.06,,,,,,listino di prova\n"
                                   "size,,,,,,,,,60,,160,,listino di prova\n"
                                   "size,,,,,,,,,80,,180,,listino di prova\n"
                                   "size,,,,,,,,,100,,200,,listino di prova\n"
                                   "size,,,,,,,,,130,,230,,listino di prova\n"
                                   "size,,,,,,,,,150,,250,,listino di prova\n");
    // Builds a change that sets both heat outputs, so one example can be sized at other loads.
    const auto outputs = [](double nominal_kw, double lowest_kw) {
        return [=](json& p) {
            p["nominal"]["heat_output_kw"] = nominal_kw;
            p["lowest"]["heat_output_kw"] = lowest_kw;
        };
    };
    // An empty catalogue leaves the option without a file, so the command finds the shipped copy
    // in the folder. The expected name is then CATALOGUE_FILE.
    const struct {
        const char* name;
        const char* example;
        const char* catalogue; // empty: the shipped one
        std::function<void(json&)> change;
    } cases[] = {
        {"gas_35_kw", "gas_boiler_masonry.json", "", outputs(35, 12)},
        {"gas_45_kw", "gas_boiler_masonry.json", "", outputs(45, 15)},
        {"pellets", "pellet_stove_outdoor.json", "pellet.csv", [](json&) {}},
        {"pellets_20_kw", "pellet_stove_outdoor.json", "pellet.csv", outputs(20, 6)},
    };
    for (const auto& c : cases) {
        json project = read_json(EXAMPLES / c.example);
        c.change(project);
        const std::string file = std::string(c.name) + ".json";
        folder.write(file, project.dump());
        // The first character decides: an empty name falls back on the shipped file.
        const std::string catalogue = *c.catalogue ? c.catalogue : en13384::CATALOGUE_FILE;
        const std::string option = "--size --catalogue " + std::string(c.catalogue) + " ";
        const command_result r = cli(folder, option + "--json " + file);
        // Exit code 0 means at least one product passes. The error stream and output are printed
        // to explain a failure.
        ASSERT_EQ(r.exit_code, 0) << c.name << "\n" << r.err << r.out;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["catalogue"], catalogue) << c.name;
        ASSERT_FALSE(j["passing"].empty()) << c.name;
        // The test reads the same catalogue itself to get back the family and its sizes from the
        // names in the JSON.
        const std::vector<en13384::product_family> families = en13384::read_catalogue(folder / catalogue);
        const json& first = j["passing"][0];
        const auto family = std::find_if(families.begin(), families.end(),
                                         [&](const en13384::product_family& f) { return f.name == first["family"]; });
        ASSERT_NE(family, families.end()) << c.name;
        // Only diameter_mm is read, so the first product must be a round size.
        const double inner_mm = first["inner_size"]["diameter_mm"];
        const en13384::product_size* size = size_named(*family, inner_mm);
        ASSERT_NE(size, nullptr) << c.name << " " << inner_mm;
        // No product of any family passes smaller than the first.
        for (const json& other : j["passing"])
            EXPECT_GE(other["inner_area_m2"].get<double>(), first["inner_area_m2"].get<double>()) << c.name;

        // The project is read from the changed file written above, not from the example.
        const en13384::plant p = en13384::read_project(folder / file);
        // Each size is applied to the plant, written as applied.json and checked by the plain
        // verification. Exit code 0 is a pass and 1 a failure.
        const auto verdict = [&](const en13384::product_size& s) {
            const std::optional<en13384::plant> applied = en13384::with_product(p, *family, s);
            EXPECT_TRUE(applied) << c.name;
            en13384::write_project(*applied, folder / "applied.json");
            return cli(folder, "applied.json").exit_code;
        };
        EXPECT_EQ(verdict(*size), 0) << c.name << " " << first["family"] << " " << inner_mm;
        // Picks the largest inner size strictly below the first product's, that is, the next
        // smaller one in its family.
        const en13384::product_size* smaller = nullptr;
        for (const en13384::product_size& s : family->sizes)
            if (std::get<double>(s.inner_m) < std::get<double>(size->inner_m) &&
                (smaller == nullptr || std::get<double>(s.inner_m) > std::get<double>(smaller->inner_m)))
                smaller = &s;
        // If the first product is its family's smallest, there is nothing below it to fail, and
        // the test cannot show the proposal is minimal.
        ASSERT_NE(smaller, nullptr) << c.name << ": the first product is its family's smallest";
        EXPECT_EQ(verdict(*smaller), 1) << c.name << " " << en13384::size_text(*smaller);

        // The text's first row is the same product, its family's number before it.
        const command_result text = cli(folder, option + file);
        ASSERT_EQ(text.exit_code, 0) << c.name;
        // A row starts with three spaces, the family's 1-based position in the catalogue, then the
        // size text.
        const std::string row = "   " + std::to_string(family - families.begin() + 1) + " " + en13384::size_text(*size);
        // The search starts at the table's heading line, "fam. ...".
        const std::size_t heads = text.out.find("\nfam. ");
        ASSERT_NE(heads, std::string::npos) << c.name;
        // The row must start right after the heading's own newline, so it is the table's first
        // row.
        EXPECT_EQ(text.out.find('\n' + row, heads), text.out.find('\n', heads + 1)) << c.name << "\n" << text.out;
    }
}

// The shipped catalogue against the gas example: exit code 1 when no product passes, with the
// closest ones listed and the failing check named.
TEST(en13384_catalogue_cli, no_product_passes_the_gas_example_s_maximum_draught_and_the_closest_are_listed)
{
    temp_folder folder;
    with_shipped_catalogue(folder);
    folder.write("gas.json", read_json(EXAMPLES / "gas_boiler_masonry.json").dump());
    const command_result r = cli(folder, "--size --catalogue gas.json");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.out.find("nessun prodotto supera ogni verifica"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Nessun prodotto passa; i più vicini, dal più vicino:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tiraggio massimo al carico nominale"), std::string::npos) << r.out;
}

TEST(en13384_catalogue_cli, a_maker_s_list_is_read_from_its_file_and_a_label_that_does_not_fit_is_listed_with_why)
{
    temp_folder folder;
    json project = read_json(EXAMPLES / "pellet_stove_outdoor.json");
    // Wet operation and a steel-lined masonry shaft, as in the library test, so the polypropylene
    // liner fits its opening.
    project["site"]["wet"] = true;
    for (json& s : project["chimney"]) { // a liner in a masonry shaft
        s["wall"] = json::parse(R"([{"thickness_m": 0.0005, "conductivity_w_mk": 17}, {"air_gap_m": 0.05},
                                    {"thickness_m": 0.12, "resistance_m2k_w": 0.16}])");
        // Unlike the library test, every segment stays heated, with none outside.
        s["zones"] = json{{"heated", 1}};
    }
    folder.write("stove.json", project.dump());
    folder.write("listino.csv", std::string(en13384::CATALOGUE_HEADER) + "\n" +
                                    "family,Intubamento rigido in polipropilene,EN 14471,EN 14471 T120 P1 W V1 O30,"
                                    "liner,1.0,,,,,,,,listino di prova\n"
                                    "layer,Polipropilene,,,,,2,0.22,,,,,,listino di prova\n"
                                    "size,,,,,,,,,60,,64,,listino di prova\n"
                                    "size,,,,,,,,,80,,84,,listino di prova\n");
    // The file before or after the project's, and no shipped catalogue anywhere near.
    for (const std::string args : {"--size --catalogue listino.csv stove.json", "stove.json --size --catalogue listino.csv"}) {
        // --json is appended after either order of arguments.
        const command_result r = cli(folder, args + " --json");
        EXPECT_EQ(r.exit_code, 1) << args << "\n" << r.err; // nothing passes
        const json j = json::parse(r.out);
        EXPECT_EQ(j["catalogue"], "listino.csv");
        EXPECT_TRUE(j["passing"].empty());
        ASSERT_FALSE(j["label_unfit"].empty()) << r.out;
        // The smallest that the method passes fails on its label alone.
        const json& pp = j["label_unfit"][0];
        EXPECT_EQ(pp["passes"], false);
        // A label-only failure is reported under the chimney's designation.
        EXPECT_TRUE(pp["what_fails"].get<std::string>().starts_with("designazione del camino: "));
        // The array is searched as dumped JSON text, so each reason is matched wherever it sits.
        const std::string why = pp["label_failures"].dump();
        EXPECT_NE(why.find("classe di temperatura: dichiarata T120 (120 °C)"), std::string::npos) << why;
    }
    // The text form carries the same reason as the JSON.
    const command_result text = cli(folder, "--size --catalogue listino.csv stove.json");
    EXPECT_NE(text.out.find("etichetta non idonea: classe di temperatura: dichiarata T120"), std::string::npos)
        << text.out;
}

TEST(en13384_catalogue_cli, a_bad_catalogue_is_refused_by_the_command_and_by_the_build_naming_file_and_line)
{
    temp_folder folder;
    folder.write("gas.json", read_json(EXAMPLES / "gas_boiler_masonry.json").dump());
    const std::string bad = std::string(en13384::CATALOGUE_HEADER) + "\n" +
                            "family,Prova,EN 1856-1,EN 1856-1 T200 P1 W V2 G(50),system,uno,,,,,,,,fonte\n";
    folder.write("listino.csv", bad);
    const command_result r = cli(folder, "--size --catalogue listino.csv gas.json");
    // Exit code 2 is a refused input, with one error line naming the file and the line and nothing
    // on standard output.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "Il file \"listino.csv\", riga 2: roughness_mm «uno» non è un numero maggiore di 0 e fino a 20.\n");
    EXPECT_TRUE(r.out.empty());

    // The shipped name in the working folder comes before the default one.
    folder.write(en13384::CATALOGUE_FILE, bad);
    // Without a file after --catalogue, the command reads CATALOGUE_FILE from the working folder.
    const command_result own = cli(folder, "--size --catalogue gas.json");
    EXPECT_EQ(own.exit_code, 2);
    EXPECT_NE(own.err.find(std::string("\"") + en13384::CATALOGUE_FILE + "\", riga 2"), std::string::npos) << own.err;

    // --catalogue alone, with --all-connectors or with no project file is refused with the same
    // exit code 2.
    EXPECT_EQ(cli(folder, "--catalogue gas.json").exit_code, 2);
    EXPECT_EQ(cli(folder, "--size --all-connectors --catalogue gas.json").exit_code, 2);
    EXPECT_EQ(cli(folder, "--size --catalogue listino.csv").exit_code, 2) << "the list is no project";

    // The build's own check: make_archives stops on the line.
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    // The other four data files are copied as they are, so only the catalogue can stop the build.
    for (const char* name : {"climate.csv", "discontinuities.csv", "flue_sections.csv", "wall_materials.csv"})
        std::filesystem::copy_file(EXAMPLES.parent_path() / name, data / name);
    folder.write("data/product_catalogue.csv", bad);
    const command_result built = run_in(folder.path().string(), shell_quoted(SOVELO_MAKE_ARCHIVES) + " data out");
    // make_archives exits with 1, not 2, and names the bad line on its error stream.
    EXPECT_EQ(built.exit_code, 1);
    EXPECT_NE(built.err.find("product_catalogue.csv\", riga 2: roughness_mm «uno»"), std::string::npos) << built.err;
}
