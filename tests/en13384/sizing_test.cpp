// Sizing over a small flue archive whose rows' fates are plain from their
// build, for the fixture's gas boiler (wet operation, so T_ig = 0 °C): with
// a chimney of one layer, replaced whole, and as the fixture has it, a liner
// in a shaft, relined.
#include "en13384/sizing.h"
#include "en13384/sizing_report.h"
#include "en13384/wall.h"

#include "plant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace en13384_fixture;

constexpr int NARROW = 1;      // DN 60: losses far above the draught
constexpr int ROUND_130 = 2;
constexpr int ROUND_150 = 4;
constexpr int NO_SIZES = 5;    // a name only: nothing to calculate with
constexpr int BARE_130 = 6;    // no insulation: the wall at the outlet ends below 0 °C
constexpr int ROUND_400 = 7;
constexpr int SQUARE_200 = 101;

archive_tables small_archive()
{
    archive_tables a;
    auto& flue = a.flue_archive;
    flue[NARROW] = {.name = "DN60", .size_a = 60, .size_b = 160, .thermal_resistance = 1.0, .roughness = 1000};
    flue[ROUND_130] = {.name = "DN130", .size_a = 130, .size_b = 230, .thermal_resistance = 1.0, .roughness = 1000};
    flue[ROUND_150] = {.name = "DN150", .size_a = 150, .size_b = 250, .thermal_resistance = 1.0, .roughness = 1000};
    flue[NO_SIZES] = {.name = "senza misure"};
    flue[BARE_130] = {.name = "DN130 nuda", .size_a = 130, .size_b = 131, .thermal_resistance = 0, .roughness = 1000};
    flue[ROUND_400] = {.name = "DN400", .size_a = 400, .size_b = 500, .thermal_resistance = 1.0, .roughness = 1000};
    flue[SQUARE_200] = {.name = "20x20", .size_a = 200, .size_b = 200, .wall_thickness = 50,
                        .thermal_resistance = 1.0, .roughness = 1000};
    return a;
}

// The chimney of one layer, so that a row replaces its wall whole.
plant wet_boiler()
{
    plant p = gas_boiler();
    p.site.wet = true;
    p.nominal.max_draught_pa = 60;
    for (segment& s : p.chimney)
        s.wall.resize(1);
    return p;
}

std::vector<int> chimney_rows(std::span<const sizing_candidate> candidates)
{
    std::vector<int> rows;
    for (const sizing_candidate& c : candidates)
        rows.push_back(c.chimney_row);
    return rows;
}

} // namespace

TEST(en13384_sizing, a_row_replaces_size_roughness_and_the_whole_wall_of_one_layer_and_keeps_the_rest)
{
    const archive_tables archives = small_archive();
    plant p = wet_boiler();
    p.chimney[1].roof_insulation_m2k_w = 0.3;
    struct row_case {
        int row;
        double hydraulic_diameter_m, outer_diameter_m, area_m2;
    } cases[] = {
        {ROUND_150, 0.150, 0.250, 0.0176715},
        {SQUARE_200, 0.200, 0.300, 0.04}, // D_ha = D_h + 2 x 50 mm
    };
    for (const row_case& c : cases) {
        const plant sized = with_sections(p, archives, c.row, 0).value();
        ASSERT_EQ(sized.chimney.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const segment& s = sized.chimney[i];
            const cross_section x = section_of(s);
            EXPECT_NEAR(x.hydraulic_diameter_m, c.hydraulic_diameter_m, 1e-12) << c.row;
            EXPECT_NEAR(x.outer_diameter_m, c.outer_diameter_m, 1e-12) << c.row;
            EXPECT_NEAR(x.area_m2, c.area_m2, 1e-7) << c.row;
            EXPECT_DOUBLE_EQ(s.roughness_m, 0.001);
            // The row's resistance is the whole wall's 1/Λ, whatever the gas temperature.
            EXPECT_DOUBLE_EQ(wall_resistance(s, 40), 1.0);
            EXPECT_DOUBLE_EQ(wall_resistance(s, 200), 1.0);
            EXPECT_EQ(s.length_m, p.chimney[i].length_m);
            EXPECT_EQ(s.height_m, p.chimney[i].height_m);
            EXPECT_EQ(s.zones.outside, p.chimney[i].zones.outside);
            EXPECT_EQ(s.zetas, p.chimney[i].zetas);
            EXPECT_EQ(s.roof_insulation_m2k_w, p.chimney[i].roof_insulation_m2k_w);
        }
        EXPECT_EQ(std::get<double>(sized.connector[0].size_m), 0.10); // the project's pipe stays
        EXPECT_NEAR(section_of(with_sections(p, archives, c.row, c.row)->connector[0]).outer_diameter_m,
                    c.outer_diameter_m, 1e-12);
    }
}

