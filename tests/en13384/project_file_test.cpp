// The project file: the shipped examples, a round trip, the defaults of
// optional keys, and refusals that name their place.
#include "en13384/project_file.h"
#include "en13384/verification.h"

#include "platform/file_io.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace en13384;

namespace {

// The smallest project the tests accept: the fuel named by its key, no connecting pipe, one
// chimney segment and only the required keys. Every optional key therefore reads its default, and
// each refusal below is a single edit of this text.
const char* const MINIMAL = R"({"format": "sovelo-en13384", "version": 1,
  "fuel": "wood", "site": {"altitude_m": 400, "wet": false},
  "nominal": {"heat_output_kw": 10, "efficiency_percent": 80, "co2_percent": 10, "flue_gas_temperature_c": 200,
              "draught_pa": 5, "max_draught_pa": 20},
  "connector": [],
  "chimney": [{"length_m": 6, "height_m": 6, "diameter_m": 0.15, "roughness_m": 0.002}]})";

// MINIMAL with one edit: the text at `find` replaced by `put`.
std::string edited(const std::string& find, const std::string& put)
{
    // Only the first occurrence of `find` is replaced. The EXPECT_NE reports a `find` that MINIMAL
    // does not contain, naming the text searched for.
    std::string text = MINIMAL;
    const std::size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    return text.replace(at, find.size(), put);
}

} // namespace

// Equality is checked on the serialized form from project_json, not on the plant itself. Every
// field that write_project emits must read back to the same JSON.
TEST(en13384_project_file, the_examples_read_and_survive_a_round_trip)
{
    temp_folder folder;
    for (const char* name : {"gas_boiler_masonry.json", "pellet_stove_outdoor.json"}) {
        const plant p = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / name);
        EXPECT_FALSE(p.project.title.empty());
        const std::filesystem::path copy = folder.path() / name;
        write_project(p, copy);
        const plant again = read_project(copy);
        EXPECT_EQ(project_json(again), project_json(p)) << name;
        // The file on disk carries the format tag that parse_project requires, so a written copy
        // is always readable by the same reader.
        EXPECT_EQ(nlohmann::json::parse(read_file(copy))["format"], "sovelo-en13384");
    }
    const plant gas = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
    EXPECT_EQ(gas.fuel.key, "natural_gas");
    // The ASSERTs stop the test before the indexed accesses below. std::get then throws if a layer
    // was read as another variant alternative, which also fails the test.
    ASSERT_EQ(gas.chimney.size(), 2u);
    ASSERT_EQ(gas.chimney[0].wall.size(), 3u);
    // Exact equality: the reader must keep the file's decimal values as written, with no unit
    // conversion or rounding.
    EXPECT_EQ(std::get<air_gap_layer>(gas.chimney[0].wall[1]).width_m, 0.0495);
    EXPECT_EQ(std::get<resistance_layer>(gas.chimney[0].wall[2]).resistance_m2k_w, 0.16);
    EXPECT_EQ(gas.chimney[1].zones.outside, 1);
    EXPECT_EQ(gas.chimney[1].zones.heated, 0);
}

// A layer whose λ came from the materials list keeps the material's name for the report;
// a λ typed by hand writes no name, so such files read as before.
TEST(en13384_project_file, a_layer_keeps_the_name_of_its_listed_material)
{
    temp_folder folder;
    plant p = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
    // Setting a name on the first chimney layer only. The connecting pipe's layer stays unnamed,
    // so the file must then omit its "material" key.
    std::get<conducting_layer>(p.chimney[0].wall[0]).material = "Acciaio inox AISI 316";
    write_project(p, folder.path() / "named.json");
    const plant again = read_project(folder.path() / "named.json");
    EXPECT_EQ(std::get<conducting_layer>(again.chimney[0].wall[0]).material, "Acciaio inox AISI 316");
    const nlohmann::json file = nlohmann::json::parse(read_file(folder.path() / "named.json"));
    EXPECT_EQ(file["chimney"][0]["wall"][0]["material"], "Acciaio inox AISI 316");
    EXPECT_FALSE(file["connector"][0]["wall"][0].contains("material"));

    std::string text = read_file(folder.path() / "named.json");
    // The quoted name is 23 characters, 21 letters plus two quotes. Replacing it with 316 turns
    // the material into a JSON number, which the reader must refuse.
    text.replace(text.find("\"Acciaio inox AISI 316\""), 23, "316");
    folder.write("number.json", text);
    try {
        read_project(folder.path() / "number.json");
        ADD_FAILURE() << "a material named by a number was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("chimney[0].wall[0].material: attesa una stringa di testo"), std::string::npos)
            << e.what();
    }
}

