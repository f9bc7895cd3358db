// The products' designations: labels read into their classes, labels refused
// naming their part, each requirement on both sides of its limit, and the
// verification that checks them beside its own verdicts.
#include "en13384/designation.h"
#include "en13384/project_file.h"
#include "en13384/verification.h"

#include "platform/file_io.h"
#include "plant_fixture.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace en13384;
using namespace en13384_fixture;

namespace {

const designation_check& check_of(const designation_verdict& v, designation_rule rule)
{
    for (const designation_check& c : v.checks)
        if (c.rule == rule)
            return c;
    throw std::out_of_range(std::string("no check ") + rule_key(rule));
}

product_designation read(const std::string& text)
{
    const designation_reading r = read_designation(text);
    EXPECT_TRUE(r.designation) << text << ": " << r.error;
    return r.designation.value_or(product_designation{});
}

} // namespace

TEST(en13384_designation, labels_as_printed_read_into_their_classes)
{
    struct good_case {
        const char* text;
        product_designation expected;
    } cases[] = {
        {"EN 1856-1 T200 P1 W V2-L50040 O(50)",
         {.standard = "EN 1856-1", .temperature_class = "T200", .temperature_c = 200, .pressure_class = "P1",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "V2", .corrosion_level = 2,
          .liner_material = "L50040", .soot_fire = false, .clearance_mm = 50}},
        {"T400 N1 D 3 G(50)",
         {.standard = "", .temperature_class = "T400", .temperature_c = 400, .pressure_class = "N1",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "3", .corrosion_level = 3,
          .liner_material = "", .soot_fire = true, .clearance_mm = 50}},
        {"T450-N1-D-V3-G100",
         {.standard = "", .temperature_class = "T450", .temperature_c = 450, .pressure_class = "N1",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "V3", .corrosion_level = 3,
          .liner_material = "", .soot_fire = true, .clearance_mm = 100}},
        // T80 as some labels write T080; Vm lists the maker's fuels; the distance without parentheses.
        {"EN 1856-2 T80 H2 W Vm O20",
         {.standard = "EN 1856-2", .temperature_class = "T80", .temperature_c = 80, .pressure_class = "H2",
          .positive_pressure_pa = 5000, .wet = true, .corrosion_class = "Vm", .corrosion_level = 0,
          .liner_material = "", .soot_fire = false, .clearance_mm = 20}},
        // As typed in a hurry: small letters, the Italian prefix, a blank before the distance.
        {"  uni en 1443 t600 n2 d 1 g (500) ",
         {.standard = "uni en 1443", .temperature_class = "T600", .temperature_c = 600, .pressure_class = "N2",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "1", .corrosion_level = 1,
          .liner_material = "", .soot_fire = true, .clearance_mm = 500}},
        {"EN 1457:2012 T160-P2-W-2-O(0)",
         {.standard = "EN 1457:2012", .temperature_class = "T160", .temperature_c = 160, .pressure_class = "P2",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "2", .corrosion_level = 2,
          .liner_material = "", .soot_fire = false, .clearance_mm = 0}},
    };
    for (const good_case& c : cases) {
        const product_designation d = read(c.text);
        const product_designation& e = c.expected;
        EXPECT_EQ(d.standard, e.standard) << c.text;
        EXPECT_EQ(d.temperature_class, e.temperature_class) << c.text;
        EXPECT_EQ(d.temperature_c, e.temperature_c) << c.text;
        EXPECT_EQ(d.pressure_class, e.pressure_class) << c.text;
        EXPECT_EQ(d.positive_pressure_pa, e.positive_pressure_pa) << c.text;
        EXPECT_EQ(d.wet, e.wet) << c.text;
        EXPECT_EQ(d.corrosion_class, e.corrosion_class) << c.text;
        EXPECT_EQ(d.corrosion_level, e.corrosion_level) << c.text;
        EXPECT_EQ(d.liner_material, e.liner_material) << c.text;
        EXPECT_EQ(d.soot_fire, e.soot_fire) << c.text;
        EXPECT_EQ(d.clearance_mm, e.clearance_mm) << c.text;
    }
}