TEST(en13384_sizing, a_row_relines_a_shaft_keeping_the_layers_outside_and_the_gap_takes_up_the_difference)
{
    // The fixture's chimney: a Ø 130 liner of 0.4 mm, a 20 mm air gap and
    // 100 mm of brick; the shaft's opening is Ø 130 + 2 x 20.4 = 170.8 mm.
    archive_tables archives;
    auto& flue = archives.flue_archive;
    flue[1] = {.name = "DN100", .size_a = 100, .size_b = 110, .thermal_resistance = 0.2, .roughness = 500};
    flue[2] = {.name = "DN150", .size_a = 150, .size_b = 170, .thermal_resistance = 0.3, .roughness = 500};
    flue[3] = {.name = "DN150 largo", .size_a = 150, .size_b = 171, .thermal_resistance = 0.3, .roughness = 500};
    flue[101] = {.name = "10x10", .size_a = 100, .size_b = 100, .wall_thickness = 10, .thermal_resistance = 0.2,
                 .roughness = 500};
    flue[102] = {.name = "10x10 spesso", .size_a = 100, .size_b = 100, .wall_thickness = 11,
                 .thermal_resistance = 0.2, .roughness = 500};
    const plant p = gas_boiler();
    struct row_case {
        int row;
        std::optional<double> gap_m; // empty: the row does not fit
    } cases[] = {
        {1, 0.0304},    // (170.8 - 110) / 2
        {2, 0.0004},    // (170.8 - 170) / 2
        {3, {}},        // 171 mm outside
        {101, 0.0254},  // (170.8 - 120) / 2, its corners 169.7 mm apart
        {102, {}},      // 122 mm sides: corners 172.5 mm apart
    };
    for (const row_case& c : cases) {
        const std::optional<plant> sized = with_sections(p, archives, c.row, 0);
        ASSERT_EQ(sized.has_value(), c.gap_m.has_value()) << c.row;
        if (!sized)
            continue;
        for (std::size_t i = 0; i < p.chimney.size(); ++i) {
            const segment& s = sized->chimney[i];
            ASSERT_EQ(s.wall.size(), 3u) << c.row;
            EXPECT_DOUBLE_EQ(std::get<resistance_layer>(s.wall[0]).resistance_m2k_w, flue[c.row].thermal_resistance);
            EXPECT_NEAR(std::get<air_gap_layer>(s.wall[1]).width_m, *c.gap_m, 1e-12) << c.row;
            EXPECT_EQ(std::get<resistance_layer>(s.wall[2]).resistance_m2k_w, 0.12);
            EXPECT_EQ(s.roughness_m, 0.0005);
            // The shaft is as it was: 170.8 mm + 2 x 100 mm of brick (a square row's D_h taken for its sides).
            EXPECT_NEAR(section_of(s).outer_diameter_m, 0.3708, 1e-12) << c.row;
        }
    }
    // Sizing keeps to the rows that fit.
    const sizing_result r = size_plant(p, archives, connector_search::keep);
    EXPECT_EQ(r.candidates.size() + r.excluded_count, 5u);
    EXPECT_EQ(r.excluded_count, 2u);
}