TEST(en13384_project_file, optional_keys_take_their_defaults)
{
    // Defaults worth knowing: minimum-draught air at 15 °C and maximum-draught air at −15 °C,
    // negative pressure, no air supply, and a segment wholly in the heated zone with no wall
    // layers, zetas or roof insulation.
    const plant p = parse_project(MINIMAL);
    EXPECT_EQ(p.fuel.source, fuel_source::published);
    EXPECT_EQ(p.site.air_temperature_min_draught_c, 15);
    EXPECT_EQ(p.site.air_temperature_max_draught_c, -15);
    EXPECT_FALSE(p.site.outdoor_wall_temperature_c);
    EXPECT_FALSE(p.site.coastal || p.site.adverse_outlet || p.site.ventilated_gap || p.site.supervised);
    EXPECT_EQ(p.pressure, pressure_mode::negative);
    EXPECT_FALSE(p.chimney_pressure_class_pa);
    EXPECT_FALSE(p.lowest);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(p.supply));
    const segment& s = p.chimney[0];
    EXPECT_EQ(s.zones.heated, 1);
    EXPECT_EQ(s.zones.boiler_room + s.zones.unheated + s.zones.outside, 0);
    EXPECT_TRUE(s.wall.empty() && s.zetas.empty());
    EXPECT_FALSE(s.outer_diameter_m);
    EXPECT_EQ(s.roof_insulation_m2k_w, 0);

    // A fuel written as an object instead of a key is read as fuel_source::declared, and its row
    // takes the object's fields, including its name.
    const plant declared = parse_project(edited(R"("fuel": "wood")",
        R"("fuel": {"name": "cippato", "f_m1": 7, "f_m2": 0.08, "f_m3": 0.001, "f_w": 80, "f_r1": 0.004,
                     "f_r2": -0.004, "f_c0": 15, "f_c1": 0.016, "f_c2": -0.00001, "f_c3": 0.011, "dew_point_rise_k": 2})"));
    EXPECT_EQ(declared.fuel.source, fuel_source::declared);
    EXPECT_EQ(declared.fuel.row.name, "cippato");
    EXPECT_EQ(declared.fuel.row.dew_point_rise_k, 2);
}