TEST(en13384_designation, a_label_that_cannot_be_read_is_refused_naming_its_part)
{
    struct bad_case {
        const char* text;
        const char* message; // the start of the message
    } cases[] = {
        {"T190 N1 D 3 G(50)", "classe di temperatura T190 sconosciuta"},
        {"T 200 N1 D 3 G(50)", "classe di temperatura T sconosciuta"},
        {"N1 D 3 G(50)", "manca la classe di temperatura (T080, "},
        {"T200 X1 D 3 G(50)", "manca la classe di pressione (N1, N2, P1, P2, H1, H2) prima di «X1»"},
        {"T200 P3 W 2 O(50)", "classe di pressione P3 sconosciuta"},
        {"T200 P1 2 O(50)", "manca la classe di resistenza alla condensa (W a umido, D a secco) prima di «2»"},
        {"T200 P1 WD 2 O(50)", "classe di resistenza alla condensa WD sconosciuta"},
        {"T200 P1 W V4 O(50)", "classe di resistenza alla corrosione V4 sconosciuta"},
        {"T200 P1 W 0 O(50)", "classe di resistenza alla corrosione 0 sconosciuta"},
        {"T200 P1 W V2-L5004 O(50)", "materiale del condotto L5004 non valido"},
        {"T200 P1 W V2", "manca la classe di resistenza al fuoco di fuliggine (G oppure O"},
        {"T200 P1 W V2 O", "manca la distanza dai materiali combustibili dopo O"},
        {"T200 P1 W V2 G(5x)", "classe di resistenza al fuoco di fuliggine G(5x) sconosciuta"},
        {"T200 P1 W V2 O(50) G(50)", "parte in più «G(50)» dopo la distanza dai materiali combustibili"},
        {"   ", "designazione vuota"},
        {"EN 1856-1 T200 P1 W V2-L50040 O(50)                                              X",
         "designazione troppo lunga (al più 80 caratteri)"},
    };
    for (const bad_case& c : cases) {
        const designation_reading r = read_designation(c.text);
        EXPECT_FALSE(r.designation) << c.text;
        EXPECT_TRUE(r.error.starts_with(c.message)) << c.text << ": " << r.error;
    }
}

// Each requirement of the plant just met and just missed, with its sides.
TEST(en13384_designation, each_requirement_passes_up_to_its_limit_and_fails_beyond)
{
    const designation_demands dry_gas{.pressure = pressure_mode::negative, .pressure_symbol = "P_ZO",
                                      .highest_pressure_pa = -10, .flue_gas_temperature_c = 200, .wet = false,
                                      .fuel = find_fuel("natural_gas")};
    const auto with = [&](const std::function<void(designation_demands&)>& change) {
        designation_demands d = dry_gas;
        change(d);
        return d;
    };
    const auto positive = [&](double pressure_pa) {
        return with([=](designation_demands& d) {
            d.pressure = pressure_mode::positive;
            d.highest_pressure_pa = pressure_pa;
        });
    };
    const auto fuel = [&](const char* key) { return with([=](designation_demands& d) { d.fuel = find_fuel(key); }); };
    const auto wet = with([](designation_demands& d) { d.wet = true; });
    struct requirement_case {
        const char* text;
        designation_demands demands;
        designation_rule rule;
        bool ok;
    } cases[] = {
        {"T200 N1 D 1 O(50)", dry_gas, designation_rule::temperature, true}, // T_W 200 °C on a T200
        {"T160 N1 D 1 O(50)", dry_gas, designation_rule::temperature, false},
        {"T200 N1 D 1 O(50)", with([](designation_demands& d) { d.flue_gas_temperature_c = 200.1; }),
         designation_rule::temperature, false},
        {"T200 N1 D 1 O(50)", dry_gas, designation_rule::pressure, true}, // negative pressure: any class
        {"T200 N1 D 1 O(50)", positive(-5), designation_rule::pressure, false}, // N is for negative pressure only
        {"T200 P1 D 1 O(50)", positive(200), designation_rule::pressure, true},
        {"T200 P2 D 1 O(50)", positive(200.1), designation_rule::pressure, false},
        {"T200 H1 D 1 O(50)", positive(5000), designation_rule::pressure, true},
        {"T200 H1 D 1 O(50)", positive(5000.1), designation_rule::pressure, false},
        {"T200 N1 D 1 O(50)", dry_gas, designation_rule::condensate, true},
        {"T200 N1 W 1 O(50)", dry_gas, designation_rule::condensate, true},
        {"T200 N1 D 1 O(50)", wet, designation_rule::condensate, false},
        {"T200 N1 W 1 O(50)", wet, designation_rule::condensate, true},
        {"T200 N1 D 1 O(50)", fuel("propane"), designation_rule::corrosion, true},
        {"T200 N1 D 1 O(50)", fuel("fuel_oil"), designation_rule::corrosion, false},
        {"T200 N1 D V2 O(50)", fuel("fuel_oil"), designation_rule::corrosion, true},
        {"T200 N1 D V2 G(50)", fuel("wood"), designation_rule::corrosion, false},
        {"T200 N1 D 3 G(50)", fuel("pellets"), designation_rule::corrosion, true},
        {"T200 N1 D Vm G(50)", fuel("pellets"), designation_rule::corrosion, true}, // with a warning
        {"T200 N1 D 1 O(50)", fuel("fuel_oil"), designation_rule::soot_fire, true},
        {"T200 N1 D 3 O(50)", fuel("wood"), designation_rule::soot_fire, false},
        {"T200 N1 D 3 O(50)", fuel("pellets"), designation_rule::soot_fire, false},
        {"T200 N1 D 3 G(50)", fuel("pellets"), designation_rule::soot_fire, true},
    };
    for (const requirement_case& c : cases) {
        const designation_verdict v = check_designation(c.text, read(c.text), c.demands);
        const designation_check& check = check_of(v, c.rule);
        EXPECT_EQ(check.ok, c.ok) << c.text << " " << rule_key(c.rule) << ": " << failure_line(check);
        EXPECT_EQ(v.passed(), std::all_of(v.checks.begin(), v.checks.end(), [](const auto& k) { return k.ok; }));
    }
}

