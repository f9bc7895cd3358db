// Every check of an EN 13384-1 verification described once: its kind, the
// key scripts read, its Italian name, the symbols of its two sides, the
// relation between them and their unit. The report, the command line, the
// window and the browser page take a check's name from here.
// Entry points: description_of(), check_name().
#pragma once

#include "en13384/plant.h"

#include <span>
#include <string>
#include <string_view>

namespace en13384 {

enum class check_kind {
    pressure,        // P_Z ≥ P_Ze in negative pressure, P_ZO ≤ P_ZOe in positive pressure
    max_draught,     // P_Zmax ≤ P_Zemax, negative pressure
    min_pressure,    // P_ZOmin ≥ P_ZOemin, positive pressure
    excess_pressure, // P_ZO ≤ P_Zexcess, positive pressure with a pressure class for the chimney
    temperature,     // T_iob ≥ T_ig
    // A product's designation against what the plant asks of it.
    designation_reading,
    designation_temperature,
    designation_pressure,
    designation_condensate,
    designation_corrosion,
    designation_soot_fire,
};

// Which of a load's verdicts a method's check counts in; a product's checks
// count in the designations' verdict.
enum class check_group { pressure, max_pressure, temperature, product };

enum class check_modes { negative, positive, both };

struct check_description {
    check_kind kind = check_kind::pressure;
    check_modes modes = check_modes::both;
    check_group group = check_group::pressure;
    const char* key = "";  // in JSON: "max_draught"
    const char* name = ""; // Italian, lower case as a sentence goes on: "tiraggio massimo"
    // A method's check: left relation right. A product's check compares a
    // declared class with what the plant asks, its symbols given by the check.
    const char* left_symbol = "";
    bool at_least = true;
    const char* right_symbol = "";
    const char* unit = ""; // "Pa", "°C", empty for a class that is a letter
};

// Every row, the method's checks first in the order a load lists them.
std::span<const check_description> check_table();

// The row of a kind in a pressure mode (the pressure check has one in each).
const check_description& description_of(check_kind kind, pressure_mode mode);

// The name, the same in either mode.
const char* check_name(check_kind kind);
const char* check_key(check_kind kind);
const char* check_unit(check_kind kind);
check_group group_of(check_kind kind);

// A name as the first word of a line or a cell shows it: "Pressione minima".
std::string sentence_case(std::string_view name);

} // namespace en13384
