// The catalogue of flue products: the shipped file as the program reads it,
// a maker's list refused line by line, a product put into a plant, and the
// sizing's order over a catalogue.
#include "en13384/catalogue.h"
#include "en13384/catalogue_sizing.h"
#include "en13384/designation.h"
#include "en13384/project_file.h"
#include "en13384/wall.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace en13384;

// The shipped catalogue, product_catalogue.csv, is read from the folder above the examples.
const std::filesystem::path DATA = std::filesystem::path(SOVELO_EXAMPLES_DIR).parent_path();

// A maker's list of liners, in the catalogue's layout.
const std::string LINERS = std::string(CATALOGUE_HEADER) + "\n" +
    "family,Intubamento rigido in polipropilene,EN 14471,EN 14471 T120 P1 W V1 O30,liner,1.0,,,,,,,,listino di prova\n"
    "layer,Polipropilene,,,,,2,0.22,,,,,,listino di prova\n"
    "size,,,,,,,,,60,,64,,listino di prova\n"
    "size,,,,,,,,,80,,84,,listino di prova\n"
    "size,,,,,,,,,100,,105,,listino di prova\n"
    "family,Intubamento inox monoparete,EN 1856-2,EN 1856-2 T400 P1 W V3 L50060 G(50),liner,1.0,,,,,,,,listino di prova\n"
    "layer,Acciaio inossidabile austenitico,,,,,0.6,17,,,,,,listino di prova\n"
    "size,,,,,,,,,60,,61.2,,listino di prova\n"
    "size,,,,,,,,,80,,81.2,,listino di prova\n"
    "size,,,,,,,,,100,,101.2,,listino di prova\n"
    "size,,,,,,,,,130,,131.2,,listino di prova\n"
    "size,,,,,,,,,200,,201.2,,listino di prova\n";

// Family 0 is the polypropylene liner with sizes 60, 80 and 100; family 1 is the steel liner with
// sizes 60, 80, 100, 130 and 200. The tests below pick them by these indexes.
std::vector<product_family> liners()
{
    // The file name goes only into error messages: the text is parsed as given.
    return read_catalogue_text(LINERS, "listino.csv");
}

// The pellet stove's chimney turned into a liner in a masonry shaft, in the
// heated building, in wet operation.
plant pellet_stove_in_a_shaft()
{
    // The example's own chimney is reshaped below, so only its appliance and other data carry over
    // from the file.
    plant p = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "pellet_stove_outdoor.json");
    p.site.wet = true;
    for (segment& s : p.chimney) {
        // Every segment's wall becomes 0.5 mm of steel at 17 W/(m·K), then a 50 mm air gap, then
        // 120 mm of masonry with R = 0.16 m²K/W. That is a liner in a shaft, which is what
        // with_product needs before it will place a liner.
        s.wall = {conducting_layer{.thickness_m = 0.0005, .conductivity_w_mk = 17}, air_gap_layer{.width_m = 0.05},
                  resistance_layer{.thickness_m = 0.12, .resistance_m2k_w = 0.16}};
        // Each segment lies wholly in the heated building.
        s.zones = {.heated = 1};
    }
    // Only the last segment runs outside, so the top of the shaft is exposed.
    p.chimney.back().zones = {.heated = 0, .outside = 1};
    return p;
}

} // namespace

// Every shipped family must be distinct, have a readable label, a wall, at least three sizes and 1
// mm roughness. Adding a family to the shipped file means changing the count of four.
TEST(catalogue, the_shipped_catalogue_reads_and_every_label_is_one_the_designation_check_reads)
{
    const std::vector<product_family> shipped = read_catalogue(DATA / "product_catalogue.csv");
    ASSERT_EQ(shipped.size(), 4u);
    std::set<std::string> names;
    for (const product_family& f : shipped) {
        // insert's second is false for a name already seen, so duplicated family names fail here.
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // The label must go through the same reader the verification uses, not just the
        // catalogue's own checks.
        EXPECT_TRUE(read_designation(f.designation).designation) << f.designation;
        EXPECT_FALSE(f.wall.empty()) << f.name;
        EXPECT_GE(f.sizes.size(), 3u) << f.name;
        // Exact equality holds because the shipped roughness reads as exactly 0.001 m.
        EXPECT_EQ(f.roughness_m, 0.001) << f.name;
    }
    // Sizes print with a decimal comma, inner diameter before outer.
    EXPECT_EQ(size_text(shipped[0].sizes[1]), "Ø 127/177,8");
}

