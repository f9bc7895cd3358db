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

// Finds the check of one kind in a verdict by a linear search, where the first match wins. A kind
// the verdict lacks throws std::out_of_range with the kind's key, so a test that asks for a
// dropped check fails loudly instead of reading a default.
const designation_check& check_of(const designation_verdict& v, check_kind kind)
{
    for (const designation_check& c : v.checks)
        if (c.kind == kind)
            return c;
    throw std::out_of_range(std::string("no check ") + check_key(kind));
}

// Reads a label the caller expects to be valid. An unreadable label records a non-fatal failure
// that carries the text and the reader's error, and a default-built designation is returned so the
// remaining expectations still run and report.
product_designation read(const std::string& text)
{
    const designation_reading r = read_designation(text);
    // EXPECT rather than ASSERT is needed here because gtest's ASSERT macros return from the
    // enclosing function and so only work in functions returning void.
    EXPECT_TRUE(r.designation) << text << ": " << r.error;
    return r.designation.value_or(product_designation{});
}

} // namespace

// Each case gives a label in one of its printed shapes and the complete designation it must read
// into. Temperature classes are normalised to upper case and leading zeros dropped (t600 becomes
// T600, T80 stays T80). N classes give 0 Pa, P1 and P2 give 200 Pa, and H1 and H2 give 5000 Pa. G
// sets soot_fire and O clears it. Parts no rule reads are kept in unchecked, in label order.
TEST(en13384_designation, labels_as_printed_read_into_their_classes)
{
    // The expected value is built with designated initializers so that every field is spelled out
    // for every case and a field left out is visible in the table.
    struct good_case {
        const char* text;
        product_designation expected;
    } cases[] = {
        {"EN 1856-1 T200 P1 W V2-L50040 O(50)",
         {.standard = "EN 1856-1", .temperature_class = "T200", .temperature_c = 200, .pressure_class = "P1",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "V2", .corrosion_level = 2,
          .liner_material = "L50040", .soot_fire = false, .clearance_mm = 50, .unchecked = {"L50040"}}},
        {"T400 N1 D 3 G(50)",
         {.standard = "", .temperature_class = "T400", .temperature_c = 400, .pressure_class = "N1",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "3", .corrosion_level = 3,
          .liner_material = "", .soot_fire = true, .clearance_mm = 50, .unchecked = {}}},
        {"T450-N1-D-V3-G100",
         {.standard = "", .temperature_class = "T450", .temperature_c = 450, .pressure_class = "N1",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "V3", .corrosion_level = 3,
          .liner_material = "", .soot_fire = true, .clearance_mm = 100, .unchecked = {}}},
        // T80 as some labels write T080; Vm lists the maker's fuels; the distance without parentheses.
        {"EN 1856-2 T80 H2 W Vm O20",
         {.standard = "EN 1856-2", .temperature_class = "T80", .temperature_c = 80, .pressure_class = "H2",
          .positive_pressure_pa = 5000, .wet = true, .corrosion_class = "Vm", .corrosion_level = 0,
          .liner_material = "", .soot_fire = false, .clearance_mm = 20, .unchecked = {}}},
        // As typed in a hurry: small letters, the Italian prefix, a blank before the distance.
        {"  uni en 1443 t600 n2 d 1 g (500) ",
         {.standard = "uni en 1443", .temperature_class = "T600", .temperature_c = 600, .pressure_class = "N2",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "1", .corrosion_level = 1,
          .liner_material = "", .soot_fire = true, .clearance_mm = 500, .unchecked = {}}},
        {"EN 1457:2012 T160-P2-W-2-O(0)",
         {.standard = "EN 1457:2012", .temperature_class = "T160", .temperature_c = 160, .pressure_class = "P2",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "2", .corrosion_level = 2,
          .liner_material = "", .soot_fire = false, .clearance_mm = 0, .unchecked = {}}},
        // The distance a blank after its letter; spaced dashes between parts.
        {"T450 \u2013 N1 \u2013 D \u2013 V3 \u2013 G 100",
         {.standard = "", .temperature_class = "T450", .temperature_c = 450, .pressure_class = "N1",
          .positive_pressure_pa = 0, .wet = false, .corrosion_class = "V3", .corrosion_level = 3,
          .liner_material = "", .soot_fire = true, .clearance_mm = 100, .unchecked = {}}},
        // EN 1856-2's liner code without a hyphen, no blank after the standard's name: kept, not checked.
        {"EN1856-2 T160 P1 W V2 L50010 O(20)",
         {.standard = "EN1856-2", .temperature_class = "T160", .temperature_c = 160, .pressure_class = "P1",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "V2", .corrosion_level = 2,
          .liner_material = "L50010", .soot_fire = false, .clearance_mm = 20, .unchecked = {"L50010"}}},
        // Commas between parts, a material with a range of thicknesses.
        {"EN 1856-1, T200, P1, W, V2, L20 (40-50), G(50)",
         {.standard = "EN 1856-1", .temperature_class = "T200", .temperature_c = 200, .pressure_class = "P1",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "V2", .corrosion_level = 2,
          .liner_material = "L20(40-50)", .soot_fire = true, .clearance_mm = 50, .unchecked = {"L20(40-50)"}}},
        // EN 14471: place of installation, reaction to fire and outer wall after the distance, kept unchecked.
        {"EN 14471 T120 P1 W 1 O(30) I E U0",
         {.standard = "EN 14471", .temperature_class = "T120", .temperature_c = 120, .pressure_class = "P1",
          .positive_pressure_pa = 200, .wet = true, .corrosion_class = "1", .corrosion_level = 1,
          .liner_material = "", .soot_fire = false, .clearance_mm = 30, .unchecked = {"I", "E", "U0"}}},
        {"T120 H1 W 2 O30 LI E U",
         {.standard = "", .temperature_class = "T120", .temperature_c = 120, .pressure_class = "H1",
          .positive_pressure_pa = 5000, .wet = true, .corrosion_class = "2", .corrosion_level = 2,
          .liner_material = "", .soot_fire = false, .clearance_mm = 30, .unchecked = {"LI", "E", "U"}}},
    };
    // Comparing field by field means a mismatch reports which field differs and, through the
    // streamed text, which label produced it.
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
        // The unchecked parts are compared as an ordered sequence, so the reader must keep them in
        // the order they appear, e.g. I, E, U0 for the EN 14471 label.
        EXPECT_EQ(d.unchecked, e.unchecked) << c.text;
    }
}