// Only a wall with an air gap outside its first layer is a liner in a shaft:
// a factory-made insulated chimney of several layers is a product the row
// replaces whole, and a liner's own wrapping goes with it.
TEST(en13384_sizing, a_wall_is_relined_only_where_an_air_gap_lies_outside_its_first_layer)
{
    archive_tables archives;
    archives.flue_archive[1] = {.name = "DN150 is.25", .size_a = 150, .size_b = 210, .thermal_resistance = 0.5,
                                .roughness = 500};
    const wall_layer steel = conducting_layer{.thickness_m = 0.0005, .conductivity_w_mk = 17};
    const wall_layer wool = conducting_layer{.thickness_m = 0.025, .conductivity_w_mk = 0.04};
    const wall_layer gap = air_gap_layer{.width_m = 0.05};
    const wall_layer brick = resistance_layer{.thickness_m = 0.1, .resistance_m2k_w = 0.12};
    struct wall_case {
        const char* name;
        std::vector<wall_layer> wall;
        row_fitting fitting;
        std::optional<double> gap_m; // relining: the gap left around the Ø 210 mm row
    } cases[] = {
        {"one layer", {steel}, row_fitting::whole_wall, {}},
        {"insulated product", {steel, wool, steel}, row_fitting::whole_wall, {}},
        {"an air gap first", {gap, steel}, row_fitting::whole_wall, {}},
        // The old liner's outside: Ø 130 + 2 x 0.5 mm, the opening 100 mm wider.
        {"liner in a shaft", {steel, gap, brick}, row_fitting::relining, (0.231 - 0.21) / 2},
        // The wrapping is the old liner's: Ø 130 + 2 x 25.5 mm = 181 mm, the opening 281 mm.
        {"wrapped liner in a shaft", {steel, wool, gap, brick}, row_fitting::relining, (0.281 - 0.21) / 2},
    };
    for (const wall_case& c : cases) {
        segment s = en13384_fixture::round_segment(5, 5, 0.13);
        s.wall = c.wall;
        s.outer_diameter_m = 0.5;
        EXPECT_EQ(fitting_of(s), c.fitting) << c.name;
        const std::optional<segment> put = fitted(s, archives, 1);
        ASSERT_TRUE(put) << c.name;
        EXPECT_DOUBLE_EQ(std::get<resistance_layer>(put->wall[0]).resistance_m2k_w, 0.5) << c.name;
        if (c.fitting == row_fitting::whole_wall) {
            EXPECT_EQ(put->wall.size(), 1u) << c.name;
            EXPECT_NEAR(section_of(*put).outer_diameter_m, 0.21, 1e-12) << c.name;
            continue;
        }
        ASSERT_EQ(put->wall.size(), 3u) << c.name;
        EXPECT_NEAR(std::get<air_gap_layer>(put->wall[1]).width_m, *c.gap_m, 1e-12) << c.name;
        EXPECT_EQ(std::get<resistance_layer>(put->wall[2]).resistance_m2k_w, 0.12) << c.name;
        EXPECT_EQ(put->outer_diameter_m, 0.5) << c.name;
    }
}