TEST(en13384_designation, each_side_is_stated_and_what_cannot_be_decided_is_a_warning)
{
    const designation_demands pellets{.pressure = pressure_mode::positive, .pressure_symbol = "P_ZO",
                                      .highest_pressure_pa = 300, .flue_gas_temperature_c = 250, .wet = true,
                                      .fuel = find_fuel("pellets")};
    const std::string text = "EN 1856-1 T200 P1 D Vm O(50)";
    const designation_verdict v = check_designation(text, read(text), pellets);
    EXPECT_EQ(v.text, text);
    EXPECT_FALSE(v.passed());
    EXPECT_EQ(failure_line(check_of(v, designation_rule::temperature)),
              "classe di temperatura: dichiarata T200 (200 °C), richiesta T_W = 250,0 °C (carico nominale)");
    EXPECT_EQ(failure_line(check_of(v, designation_rule::pressure)),
              "classe di pressione: dichiarata P1 (fino a 200 Pa), richiesta P_ZO = 300,0 Pa (il maggiore dei due "
              "carichi)");
    EXPECT_EQ(failure_line(check_of(v, designation_rule::condensate)),
              "resistenza alla condensa: dichiarata D (solo a secco), richiesta W (funzionamento a umido)");
    EXPECT_EQ(failure_line(check_of(v, designation_rule::soot_fire)),
              "resistenza al fuoco di fuliggine: dichiarata O (non resistente), richiesta G (pellet di legno)");
    ASSERT_EQ(v.warnings.size(), 1u);
    EXPECT_EQ(v.warnings[0], "classe di resistenza alla corrosione Vm: l'elenco dei combustibili dichiarato dal "
                             "produttore deve comprendere «pellet di legno»");

    // Coefficients of the user's own name no fuel class: corrosion and soot fire are left to the reader.
    fuel_choice own = *find_fuel("wood");
    own.key.clear();
    own.source = fuel_source::declared;
    designation_demands declared = pellets;
    declared.fuel = &own;
    const designation_verdict unknown = check_designation(text, read(text), declared);
    EXPECT_EQ(unknown.checks.size(), 3u);
    ASSERT_EQ(unknown.warnings.size(), 1u);
    EXPECT_NE(unknown.warnings[0].find("vanno verificate per il combustibile usato"), std::string::npos);
}