// Each bad label must give no designation and an error that starts with a message naming the part
// at fault. Only the start is compared, so the reader may append hints such as the list of known
// classes.
TEST(en13384_designation, a_label_that_cannot_be_read_is_refused_naming_its_part)
{
    using namespace std::string_literals;
    // This valid label is 35 characters long. Followed by 45 blanks and an X it reaches 81
    // characters, one past the 80-character limit, and inner blanks count toward the length
    // because only the ends are trimmed.
    const std::string label = "EN 1856-1 T200 P1 W V2-L50040 O(50)";
    struct bad_case {
        // The text is a std::string rather than a C string so a case can carry an embedded NUL
        // built with the s literal suffix.
        std::string text;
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
        {"T200 P1 W V2 L20(40) O(50)", "materiale del condotto L20(40) non valido"},
        {"T200 P1 W V2", "manca la classe di resistenza al fuoco di fuliggine (G oppure O"},
        {"T200 P1 W V2 O", "manca la distanza dai materiali combustibili dopo O"},
        {"T200 P1 W V2 G(5x)", "classe di resistenza al fuoco di fuliggine G(5x) sconosciuta"},
        {"T200 N1 D 3 G(-1)", "distanza dai materiali combustibili negativa in «G(-1)»: è in mm, da 0 in su, es. G(50)"},
        {"T200 P1 W V2 O(50) G(50)", "parte in più «G(50)» dopo la distanza dai materiali combustibili"},
        {"T200 P1 W V2 O(50) G 50", "parte in più «G50» dopo la distanza dai materiali combustibili"},
        {"   ", "designazione vuota"},
        {label + std::string(45, ' ') + "X", "designazione troppo lunga (al più 80 caratteri)"},
        // Control and direction characters are named, escaped, with their part.
        {"T200 N1 D 3 G(50)\0"s, "carattere non ammesso in «G(50)\\u0000»"},
        {"T200 N1\x1b[2J D 3 G(50)", "carattere non ammesso in «N1\\u001B[2J»"},
        {"T200 N1 D 3 G(50)\r\nX", "carattere non ammesso in «G(50)\\u000D\\u000AX»"},
        {"T200 \u202EN1 D 3 G(50)", "carattere non ammesso in «\\u202EN1»"},
    };
    // Every case is checked both ways: the designation must be absent and the error prefix must
    // match. A label that reads by accident therefore fails on the first expectation and shows its
    // text.
    for (const bad_case& c : cases) {
        const designation_reading r = read_designation(c.text);
        EXPECT_FALSE(r.designation) << c.text;
        EXPECT_TRUE(r.error.starts_with(c.message)) << c.text << ": " << r.error;
    }
    // Blanks around a label are taken off before its length is counted, and in what is shown.
    const std::string padded = "  " + label + std::string(10000, ' ');
    // The padded text is 2 + 35 + 10000 characters. After trimming it is the 35-character label,
    // under the limit, so trimming has to happen before the length check or this read would fail.
    EXPECT_TRUE(read_designation(padded).designation) << read_designation(padded).error;
    // shown_label trims the same blanks, so what is displayed equals the label without its
    // padding.
    EXPECT_EQ(shown_label(padded), label);
    // A blank designation is empty text or text made only of whitespace, tabs included. A single
    // non-blank character makes it non-blank.
    EXPECT_TRUE(blank_designation(" \t ") && blank_designation("") && !blank_designation(" T"));
    // What is shown of a long label stops after 80 characters, never inside one.
    EXPECT_EQ(shown_label(std::string(79, 'x') + "èèè"), std::string(79, 'x') + "…");
    EXPECT_EQ(shown_label("T200\x1b\u202E"), "T200\\u001B\\u202E");
}