// The table says which of the two the rows went in as, for each section tried.
TEST(en13384_sizing, the_table_says_whether_each_section_was_relined_or_replaced_whole)
{
    const archive_tables archives = small_archive();
    plant p = en13384_fixture::gas_boiler(); // a liner in a shaft, both segments
    const std::string relining = "intubamento: la sezione prende il posto degli strati dentro la prima "
                                 "intercapedine d'aria, che segue la sua misura; gli strati fuori restano";
    const std::string whole = "la sezione sostituisce la parete intera (nessuna intercapedine d'aria: non è un "
                              "intubamento)";
    const sizing_result shaft = size_plant(p, archives, connector_search::keep);
    EXPECT_EQ(shaft.chimney_fitting, (std::vector{row_fitting::relining, row_fitting::relining}));
    EXPECT_TRUE(shaft.connector_fitting.empty());
    EXPECT_EQ(fitting_lines(shaft), (std::vector<std::string>{"Camino: " + relining + "."}));

    p.chimney[1].wall = {conducting_layer{.thickness_m = 0.0005, .conductivity_w_mk = 17}};
    const sizing_result mixed = size_plant(p, archives, connector_search::every_row);
    EXPECT_EQ(fitting_lines(mixed), (std::vector<std::string>{"Camino, tratto 1: " + relining + "; tratto 2: " +
                                                                  whole + ".",
                                                              "Canale da fumo: " + whole + "."}));
    report_document table;
    write_sizing_report(table, p, mixed, archives);
    std::string text;
    for (const report_line& line : table.lines)
        text += cp1252_to_utf8(line.text) + "\n";
    EXPECT_NE(text.find("\nCanale da fumo: " + whole + ".\n"), std::string::npos) << text;
}

TEST(en13384_sizing, sound_chimneys_come_smallest_first_then_the_oversized_with_the_margins_of_their_verification)
{
    const archive_tables archives = small_archive();
    const plant p = wet_boiler();
    const sizing_result r = size_plant(p, archives, connector_search::keep);
    // The empty rows are not tried; DN60 is narrower than the Ø 100 pipe that enters it.
    EXPECT_EQ(r.candidates.size(), 6u);
    EXPECT_EQ(r.excluded_count, 1u);
    EXPECT_EQ(r.connectors, connector_search::keep);
    std::vector<int> rows = chimney_rows(r.passing());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{ROUND_130, ROUND_150, ROUND_400, SQUARE_200}));
    // At 24 kW a Ø 400 flue carries the gas at some 0.1 m/s, a fifth of the velocity floor.
    ASSERT_LT(r.sound_count, r.passing_count);
    EXPECT_EQ(r.passing().back().chimney_row, ROUND_400);
    const auto by_area = [](const auto& a, const auto& b) { return a.chimney_area_m2 < b.chimney_area_m2; };
    const auto sound = r.passing().first(r.sound_count);
    const auto oversized = r.passing().subspan(r.sound_count);
    EXPECT_TRUE(std::is_sorted(sound.begin(), sound.end(), by_area));
    EXPECT_TRUE(std::is_sorted(oversized.begin(), oversized.end(), by_area));
    // Oversized: below a floor, and failing (or not calculable) on the flow's own figures; sound: not both.
    const flow_floors none{.velocity_m_s = 0, .reynolds = 0};
    const auto fails_without_floors = [&](int row) {
        try {
            return !verify(with_sections(p, archives, row, 0).value(), warnings_wanted::no, none).passed();
        } catch (const titled_error&) {
            return true;
        }
    };
    for (const sizing_candidate& c : sound) {
        EXPECT_EQ(c.oversized, "") << c.chimney_row;
        EXPECT_GT(c.worst_margin(), 0);
        EXPECT_EQ(failure_text(c, p.pressure), "");
    }
    for (const sizing_candidate& c : oversized) {
        EXPECT_TRUE(c.oversized.starts_with("velocità ") || c.oversized.starts_with("Re ")) << c.oversized;
        EXPECT_NE(c.oversized.find("senza i minimi"), std::string::npos) << c.oversized;
        EXPECT_TRUE(fails_without_floors(c.chimney_row)) << c.chimney_row;
    }
    const auto o400 = std::find_if(oversized.begin(), oversized.end(), [](const auto& c) { return c.chimney_row == ROUND_400; });
    ASSERT_NE(o400, oversized.end());
    EXPECT_NE(o400->oversized.find("m/s sotto il minimo di 0,5 m/s al carico nominale"), std::string::npos)
        << o400->oversized;
    // The margins are both sides of each check of that chimney's own verification.
    const sizing_candidate& first = r.passing()[0];
    ASSERT_EQ(first.chimney_row, ROUND_130);
    const verification v = verify(with_sections(p, archives, ROUND_130, 0).value());
    const load_result& lowest = v.lowest;
    EXPECT_DOUBLE_EQ(first.lowest.pressure_pa, lowest.checks[0].left - lowest.checks[0].right); // P_Z − P_Ze
    EXPECT_DOUBLE_EQ(first.lowest.max_pressure_pa, lowest.checks[1].right - lowest.checks[1].left); // P_Zemax − P_Zmax
    EXPECT_DOUBLE_EQ(first.lowest.temperature_k, lowest.maximum.t_iob_c - lowest.maximum.t_ig_c);
    EXPECT_DOUBLE_EQ(first.chimney_area_m2, 0.25 * 3.141592653589793 * 0.13 * 0.13);
}