TEST(en13384_project_file, a_partly_entered_project_reads_back_as_written_and_the_calculation_names_what_it_lacks)
{
    // A partly entered plant: write_project must accept missing figures and empty lists, and
    // read_project must bring them back as missing, not as defaults.
    plant p = parse_project(MINIMAL);
    // heat_output_kw is left empty while efficiency is set, so a missing optional and a typed one
    // travel through the same file.
    p.nominal = load_data{.heat_output_kw = std::nullopt, .efficiency_percent = 80};
    p.lowest = load_data{};
    p.supply = std::vector<segment>{};
    p.chimney.clear();
    p.connector = {segment{}}; // added, its length and size not yet typed
    p.connector[0].wall = {conducting_layer{}}; // a layer added, nothing typed in it
    p.connector[0].zones = {.heated = 0.5};     // shares typed one by one
    temp_folder folder;
    write_project(p, folder.path() / "partial.json");
    const plant again = read_project(folder.path() / "partial.json");
    EXPECT_EQ(project_json(again), project_json(p));
    EXPECT_FALSE(again.nominal.heat_output_kw);
    EXPECT_EQ(again.nominal.efficiency_percent, 80);

    // What is missing is the calculation's stop, one figure at a time.
    const std::pair<std::function<void(plant&)>, const char*> steps[] = {
        {[](plant&) {}, "nominal.heat_output_kw: manca la potenza utile"},
        {[](plant& q) { q.nominal.heat_output_kw = 10; }, "nominal.co2_percent: manca il tenore di CO2"},
        {[](plant& q) { q.nominal = parse_project(MINIMAL).nominal; }, "air_supply.segments: il condotto dell'aria non ha tratti"},
        {[](plant& q) { q.supply = {}; }, "chimney: il camino non ha tratti"},
        {[](plant& q) { q.chimney = parse_project(MINIMAL).chimney; }, "connector[0].length_m: manca la lunghezza del tratto"},
        {[](plant& q) { q.connector[0].length_m = 1; }, "connector[0].diameter_m: manca il diametro del tratto"},
        {[](plant& q) { q.connector[0].size_m = std::array{0.1, 0.0}; }, "connector[0].sides_m: ogni lato deve essere maggiore di 0 e al più 20 (è 0)"},
        {[](plant& q) { q.connector[0].size_m = 0.1; }, "connector[0].wall[0].thickness_m: manca lo spessore dello strato"},
        {[](plant& q) { std::get<conducting_layer>(q.connector[0].wall[0]).thickness_m = 0.001; },
         "connector[0].wall[0].conductivity_w_mk: manca la conducibilità dello strato"},
        {[](plant& q) { q.connector[0].wall.clear(); }, "connector[0].zones: le quote sommano a 0.5 invece di 1"},
    };
    // The edits apply cumulatively to one copy. Each supplies the figure the previous message
    // named, so check_plant reaches its next stop. The array's order is therefore the order in
    // which check_plant tests the figures, for example the supply duct before the chimney and the
    // sides' values before the wall.
    plant step = again;
    for (const auto& [edit, message] : steps) {
        edit(step);
        try {
            check_plant(step);
            ADD_FAILURE() << "calculated without: " << message;
        } catch (const input_error& e) {
            // Exact equality, unlike the refusal cases below: the calculation's message carries
            // nothing after the figure's place and reason.
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(en13384_project_file, what_is_outside_the_format_is_refused_with_its_place)
{
    // Each message is a prefix of what() (find returns 0). Short messages such as "pressure:
    // atteso" therefore match however the sentence continues.
    struct refusal {
        std::string text;
        const char* message;
    } cases[] = {
        {edited(R"("chimney": [{)", R"("chimney": [{"colour": "red", )"), "chimney[0].colour: chiave sconosciuta"},
        {edited(R"("version": 1,)", R"("version": 1, "extra": 1,)"), "extra: chiave sconosciuta"},
        {edited(R"("wet": false)", R"("wet": "no")"), "site.wet: atteso true o false"},
        {edited(R"("altitude_m": 400)", R"("altitude_m": "400")"), "site.altitude_m: atteso un numero"},
        {edited(R"("altitude_m": 400, )", ""), "site.altitude_m: manca questa chiave"},
        {edited(R"("roughness_m": 0.002})", R"("roughness_m": 0.002, "zones": {"heated": 1.5}})"),
         "chimney[0].zones: ogni quota di zona deve essere tra 0 e 1 (è 1.5)"},
        {edited(R"("diameter_m": 0.15)", R"("diameter_m": 0.15, "sides_m": [0.1, 0.1])"), "chimney[0]: diameter_m e sides_m"},
        {edited(R"("diameter_m": 0.15)", R"("sides_m": [0.1])"), "chimney[0].sides_m: attesa una lista di due lati"},
        {edited(R"("roughness_m": 0.002})", R"("roughness_m": 0.002, "wall": [{"thickness_m": 0.01}]})"),
         "chimney[0].wall[0]: uno strato ha"},
        {edited(R"("roughness_m": 0.002})", R"("roughness_m": 0.002, "zetas": [1, "a"]})"), "chimney[0].zetas[1]: atteso un numero"},
        {edited(R"("fuel": "wood")", R"("fuel": "coal")"), "fuel: combustibile sconosciuto \"coal\""},
        {edited(R"("fuel": "wood")", R"("fuel": {"name": "x"})"), "fuel.f_m1: manca questa chiave"},
        {edited(R"("version": 1)", R"("version": 2)"), "version: versione 2 non supportata"},
        {edited(R"("version": 1)", R"("version": 1.5)"), "version: atteso un numero intero"},
        {edited(R"("format": "sovelo-en13384")", R"("format": "other")"), "format: atteso \"sovelo-en13384\""},
        {edited(R"("connector": [],)", R"("connector": [], "pressure": "both",)"), "pressure: atteso"},
        {edited(R"("connector": [],)", R"("connector": [], "air_supply": {"fixed_pa": 1, "segments": []},)"),
         "air_supply: indicare fixed_pa oppure segments"},
        {edited(R"("connector": [],)", R"("connector": {},)"), "connector: attesa una lista"},
        {edited(R"("chimney": [)", R"("chimney": [[], )"), "chimney[0]: atteso un oggetto"},
        {edited(R"("connector": [],)", ""), "connector: manca questa chiave"},
        {edited(R"("altitude_m": 400)", R"("altitude_m": 1e999)"),
         "site.altitude_m: il numero 1e999 alla riga 2, colonna 42 è fuori dal campo rappresentabile"},
        {edited(R"("wet": false)", R"("wet": false, "wet": true)"), "site.wet: chiave ripetuta"},
        {edited(R"("connector": [],)", R"("connector": [], "connector": [],)"), "connector: chiave ripetuta"},
        {edited(R"("version": 1,)", "\"version\": 1, \"a\\u0000b\\u001F\": 1,"), "a\\u0000b\\u001F: chiave sconosciuta"},
        {std::string(MINIMAL) + "\n  x", "JSON non valido: testo dopo la fine del progetto alla riga 7, colonna 3"},
        {std::string(MINIMAL) + " {}", "JSON non valido: testo dopo la fine del progetto alla riga 6, colonna 90"},
        {edited(R"("roughness_m": 0.002})", R"("roughness_m": 0.002, "wall": [{"thickness_m": 0.01, "conductivity_w_mk": 1e-320}]})"),
         "chimney[0].wall[0].conductivity_w_mk: la conducibilità deve essere tra 0.001 e 1000 (è 1.00e-320)"},
        {edited(R"("co2_percent": 10)", R"("co2_percent": 40)"), "nominal.co2_percent: il tenore di CO2"},
        {"[1, 2]", "il file: atteso un oggetto"},
        {"{\n  \"format\": \"sovelo-en13384\",\n  \"version\": 1,,\n}", "JSON non valido alla riga 3, colonna 16"},
        {"", "JSON non valido alla riga 1, colonna 1"},
    };
    for (const refusal& c : cases) {
        try {
            parse_project(c.text);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const input_error& e) {
            EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what() << "\nexpected: " << c.message;
        }
    }
}

TEST(en13384_project_file, a_file_names_itself_in_its_refusal_and_an_unreadable_one_is_an_io_error)
{
    temp_folder folder;
    const std::filesystem::path bad = folder.path() / "bad.json";
    // write_file_atomic writes the bad copy. The number 0 for a boolean is refused, just as the
    // string "no" is above.
    write_file_atomic(bad, edited(R"("wet": false)", R"("wet": 0)"));
    try {
        read_project(bad);
        ADD_FAILURE() << "accepted";
    } catch (const input_error& e) {
        // read_project puts the file's name in front of the parser's place, so a refusal read from
        // disk says which file it came from.
        EXPECT_NE(std::string(e.what()).find("bad.json: site.wet: atteso true o false"), std::string::npos) << e.what();
    }
    // A file that cannot be read raises io_error, a different type from input_error, which marks
    // bad content.
    EXPECT_THROW(read_project(folder.path() / "missing.json"), io_error);
}