// Each requirement of the plant just met and just missed, with its sides.
TEST(en13384_designation, each_requirement_passes_up_to_its_limit_and_fails_beyond)
{
    // This is the baseline the cases change: negative pressure with a highest pressure of −10 Pa,
    // flue gas at 200 °C, dry operation and natural gas. Most cases alter a single field, so one
    // requirement moves while the others keep their baseline values.
    const designation_demands dry_gas{.pressure = pressure_mode::negative, .pressure_symbol = "P_ZO",
                                      .highest_pressure_pa = -10, .flue_gas_temperature_c = 200, .wet = false,
                                      .fuel = find_fuel("natural_gas")};
    // The helper copies the baseline and applies one change, so no case can leak a mutation into
    // another.
    const auto with = [&](const std::function<void(designation_demands&)>& change) {
        designation_demands d = dry_gas;
        change(d);
        return d;
    };
    // Switches to positive pressure and sets its highest value. positive(−5) keeps the mode
    // positive with a negative value, to show an N class is refused whenever the mode is positive,
    // whatever the number.
    const auto positive = [&](double pressure_pa) {
        return with([=](designation_demands& d) {
            d.pressure = pressure_mode::positive;
            d.highest_pressure_pa = pressure_pa;
        });
    };
    // Each call looks the fuel up by key, so these cases depend on find_fuel knowing every key
    // used below.
    const auto fuel = [&](const char* key) { return with([=](designation_demands& d) { d.fuel = find_fuel(key); }); };
    const auto wet = with([](designation_demands& d) { d.wet = true; });
    // Each case names the single check whose outcome it asserts. The other checks of the same
    // verdict are not asserted, only their agreement with passed().
    struct requirement_case {
        const char* text;
        designation_demands demands;
        check_kind kind;
        bool ok;
    } cases[] = {
        {"T200 N1 D 1 O(50)", dry_gas, check_kind::designation_temperature, true}, // T_W 200 °C on a T200
        {"T160 N1 D 1 O(50)", dry_gas, check_kind::designation_temperature, false},
        {"T200 N1 D 1 O(50)", with([](designation_demands& d) { d.flue_gas_temperature_c = 200.1; }),
         check_kind::designation_temperature, false},
        {"T200 N1 D 1 O(50)", dry_gas, check_kind::designation_pressure, true}, // negative pressure: any class
        {"T200 N1 D 1 O(50)", positive(-5), check_kind::designation_pressure, false}, // N is for negative pressure only
        {"T200 P1 D 1 O(50)", positive(200), check_kind::designation_pressure, true},
        {"T200 P2 D 1 O(50)", positive(200.1), check_kind::designation_pressure, false},
        {"T200 H1 D 1 O(50)", positive(5000), check_kind::designation_pressure, true},
        {"T200 H1 D 1 O(50)", positive(5000.1), check_kind::designation_pressure, false},
        {"T200 N1 D 1 O(50)", dry_gas, check_kind::designation_condensate, true},
        {"T200 N1 W 1 O(50)", dry_gas, check_kind::designation_condensate, true},
        {"T200 N1 D 1 O(50)", wet, check_kind::designation_condensate, false},
        {"T200 N1 W 1 O(50)", wet, check_kind::designation_condensate, true},
        {"T200 N1 D 1 O(50)", fuel("propane"), check_kind::designation_corrosion, true},
        {"T200 N1 D 1 O(50)", fuel("fuel_oil"), check_kind::designation_corrosion, false},
        {"T200 N1 D V2 O(50)", fuel("fuel_oil"), check_kind::designation_corrosion, true},
        {"T200 N1 D V2 G(50)", fuel("wood"), check_kind::designation_corrosion, false},
        {"T200 N1 D 3 G(50)", fuel("pellets"), check_kind::designation_corrosion, true},
        {"T200 N1 D Vm G(50)", fuel("pellets"), check_kind::designation_corrosion, true}, // with a warning
        {"T200 N1 D 1 O(50)", fuel("fuel_oil"), check_kind::designation_soot_fire, true},
        {"T200 N1 D 3 O(50)", fuel("wood"), check_kind::designation_soot_fire, false},
        {"T200 N1 D 3 O(50)", fuel("pellets"), check_kind::designation_soot_fire, false},
        {"T200 N1 D 3 G(50)", fuel("pellets"), check_kind::designation_soot_fire, true},
    };
    // Every label here is valid, so read() raises no failure and check_designation receives both
    // the raw text and its reading. The failure_line is streamed so a wrong outcome shows both
    // sides.
    for (const requirement_case& c : cases) {
        const designation_verdict v = check_designation(c.text, read(c.text), c.demands);
        const designation_check& check = check_of(v, c.kind);
        EXPECT_EQ(check.ok, c.ok) << c.text << " " << rule_key(c.kind) << ": " << failure_line(check);
        // Holds for every case whatever its single check shows: a verdict passes exactly when
        // every one of its checks is ok.
        EXPECT_EQ(v.passed(), std::all_of(v.checks.begin(), v.checks.end(), [](const auto& k) { return k.ok; }));
    }
}