TEST(catalogue, a_bad_line_is_refused_with_the_file_and_the_line)
{
    const std::string header = std::string(CATALOGUE_HEADER) + "\n";
    const std::string family = "family,Prova,EN 1856-1,EN 1856-1 T200 P1 W V2 G(50),system,1.0,,,,,,,,fonte\n";
    const std::string layer = "layer,Acciaio,,,,,0.5,17,,,,,,fonte\n";
    const std::string size = "size,,,,,,,,,100,,110,,fonte\n";
    // name only labels a failure; message is a substring the error must contain, not the whole
    // text.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"header", "kind,name\n" + family, "riga 1: l'intestazione dev'essere «kind,name,standard,"},
        {"field_count", header + "family,Prova,EN 1856-1\n", "riga 2: servono 14 campi separati da virgole, non 3."},
        {"kind", header + family + "strato,Acciaio,,,,,0.5,17,,,,,,fonte\n", "riga 3: kind «strato» non è family, layer, air_gap o size."},
        {"before_family", header + layer, "riga 2: una riga layer viene dopo la riga family della sua famiglia."},
        {"label", header + "family,Prova,EN 1856-1,EN 1856-1 T190 P1 W V2 G,system,1.0,,,,,,,,fonte\n" + layer + size,
         "riga 2: la designazione «EN 1856-1 T190 P1 W V2 G» non si legge: classe di temperatura T190"},
        {"use", header + "family,Prova,EN 1856-1,EN 1856-1 T200 P1 W V2 G(50),camino,1.0,,,,,,,,fonte\n",
         "riga 2: use «camino» non è liner (intubamento) né system (camino di sistema)."},
        {"no_source", header + family + "layer,Acciaio,,,,,0.5,17,,,,,,\n", "riga 3: manca source."},
        {"number", header + family + "layer,Acciaio,,,,,mezzo,17,,,,,,fonte\n",
         "riga 3: thickness_mm «mezzo» non è un numero maggiore di 0 e fino a 500."},
        {"both_lambda_and_r", header + family + "layer,Acciaio,,,,,0.5,17,0.1,,,,,fonte\n",
         "riga 3: uno strato ha conductivity_w_mk oppure resistance_m2k_w, uno dei due."},
        {"other_kind_s_column", header + family + "layer,Acciaio,,,,,0.5,17,,100,,,,fonte\n",
         "riga 3: inner_a_mm non vale per una riga layer."},
        {"layers_thicker_than_the_size", header + family + layer + "size,,,,,,,,,100,,100.5,,fonte\n",
         "riga 4: la misura esterna Ø 100/100,5 mm non contiene gli strati della famiglia, spessi 0,50 mm"},
        {"same_size_twice", header + family + layer + size + size, "riga 5: la misura interna Ø 100/110 è già nella famiglia."},
        {"layer_after_sizes", header + family + layer + size + layer, "riga 5: gli strati vengono prima delle misure."},
        {"half_a_rectangle", header + family + layer + "size,,,,,,,,,100,150,110,,fonte\n",
         "riga 4: una misura rettangolare ha inner_b_mm e outer_b_mm, una tonda nessuno dei due."},
        {"family_without_sizes", header + family + layer + family, "riga 3: la famiglia «Prova» non ha misure."},
        {"last_family_without_a_wall", header + family + layer + size + family, "riga 5: la famiglia «Prova» non ha strati."},
        {"open_quote", header + family + "layer,\"Acciaio,,,,,0.5,17,,,,,,fonte\n", "riga 3: mancano le virgolette di chiusura."},
        {"windows_1252", header + "family,Camino \xD8 80,EN 1856-1,EN 1856-1 T200 P1 W V2 G(50),system,1.0,,,,,,,,fonte\n",
         "riga 2: non è testo UTF-8 (dal foglio di calcolo: salvare come «CSV UTF-8»)."},
        {"empty", "", "è vuoto: manca l'intestazione."},
        {"no_family", header, "non ha nessuna famiglia di prodotti."},
    };
    // A case that reads without throwing is a failure. Only io_error is caught, so any other
    // exception ends the test.
    for (const auto& c : cases) {
        try {
            read_catalogue_text(c.text, "listino.csv");
            ADD_FAILURE() << c.name << ": read";
        } catch (const io_error& e) {
            const std::string what = e.what();
            // The file name must appear in double quotes, whatever the case.
            EXPECT_NE(what.find("\"listino.csv\""), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
}

// A UTF-8 byte-order mark, CRLF line ends, a blank line, a quoted name holding a comma and a
// decimal comma in a quoted field must all be accepted together.
TEST(catalogue, a_maker_s_list_reads_quotes_a_decimal_comma_and_rectangles)
{
    const std::string text = std::string("\xEF\xBB\xBF") + std::string(CATALOGUE_HEADER) + "\r\n" +
        "family,\"Sistema in pomice, a blocchi\",EN 1858,EN 1858 T400 N1 D 3 G(50),system,3,,,,,,,,\"scheda, p. 2\"\r\n" +
        "layer,Pomice,,,,,\"40,5\",,0.25,,,,,scheda\r\n" +
        "air_gap,,,,,,20,,,,,,,scheda\r\n" +
        "\r\n" +
        "size,,,,,,,,,200,200,330,330,scheda\r\n";
    // The blank line between the air gap and the size yields no row of its own.
    const std::vector<product_family> read = read_catalogue_text(text, "listino.csv");
    ASSERT_EQ(read.size(), 1u);
    const product_family& f = read[0];
    EXPECT_EQ(f.name, "Sistema in pomice, a blocchi");
    EXPECT_EQ(f.use, product_use::system);
    // The roughness column is in millimetres: 3 becomes 0.003 m.
    EXPECT_DOUBLE_EQ(f.roughness_m, 0.003);
    ASSERT_EQ(f.wall.size(), 2u);
    // A layer with a resistance and no conductivity is read as a resistance_layer, and "40,5" mm
    // becomes 0.0405 m.
    EXPECT_DOUBLE_EQ(std::get<resistance_layer>(f.wall[0]).thickness_m, 0.0405);
    EXPECT_DOUBLE_EQ(std::get<resistance_layer>(f.wall[0]).resistance_m2k_w, 0.25);
    // An air_gap row's 20 in the thickness column becomes a 0.02 m gap.
    EXPECT_DOUBLE_EQ(std::get<air_gap_layer>(f.wall[1]).width_m, 0.02);
    ASSERT_EQ(f.sizes.size(), 1u);
    // With both inner_b_mm and outer_b_mm given, the size is rectangular and prints as sides "a x
    // b".
    EXPECT_EQ(size_text(f.sizes[0]), "200 x 200/330 x 330");
}

// Placing a liner keeps the shaft and fills the rest of the opening with air. A system chimney
// replaces every chimney segment's wall and leaves the connector alone.
TEST(catalogue, a_liner_goes_into_the_shaft_it_fits_and_a_system_chimney_takes_the_whole_wall)
{
    const plant gas = read_project(std::filesystem::path(SOVELO_EXAMPLES_DIR) / "gas_boiler_masonry.json");
    const std::vector<product_family> list = liners();
    const product_family& pp = list[0];
    // The shaft's opening: Ø 100 + 2 x (0,5 + 49,5) = 200 mm.
    const std::optional<segment> lined = with_product(gas.chimney[0], pp, pp.sizes[2]);
    // with_product returns nothing when the size does not fit or the segment is no shaft.
    ASSERT_TRUE(lined);
    // The segment's size is the liner's inner 100 mm.
    EXPECT_EQ(std::get<double>(lined->size_m), 0.1);
    // The wall is the liner's layer, then the gap, then the shaft's masonry: the shaft's steel and
    // old gap are gone.
    ASSERT_EQ(lined->wall.size(), 3u);
    EXPECT_DOUBLE_EQ(std::get<conducting_layer>(lined->wall[0]).conductivity_w_mk, 0.22);
    // The gap is measured from the liner's layers, not from the catalogue's outer 105 mm: (200 −
    // (100 + 2 × 2)) / 2 = 48 mm.
    EXPECT_NEAR(std::get<air_gap_layer>(lined->wall[1]).width_m, 0.048, 1e-12);
    EXPECT_DOUBLE_EQ(std::get<resistance_layer>(lined->wall[2]).resistance_m2k_w, 0.16);
    // The segment keeps the shaft's outer size, so the heat loss still sees the same masonry.
    EXPECT_EQ(lined->outer_diameter_m, gas.chimney[0].outer_diameter_m);
    EXPECT_NEAR(section_of(*lined).outer_diameter_m, section_of(gas.chimney[0]).outer_diameter_m, 1e-12);

    // One liner after another leaves the shaft as it was: the same as the last one alone.
    const product_family& steel = list[1];
    // Relining starts from the shaft under the first liner, so nothing of the polypropylene layer
    // remains.
    const std::optional<segment> relined = with_product(*lined, steel, steel.sizes[1]);
    const std::optional<segment> direct = with_product(gas.chimney[0], steel, steel.sizes[1]);
    ASSERT_TRUE(relined && direct);
    // Equal gaps show the second liner measured the same opening as the first, not what was left
    // inside the first liner.
    EXPECT_NEAR(std::get<air_gap_layer>(relined->wall[1]).width_m, std::get<air_gap_layer>(direct->wall[1]).width_m,
                1e-15);
    EXPECT_NEAR(section_of(*relined).outer_diameter_m, section_of(gas.chimney[0]).outer_diameter_m, 1e-15);

    // Steel's 200 mm size has outer 201.2 mm, larger than the 200 mm opening.
    EXPECT_FALSE(with_product(gas.chimney[0], steel, steel.sizes[4])) << "Ø 200/201,2 in an opening of 200 mm";
    // The 130 mm size, outer 131.2 mm, fits.
    EXPECT_TRUE(with_product(gas.chimney[0], steel, steel.sizes[3]));
    // The connector's wall has no gap and masonry around it, so there is no opening to line.
    EXPECT_FALSE(with_product(gas.connector[0], steel, steel.sizes[0])) << "a bare pipe is no shaft";

    const std::vector<product_family> shipped = read_catalogue(DATA / "product_catalogue.csv");
    // Here the whole plant is passed, not a segment, and the result is a plant.
    const std::optional<plant> system = with_product(gas, shipped[2], shipped[2].sizes[1]);
    ASSERT_TRUE(system);
    for (const segment& s : system->chimney) {
        // A system chimney's wall is its family's own layers, two for this family.
        EXPECT_EQ(s.wall.size(), 2u);
        EXPECT_DOUBLE_EQ(*s.outer_diameter_m, 0.25);
        EXPECT_EQ(std::get<double>(s.size_m), 0.15);
    }
    // The plant's chimney designation becomes the family's label, so the label checks see the
    // product.
    EXPECT_EQ(system->designation.chimney, shipped[2].designation);
    EXPECT_EQ(system->connector.size(), gas.connector.size());
}

// Candidates fall into three lists: passing, passing the method but failing on the label, and
// failing the method. The report and the JSON must show the same split.
TEST(catalogue, sizing_lists_the_passing_by_family_then_those_only_their_label_fails_with_the_reason)
{
    const plant p = pellet_stove_in_a_shaft();
    const std::vector<product_family> list = liners();
    const catalogue_sizing result = size_from_catalogue(p, list);
    // The steel liner Ø 200/201,2 does not go into the opening of 181 mm.
    EXPECT_EQ(result.excluded_count, 1u);
    ASSERT_GT(result.passing_count, 0u);
    // Polypropylene's T120 cannot pass here, so every passing size belongs to the steel family.
    for (const catalogue_candidate& c : result.passing())
        EXPECT_EQ(c.family, 1u) << "only the steel liner's label fits a pellet stove";
    // Passing sizes are sorted by inner area, strictly rising, so the first is the smallest that
    // passes.
    for (std::size_t k = 1; k < result.passing_count; ++k)
        EXPECT_LT(result.passing()[k - 1].area_m2, result.passing()[k].area_m2);

    // The polypropylene liner: the method passes it, its label does not fit.
    ASSERT_FALSE(result.label_unfit().empty());
    // Polypropylene's smallest method-passing size comes first among the label failures.
    const catalogue_candidate& pp = result.label_unfit().front();
    EXPECT_EQ(pp.family, 0u);
    // A non-negative worst margin means every verification of the method holds.
    EXPECT_GE(pp.worst_margin(), 0);
    // The reasons are joined one per line, so a search can match within a single reason.
    const std::string reasons = [&] {
        std::string all;
        for (const std::string& r : pp.label_failures)
            all += r + "\n";
        return all;
    }();
    EXPECT_NE(reasons.find("classe di temperatura: dichiarata T120 (120 °C)"), std::string::npos) << reasons;
    EXPECT_NE(reasons.find("resistenza al fuoco di fuliggine: dichiarata O"), std::string::npos) << reasons;
    // Each candidate in the label-unfit list fails on its label alone.
    for (const catalogue_candidate& c : result.label_unfit())
        EXPECT_TRUE(c.label_only_fails());
    // A method-failing candidate neither passes nor fails only on its label.
    for (const catalogue_candidate& c : result.method_failing())
        EXPECT_FALSE(c.passes() || c.label_only_fails());

    report_document report;
    // The report takes the catalogue's file name to cite it, and utf8_lines gives its text for
    // searching.
    write_catalogue_sizing_report(report, p, list, result, "listino.csv");
    const std::string text = utf8_lines(report);
    EXPECT_NE(text.find("Prodotti che il metodo fa passare ma la cui etichetta non è idonea all'impianto:"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("etichetta non idonea: classe di temperatura: dichiarata T120"), std::string::npos) << text;

    const nlohmann::ordered_json j = catalogue_sizing_json(p, list, result, "listino.csv", false);
    // The JSON's count and lists must agree with the in-memory result.
    EXPECT_EQ(j["candidates_label_unfit"], result.label_unfit_count);
    EXPECT_EQ(j["label_unfit"][0]["family"], "Intubamento rigido in polipropilene");
    EXPECT_EQ(j["label_unfit"][0]["passes"], false);
    EXPECT_FALSE(j["label_unfit"][0]["label_failures"].empty());
    EXPECT_EQ(j["passing"].size(), result.passing_count);
}