TEST(en13384_designation, the_verification_checks_each_section_and_takes_p_zexcess_from_the_chimney)
{
    plant p = gas_boiler();
    EXPECT_FALSE(verify(p).designation.connector);
    EXPECT_FALSE(verify(p).designation.chimney);

    p.pressure = pressure_mode::positive;
    p.nominal.draught_pa = p.nominal.max_draught_pa = std::nullopt;
    p.nominal.pressure_pa = 1000;
    p.nominal.min_pressure_pa = -1000;
    p.designation = {.connector = "T200 P1 W 1 O(20)", .chimney = "T200 H1 W 1 O(50)"};
    const verification v = verify(p);
    ASSERT_TRUE(v.designation.connector && v.designation.chimney);
    double p_zo = -1e9, p_connector = -1e9;
    for (const load_result* r : {&v.nominal, &v.lowest}) {
        const state_figures& lo = r->minimum;
        p_zo = std::max(p_zo, lo.p_r_pa - lo.p_h_pa + lo.p_l_pa);
        p_connector = std::max(p_connector, lo.p_r_pa - lo.p_h_pa + lo.p_l_pa + lo.p_fv_pa);
    }
    const designation_check& chimney = check_of(*v.designation.chimney, designation_rule::pressure);
    EXPECT_EQ(chimney.required, "P_ZO");
    EXPECT_DOUBLE_EQ(*chimney.required_value, p_zo);
    const designation_check& connector = check_of(*v.designation.connector, designation_rule::pressure);
    EXPECT_EQ(connector.required, "P_ZO + P_FV");
    EXPECT_DOUBLE_EQ(*connector.required_value, p_connector);
    EXPECT_DOUBLE_EQ(*check_of(*v.designation.chimney, designation_rule::temperature).required_value, 140);

    const auto excess = [](const plant& q) {
        for (const check_result& c : verify(q).nominal.checks)
            if (c.right_symbol == "P_Zexcess")
                return std::optional(c.right);
        return std::optional<double>();
    };
    EXPECT_EQ(excess(p), 5000); // H: up to 5000 Pa
    p.designation.chimney = "T200 P1 W 1 O(50)";
    EXPECT_EQ(excess(p), 200);
    p.chimney_pressure_class_pa = 300; // the project's own stands
    EXPECT_EQ(excess(p), 300);
    p.designation.chimney.clear();
    p.chimney_pressure_class_pa.reset();
    EXPECT_EQ(excess(p), std::nullopt);

    p.designation.chimney = "T190 P1 W 1 O(50)";
    try {
        verify(p);
        ADD_FAILURE() << "a designation that cannot be read was verified";
    } catch (const input_error& e) {
        EXPECT_STREQ(e.what(), "designation.chimney: classe di temperatura T190 sconosciuta (T080, T100, T120, "
                               "T140, T160, T200, T250, T300, T400, T450, T600)");
    }
}

// The project file's optional "designation": read, written back, refused naming its place.
TEST(en13384_designation, the_project_file_keeps_the_designations_and_refuses_a_bad_one_by_its_part)
{
    const std::string head = R"({"format": "sovelo-en13384", "version": 1, "fuel": "pellets",
      "site": {"altitude_m": 400, "wet": false}, "nominal": {"heat_output_kw": 8},
      "connector": [], "chimney": [{"length_m": 6, "height_m": 6, "diameter_m": 0.1, "roughness_m": 0.001}])";
    const auto with = [&](const std::string& designation) { return head + designation + "}"; };

    const plant none = parse_project(with(""));
    EXPECT_TRUE(none.designation.connector.empty() && none.designation.chimney.empty());
    EXPECT_FALSE(project_json(none).contains("designation")); // the file stays as it was

    const plant chimney_only = parse_project(with(R"~(, "designation": {"chimney": "EN 1856-1 T200 P1 W V2-L50040 O(50)"})~"));
    EXPECT_EQ(chimney_only.designation.chimney, "EN 1856-1 T200 P1 W V2-L50040 O(50)");
    EXPECT_TRUE(chimney_only.designation.connector.empty());
    EXPECT_EQ(project_json(chimney_only)["designation"].dump(), R"~({"chimney":"EN 1856-1 T200 P1 W V2-L50040 O(50)"})~");

    plant both = chimney_only;
    both.designation.connector = "T200 P1 W V2 O(20)";
    temp_folder folder;
    write_project(both, folder.path() / "both.json");
    const plant again = read_project(folder.path() / "both.json");
    EXPECT_EQ(again.designation.connector, "T200 P1 W V2 O(20)");
    EXPECT_EQ(again.designation.chimney, both.designation.chimney);
    EXPECT_EQ(nlohmann::json::parse(read_file(folder.path() / "both.json"))["version"], 1);

    const std::pair<std::string, const char*> refusals[] = {
        {R"~(, "designation": {"chimney": "T190 P1 W V2 G(50)"})~",
         "designation.chimney: classe di temperatura T190 sconosciuta"},
        {R"(, "designation": {"connector": "T200 P1 W V2"})",
         "designation.connector: manca la classe di resistenza al fuoco di fuliggine"},
        {R"(, "designation": {"chimney": 200})", "designation.chimney: attesa una stringa di testo"},
        {R"~(, "designation": {"liner": "T200 P1 W V2 G(50)"})~", "designation.liner: chiave sconosciuta"},
        {R"~(, "designation": "T200 P1 W V2 G(50)")~", "designation: atteso un oggetto"},
    };
    for (const auto& [designation, message] : refusals) {
        try {
            parse_project(with(designation));
            ADD_FAILURE() << "accepted: " << designation;
        } catch (const input_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
        }
    }
}