// One label misses four requirements at once, so each failure line can be compared whole. Vm
// cannot be decided and must surface as a warning rather than a failure.
TEST(en13384_designation, each_side_is_stated_and_what_cannot_be_decided_is_a_warning)
{
    // Chosen so that T200 (below 250 °C), P1 (below 300 Pa), D (operation is wet) and O (pellets
    // need G) each fail.
    const designation_demands pellets{.pressure = pressure_mode::positive, .pressure_symbol = "P_ZO",
                                      .highest_pressure_pa = 300, .flue_gas_temperature_c = 250, .wet = true,
                                      .fuel = find_fuel("pellets")};
    // Vm stands for a fuel list the check cannot see, so it yields the single warning asserted
    // below instead of a failing corrosion check.
    const std::string text = "EN 1856-1 T200 P1 D Vm O(50)";
    const designation_verdict v = check_designation(text, read(text), pellets);
    EXPECT_EQ(v.text, text);
    EXPECT_FALSE(v.passed());
    EXPECT_EQ(failure_line(check_of(v, check_kind::designation_temperature)),
              "classe di temperatura: dichiarata T200 (200 °C), richiesta T_W = 250,0 °C (carico nominale)");
    EXPECT_EQ(failure_line(check_of(v, check_kind::designation_pressure)),
              "classe di pressione: dichiarata P1 (fino a 200 Pa), richiesta P_ZO = 300,0 Pa (il maggiore dei due "
              "carichi)");
    EXPECT_EQ(failure_line(check_of(v, check_kind::designation_condensate)),
              "resistenza alla condensa: dichiarata D (solo a secco), richiesta W (funzionamento a umido)");
    EXPECT_EQ(failure_line(check_of(v, check_kind::designation_soot_fire)),
              "resistenza al fuoco di fuliggine: dichiarata O (non resistente), richiesta G (pellet di legno)");
    ASSERT_EQ(v.warnings.size(), 1u);
    EXPECT_EQ(v.warnings[0], "classe di resistenza alla corrosione Vm: l'elenco dei combustibili dichiarato dal "
                             "produttore deve comprendere «pellet di legno»");

    // Coefficients of the user's own name no fuel class: corrosion and soot fire are left to the reader.
    fuel_choice own = *find_fuel("wood");
    // A copy of wood with its key cleared and its source marked declared stands for a fuel with
    // the user's own coefficients and no class key.
    own.key.clear();
    own.source = fuel_source::declared;
    designation_demands declared = pellets;
    declared.fuel = &own;
    const designation_verdict unknown = check_designation(text, read(text), declared);
    // Without a fuel class, corrosion and soot fire cannot be judged. The verdict keeps three
    // checks (temperature, pressure, condensate) and adds one warning saying the rest must be
    // verified for the fuel used.
    EXPECT_EQ(unknown.checks.size(), 3u);
    ASSERT_EQ(unknown.warnings.size(), 1u);
    EXPECT_NE(unknown.warnings[0].find("vanno verificate per il combustibile usato"), std::string::npos);
}

