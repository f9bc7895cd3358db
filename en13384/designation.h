// The designation of a flue product (EN 1443, EN 1856-1/-2), as printed on
// its label, "EN 1856-1 T200 P1 W V2-L50040 O(50)", read into its classes,
// and what a plant asks of each class: temperature class >= T_W, a pressure
// class for the pressure the section bears, W for wet operation, the
// corrosion class of the fuel, G (soot fire) for solid fuels. The soot-fire
// distance is the clearance to combustible material to keep.
// Parts a product standard adds that no rule here reads (the liner's
// material, EN 14471's place of installation, reaction to fire and outer
// wall) are kept and listed as not checked. A label that cannot be read is
// a failing check of its own: it never stops the verification.
// Entry points: read_designation(), check_designation(), unreadable_designation().
#pragma once

#include "en13384/check_table.h"
#include "en13384/plant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace en13384 {

struct product_designation {
    std::string standard;             // "EN 1856-1", empty when not written
    std::string temperature_class;    // "T200"
    double temperature_c = 0;         // the working temperature it is approved for
    std::string pressure_class;       // "N1", "P1", "H2"
    double positive_pressure_pa = 0;  // what it allows: 0 (N), 200 (P), 5000 (H)
    bool wet = false;                 // W, else D
    std::string corrosion_class;      // "1"…"3", "V1"…"V3", "Vm"
    int corrosion_level = 0;          // 1…3; 0 for Vm, a list of fuels declared by the maker
    std::string liner_material;       // "L50040", empty when not written
    bool soot_fire = false;           // G, else O
    double clearance_mm = 0;          // to combustible material
    std::vector<std::string> unchecked; // parts kept as typed that no rule reads: "L50040", "I", "E", "U0"
};

// The designation, or why it cannot be read (Italian, naming the part:
// "classe di temperatura T190 sconosciuta").
struct designation_reading {
    std::optional<product_designation> designation;
    std::string error;
};

// Parts in the order of the label, separated by blanks, hyphens, dashes or
// commas; letters in either case. Blanks around the label do not count.
designation_reading read_designation(std::string_view text);

// No designation: empty, or only blanks.
bool blank_designation(std::string_view text);

// The label as a message or a report shows it: without the blanks around
// it, control and direction characters escaped, cut after the longest
// label that can be read.
std::string shown_label(std::string_view text);

// One requirement with both sides: the class the product declares, what the
// plant asks of it. Numbers are empty where the side is a letter only.
// A label that cannot be read has one check, designation_reading, why in reason.
struct designation_check {
    check_kind kind = check_kind::designation_temperature;
    std::string declared;                 // "T200", "P1", "D", "V2", "O"
    std::optional<double> declared_value; // °C, Pa, the corrosion class
    std::string required;                 // "T_W", "P_ZO", "W", "3", "G", "qualsiasi"
    std::optional<double> required_value; // °C, Pa, the corrosion class
    std::string reason;                   // why the plant asks it, in words: "pellet di legno"
    bool ok = false;
};

// What the plant asks of a section's product.
struct designation_demands {
    pressure_mode pressure = pressure_mode::negative;
    std::string pressure_symbol;  // "P_ZO", or "P_ZO + P_FV" at the connecting pipe's inlet
    double highest_pressure_pa = 0; // the most of it at either load
    double flue_gas_temperature_c = 0; // T_W at nominal load
    bool wet = false;
    const fuel_choice* fuel = nullptr;
};

struct designation_verdict {
    std::string text; // as shown_label() shows it
    product_designation designation;
    std::vector<designation_check> checks;
    std::vector<std::string> warnings; // Italian: what the check cannot decide
    bool passed() const;
    bool readable() const;
};

// text: as typed.
designation_verdict check_designation(std::string_view text, const product_designation& d,
                                      const designation_demands& demands);
// A label that cannot be read, failing its one check with why.
designation_verdict unreadable_designation(std::string_view text, const std::string& why);
// A connecting pipe's label where the project has none: nothing to check, said in a warning.
designation_verdict designation_of_nothing(std::string_view text);

struct designation_verdicts {
    std::optional<designation_verdict> connector, chimney; // empty when the project gives none
    bool passed() const;
};

// A product check's own key in JSON, beside its kind: "temperature", "reading".
const char* rule_key(check_kind kind);
// Each side in words, with a decimal comma: "T200 (200 °C)", "T_W = 250,0 °C".
std::string declared_side(const designation_check& c);
std::string required_side(const designation_check& c);
// A failing check in one line, both sides: "classe di temperatura: dichiarata T200 (200 °C), richiesta
// T_W = 250,0 °C (carico nominale)"; "designazione non leggibile: …" for a label that cannot be read.
std::string failure_line(const designation_check& c);

// P_Zexcess: the project's own, else the positive pressure the chimney's
// designation allows; empty when neither is given.
std::optional<double> pressure_excess(const plant& p);

} // namespace en13384