TEST(en13384_sizing, failing_chimneys_come_closest_first_with_what_fails_and_stopped_ones_last)
{
    const archive_tables archives = small_archive();
    const plant p = wet_boiler();
    const sizing_result r = size_plant(p, archives, connector_search::keep);
    EXPECT_EQ(chimney_rows(r.failing()), (std::vector<int>{BARE_130, NO_SIZES}));
    const sizing_candidate& bare = r.failing()[0];
    EXPECT_LT(bare.nominal.temperature_k, 0);
    EXPECT_EQ(failure_text(bare, p.pressure), "temperatura al carico nominale, temperatura al carico minimo");
    const sizing_candidate& stopped = r.failing()[1];
    EXPECT_FALSE(stopped.passes());
    EXPECT_EQ(failure_text(stopped, p.pressure), stopped.message);
    EXPECT_NE(stopped.message.find("chimney[0].diameter_m"), std::string::npos) << stopped.message;

    // DN60 as both pipe and chimney: losses far above the draught.
    const sizing_result pairs = size_plant(p, archives, connector_search::every_row);
    const auto narrow = std::find_if(pairs.failing().begin(), pairs.failing().end(), [](const auto& c) {
        return c.chimney_row == NARROW && c.connector_row == NARROW;
    });
    ASSERT_NE(narrow, pairs.failing().end());
    EXPECT_LT(narrow->worst_margin(), bare.worst_margin());
    EXPECT_EQ(narrow->worst_margin(), narrow->nominal.pressure_pa);
    EXPECT_EQ(failure_text(*narrow, p.pressure), "pressione al carico nominale, pressione al carico minimo");

    plant positive = p;
    positive.pressure = pressure_mode::positive;
    positive.nominal.pressure_pa = 50;
    positive.nominal.min_pressure_pa = 200; // asks more than any chimney loses at maximum draught
    const sizing_result none = size_plant(positive, archives, connector_search::keep);
    EXPECT_EQ(none.passing_count, 0u);
    EXPECT_NE(failure_text(none.failing()[0], positive.pressure).find("pressione minima al carico nominale"),
              std::string::npos);
}