// The plain gas boiler carries no labels, so both verdicts are absent. Once labels are set, each
// section is checked against its own required pressure, and the chimney's class feeds the nominal
// P_Zexcess check.
TEST(en13384_designation, the_verification_checks_each_section_and_takes_p_zexcess_from_the_chimney)
{
    plant p = gas_boiler();
    EXPECT_FALSE(verify(p).designation.connector);
    EXPECT_FALSE(verify(p).designation.chimney);

    // Switches the fixture to positive pressure: the draught figures are cleared, and a pressure
    // of 1000 Pa with a minimum of −1000 Pa is set so the required pressures come from the
    // pressure side.
    p.pressure = pressure_mode::positive;
    p.nominal.draught_pa = p.nominal.max_draught_pa = std::nullopt;
    p.nominal.pressure_pa = 1000;
    p.nominal.min_pressure_pa = -1000;
    p.designation = {.connector = "T200 P1 W 1 O(20)", .chimney = "T200 H1 W 1 O(50)"};
    const verification v = verify(p);
    ASSERT_TRUE(v.designation.connector && v.designation.chimney);
    // Starting from −1e9 lets the first real figure win the max. The required values are then
    // recomputed from the reported figures rather than copied from the verdict.
    double p_zo = -1e9, p_connector = -1e9;
    // The required pressure is the larger of the nominal and lowest loads, taken at each load's
    // minimum state: p_r − p_h + p_l for the chimney, plus p_fv for the connector.
    for (const load_result* r : {&v.nominal, &v.lowest}) {
        const state_figures& lo = r->minimum;
        p_zo = std::max(p_zo, lo.p_r_pa - lo.p_h_pa + lo.p_l_pa);
        p_connector = std::max(p_connector, lo.p_r_pa - lo.p_h_pa + lo.p_l_pa + lo.p_fv_pa);
    }
    const designation_check& chimney = check_of(*v.designation.chimney, check_kind::designation_pressure);
    EXPECT_EQ(chimney.required, "P_ZO");
    EXPECT_DOUBLE_EQ(*chimney.required_value, p_zo);
    const designation_check& connector = check_of(*v.designation.connector, check_kind::designation_pressure);
    EXPECT_EQ(connector.required, "P_ZO + P_FV");
    EXPECT_DOUBLE_EQ(*connector.required_value, p_connector);
    // The chimney's temperature requirement is read from the same verification, and with this
    // fixture it comes to 140 °C.
    EXPECT_DOUBLE_EQ(*check_of(*v.designation.chimney, check_kind::designation_temperature).required_value, 140);

    // Returns the right-hand side of the nominal check whose symbol is P_Zexcess, or nothing when
    // no such check was made. It verifies afresh on each call, so each change to q shows.
    const auto excess = [](const plant& q) {
        for (const check_result& c : verify(q).nominal.checks)
            if (c.right_symbol == "P_Zexcess")
                return std::optional(c.right);
        return std::optional<double>();
    };
    // H1 reads as up to 5000 Pa. After the label changes to P1 the limit becomes 200 Pa.
    EXPECT_EQ(excess(p), 5000); // H: up to 5000 Pa
    p.designation.chimney = "T200 P1 W 1 O(50)";
    EXPECT_EQ(excess(p), 200);
    // An explicit chimney_pressure_class_pa takes precedence over the class read from the label.
    p.chimney_pressure_class_pa = 300; // the project's own stands
    EXPECT_EQ(excess(p), 300);
    // With neither a label nor a project value there is nothing to compare against, so the
    // P_Zexcess check is absent altogether.
    p.designation.chimney.clear();
    p.chimney_pressure_class_pa.reset();
    EXPECT_EQ(excess(p), std::nullopt);

}

// A label never stops the verification: one that cannot be read fails as a
// check of its own beside every method check, blanks are no label, and a
// connecting pipe's label without a connecting pipe applies to nothing.
TEST(en13384_designation, a_label_never_stops_the_verification)
{
    // Each case runs the plant with its labels and again with the labels cleared. The method's
    // results must match, while the label failures and warnings come out exactly as listed.
    const plant gas = gas_boiler();
    struct label_case {
        const char* name;
        designation_texts labels;
        // The failure_line of every failing check, in check order. Empty means the section has no
        // verdict or all of its checks pass.
        std::vector<std::string> connector_failures, chimney_failures; // failure_line of each failing check
        // When false the plant's connector is cleared, so a connector label has nothing to apply
        // to and only earns a warning.
        bool has_connector = true;
        // Only the warnings the labels add. Those the plain plant already gives are sliced off
        // below.
        std::vector<std::string> warnings; // the verification's, beyond the plain plant's
    } cases[] = {
        {.name = "unreadable chimney",
         .labels = {.connector = "", .chimney = "T190 N1 W 1 O(50)"},
         .connector_failures = {},
         .chimney_failures = {"designazione non leggibile: classe di temperatura T190 sconosciuta (T080, T100, T120, "
                              "T140, T160, T200, T250, T300, T400, T450, T600)"},
         .has_connector = true, .warnings = {}},
        {.name = "a NUL at the end, a part without its distance",
         .labels = {.connector = "T200 N1 W 1 O", .chimney = std::string("T200 N1 W 1 O(50)\0", 18)},
         .connector_failures = {"designazione non leggibile: manca la distanza dai materiali combustibili dopo O "
                                "(in mm, es. O(50))"},
         .chimney_failures = {"designazione non leggibile: carattere non ammesso in «O(50)\\u0000»: una "
                              "designazione ha solo lettere, cifre, spazi, trattini e parentesi"},
         .has_connector = true, .warnings = {}},
        {.name = "blanks only",
         .labels = {.connector = "   ", .chimney = " \t "},
         .connector_failures = {}, .chimney_failures = {}, .has_connector = true, .warnings = {}},
        {.name = "EN 14471's further parts",
         .labels = {.connector = "", .chimney = "EN 14471 T160 P1 W 1 O(30) I E U0"},
         .connector_failures = {}, .chimney_failures = {}, .has_connector = true,
         .warnings = {"Designazione del camino: parti non verificate: I, E, U0"}},
        {.name = "a connecting pipe's label and no connecting pipe",
         .labels = {.connector = "T190 N1 W 1 O(50)", .chimney = ""},
         .connector_failures = {}, .chimney_failures = {}, .has_connector = false,
         .warnings = {"Designazione del canale da fumo: il progetto non ha canale da fumo: la designazione non si "
                      "applica a nulla e non è verificata"}},
    };
    for (const label_case& c : cases) {
        SCOPED_TRACE(c.name);
        plant p = gas;
        p.designation = c.labels;
        if (!c.has_connector)
            p.connector.clear();
        const verification v = verify(p);
        // The same plant with its labels cleared, built by a lambda invoked in place so the result
        // can stay const.
        const verification without = verify([&] {
            plant q = p;
            q.designation = {};
            return q;
        }());
        // The method's checks are those of the plant without labels.
        ASSERT_EQ(v.nominal.checks.size(), without.nominal.checks.size());
        for (std::size_t i = 0; i < v.nominal.checks.size(); ++i)
            EXPECT_EQ(v.nominal.checks[i].left, without.nominal.checks[i].left);
        EXPECT_EQ(v.passed(), without.passed());
        // An absent verdict yields an empty list, the same as a verdict whose checks all pass,
        // which is why the blank and no-connector cases expect empty failures.
        const auto failures = [](const std::optional<designation_verdict>& d) {
            std::vector<std::string> out;
            if (d)
                for (const designation_check& k : d->checks)
                    if (!k.ok)
                        out.push_back(failure_line(k));
            return out;
        };
        EXPECT_EQ(failures(v.designation.connector), c.connector_failures);
        EXPECT_EQ(failures(v.designation.chimney), c.chimney_failures);
        EXPECT_EQ(v.designation.passed(), c.connector_failures.empty() && c.chimney_failures.empty());
        // Label warnings must follow the plant's own warnings, so skipping as many entries as the
        // unlabelled run produced leaves exactly the ones the labels added.
        EXPECT_EQ(std::vector<std::string>(v.warnings.begin() + static_cast<std::ptrdiff_t>(without.warnings.size()),
                                           v.warnings.end()),
                  c.warnings);
        // A chimney verdict exists exactly when the chimney label is not blank, whether or not it
        // reads.
        EXPECT_EQ(bool(v.designation.chimney), !blank_designation(c.labels.chimney));
    }

    // An unreadable chimney label gives no P_Zexcess: nothing is taken from it.
    plant positive = gas;
    // The same positive-pressure setup as the earlier test, but with an unreadable T190 label. No
    // pressure class can be taken from it, so no excess_pressure check appears, yet the verdict is
    // still present and marked unreadable.
    positive.pressure = pressure_mode::positive;
    positive.nominal.draught_pa = positive.nominal.max_draught_pa = std::nullopt;
    positive.nominal.pressure_pa = 1000;
    positive.nominal.min_pressure_pa = -1000;
    positive.designation.chimney = "T190 P1 W 1 O(50)";
    const verification v = verify(positive);
    for (const check_result& c : v.nominal.checks)
        EXPECT_NE(c.kind, check_kind::excess_pressure);
    ASSERT_TRUE(v.designation.chimney);
    EXPECT_FALSE(v.designation.chimney->readable());
}