TEST(en13384_sizing, every_connector_row_meets_every_chimney_row_no_narrower_than_itself)
{
    const archive_tables archives = small_archive();
    const sizing_result r = size_plant(wet_boiler(), archives, connector_search::every_row);
    // Areas: DN60 < DN130 = DN130 nuda < DN150 < 20x20 < DN400; each chimney meets the pipes no wider
    // (2 + 4 + 4 + 5 + 6 + 7), and the row without sizes, as a chimney, all 7.
    EXPECT_EQ(r.candidates.size(), 35u);
    EXPECT_EQ(r.excluded_count, 14u);
    EXPECT_EQ(r.connectors, connector_search::every_row);
    for (const sizing_candidate& c : r.candidates)
        if (c.chimney_row != NO_SIZES) {
            EXPECT_LE(c.connector_area_m2, c.chimney_area_m2) << c.chimney_row << " " << c.connector_row;
        }
    const auto by_areas = [](const auto& a, const auto& b) {
        return std::tuple(a.chimney_area_m2, a.connector_area_m2) < std::tuple(b.chimney_area_m2, b.connector_area_m2);
    };
    const auto sound = r.passing().first(r.sound_count);
    EXPECT_TRUE(std::is_sorted(sound.begin(), sound.end(), by_areas));
    const auto narrow_pipe = std::find_if(r.candidates.begin(), r.candidates.end(),
                                          [](const auto& c) { return c.connector_row == NARROW; });
    ASSERT_NE(narrow_pipe, r.candidates.end());
    EXPECT_NEAR(narrow_pipe->connector_area_m2, 0.25 * 3.141592653589793 * 0.06 * 0.06, 1e-12);

    plant no_pipe = wet_boiler();
    no_pipe.connector.clear();
    const sizing_result chimneys_only = size_plant(no_pipe, archives, connector_search::every_row);
    EXPECT_EQ(chimneys_only.candidates.size(), 7u);
    EXPECT_EQ(chimneys_only.connectors, connector_search::keep);
}

// The archive has no designations: every row keeps the project's, and a pair
// passes only where they fit the plant.
TEST(en13384_sizing, every_row_keeps_the_sections_designations_and_passes_only_where_they_fit)
{
    const archive_tables archives = small_archive();
    plant p = wet_boiler(); // T_W 140 °C, wet operation, natural gas
    p.designation = {.connector = "T200 N1 W 1 O(20)", .chimney = "EN 1856-1 T200 N1 W V2 O(50)"};
    const sizing_result fitting = size_plant(p, archives, connector_search::every_row);
    const sizing_result without = size_plant(wet_boiler(), archives, connector_search::every_row);
    EXPECT_EQ(fitting.passing_count, without.passing_count);
    EXPECT_EQ(kept_designations_text(p),
              (std::vector<std::string>{"Ogni sezione provata mantiene la designazione del progetto; una prova passa "
                                        "solo se la designazione è idonea:",
                                        "  camino: EN 1856-1 T200 N1 W V2 O(50)", "  canale da fumo: T200 N1 W 1 O(20)"}));
    EXPECT_TRUE(kept_designations_text(wet_boiler()).empty());
    ASSERT_GT(fitting.sound_count, 0u);
    EXPECT_EQ(fitting.passing()[0].designation_failure, "");
    EXPECT_EQ(verdict_text(fitting.passing()[0], p), "passa (designazione idonea)");
    EXPECT_EQ(verdict_text(without.passing()[0], wet_boiler()), "passa");

    p.designation.chimney = "T120 N1 D V2 O(50)"; // too cool, and dry only
    const sizing_result unfit = size_plant(p, archives, connector_search::keep);
    EXPECT_EQ(unfit.passing_count, 0u);
    const sizing_candidate& closest = unfit.failing()[0];
    EXPECT_GT(closest.worst_margin(), 0); // the method alone would pass it
    const std::string unfit_text = "designazione del camino: classe di temperatura, resistenza alla condensa";
    EXPECT_EQ(closest.designation_failure, unfit_text);
    EXPECT_EQ(failure_text(closest, p.pressure), unfit_text);
    EXPECT_EQ(verdict_text(closest, p), unfit_text);
    // The plant verified alone, as the suggestions probe it, fails on them too.
    const check_outcome own = outcome_of(p);
    EXPECT_FALSE(own.passes());
    EXPECT_EQ(own.designation_failure, unfit_text);

    report_document table;
    write_sizing_report(table, p, unfit, archives);
    std::string text;
    for (const report_line& line : table.lines)
        text += cp1252_to_utf8(line.text) + "\n";
    EXPECT_NE(text.find("\n  camino: T120 N1 D V2 O(50)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" " + unfit_text + "\n"), std::string::npos) << text;
}