// The project file's optional "designation": read and written back as typed, refused only for its shape.
TEST(en13384_designation, the_project_file_keeps_every_label_as_typed)
{
    // A minimal project left open before its closing brace, so the helper can append an optional
    // designation member and close the object.
    const std::string head = R"({"format": "sovelo-en13384", "version": 1, "fuel": "pellets",
      "site": {"altitude_m": 400, "wet": false}, "nominal": {"heat_output_kw": 8},
      "connector": [], "chimney": [{"length_m": 6, "height_m": 6, "diameter_m": 0.1, "roughness_m": 0.001}])";
    const auto with = [&](const std::string& designation) { return head + designation + "}"; };

    const plant none = parse_project(with(""));
    EXPECT_TRUE(none.designation.connector.empty() && none.designation.chimney.empty());
    // A project read without labels writes no designation key, so its file keeps the shape it had.
    EXPECT_FALSE(project_json(none).contains("designation")); // the file stays as it was

    const plant chimney_only = parse_project(with(R"~(, "designation": {"chimney": "EN 1856-1 T200 P1 W V2-L50040 O(50)"})~"));
    EXPECT_EQ(chimney_only.designation.chimney, "EN 1856-1 T200 P1 W V2-L50040 O(50)");
    EXPECT_TRUE(chimney_only.designation.connector.empty());
    // Only the non-empty label is written. The empty connector label is left out of the object.
    EXPECT_EQ(project_json(chimney_only)["designation"].dump(), R"~({"chimney":"EN 1856-1 T200 P1 W V2-L50040 O(50)"})~");

    plant both = chimney_only;
    both.designation.connector = "T200 P1 W V2 O(20)";
    temp_folder folder;
    // The round trip goes through a real file in a temporary folder, and the version written stays
    // 1.
    write_project(both, folder.path() / "both.json");
    const plant again = read_project(folder.path() / "both.json");
    EXPECT_EQ(again.designation.connector, "T200 P1 W V2 O(20)");
    EXPECT_EQ(again.designation.chimney, both.designation.chimney);
    EXPECT_EQ(nlohmann::json::parse(read_file(folder.path() / "both.json"))["version"], 1);

    // A label that cannot be read, or that holds parts no rule reads, opens and is written back as typed.
    for (const std::string label : {"T190 P1 W V2 G(50)", "EN 14471 T120 P1 W 1 O(30) I E U0", "  T200 P1 W V2  ",
                                    "T200 N1 D 3 G(50)\u202E\u001B"}) {
        // Labels are stored verbatim: unreadable ones, ones with unchecked parts, ones with outer
        // blanks and ones with control or direction characters. nlohmann::json's dump escapes them
        // into valid JSON, and they must come back unchanged.
        const plant kept = parse_project(with(R"(, "designation": {"connector": )" + nlohmann::json(label).dump() + "}"));
        EXPECT_EQ(kept.designation.connector, label);
        EXPECT_EQ(project_json(kept)["designation"]["connector"], label);
    }

    // Refusal depends only on shape: a non-string value, an unknown key inside designation, or a
    // designation that is not an object. Each message starts with the path of the offending
    // member.
    const std::pair<std::string, const char*> refusals[] = {
        {R"(, "designation": {"chimney": 200})", "designation.chimney: attesa una stringa di testo"},
        {R"~(, "designation": {"liner": "T200 P1 W V2 G(50)"})~", "designation.liner: chiave sconosciuta"},
        {R"~(, "designation": "T200 P1 W V2 G(50)")~", "designation: atteso un oggetto"},
    };
    // Parsing must throw input_error. If it returns instead, ADD_FAILURE records the accepted
    // input and the loop moves on to the next case.
    for (const auto& [designation, message] : refusals) {
        try {
            parse_project(with(designation));
            ADD_FAILURE() << "accepted: " << designation;
        } catch (const input_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
        }
    }
}
