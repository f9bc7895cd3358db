// The plant an EN 13384-1 verification describes: one appliance at its
// nominal and lowest load on one chimney, with its fuel, site, air supply,
// connecting pipe and chimney. Units are in the member names (SI, °C).
#pragma once

#include "en13384/fuels.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace en13384 {

struct project_sheet {
    std::string title, client, address, designer, date, notes;
};

struct site_data {
    std::string locality; // its name, for the report; empty when not given
    double altitude_m = 0;
    bool wet = false;
    bool coastal = false;
    bool adverse_outlet = false;
    bool ventilated_gap = false;
    bool supervised = false;
    double air_temperature_min_draught_c = 15;
    double air_temperature_max_draught_c = -15;
    std::optional<double> outdoor_wall_temperature_c; // national T_uo of the maximum-draught state
};

enum class pressure_mode { negative, positive };

// One load of the appliance; a figure left empty takes the method's default.
struct load_data {
    std::optional<double> heat_output_kw = {};
    std::optional<double> efficiency_percent = {};
    std::optional<double> co2_percent = {};
    std::optional<double> flue_gas_temperature_c = {};
    std::optional<double> flue_gas_mass_flow_g_s = {};
    std::optional<double> combustion_air_mass_flow_g_s = {};
    std::optional<double> draught_pa = {};       // P_W
    std::optional<double> max_draught_pa = {};   // P_Wmax
    std::optional<double> pressure_pa = {};      // P_WO
    std::optional<double> min_pressure_pa = {};  // P_WOmin
};

struct conducting_layer {
    double thickness_m = 0;
    double conductivity_w_mk = 0;
    // The name of the listed material whose λ this is; empty for a λ typed by hand.
    std::string material = {};
};
// A declared resistance, relative to the layer's own inner diameter.
struct resistance_layer {
    double thickness_m = 0;
    double resistance_m2k_w = 0;
};
// A closed air gap: its resistance comes from Table B.6.
struct air_gap_layer {
    double width_m = 0;
};
using wall_layer = std::variant<conducting_layer, resistance_layer, air_gap_layer>;

// Shares of a segment's length in each surrounding; they add up to 1.
struct zone_shares {
    double boiler_room = 0;
    double heated = 1;
    double unheated = 0;
    double outside = 0;
};

struct segment {
    double length_m = 0;
    double height_m = 0;
    std::variant<double, std::array<double, 2>> size_m = 0.0; // diameter, or the two sides
    double roughness_m = 0;
    std::vector<wall_layer> wall; // inner to outer
    std::optional<double> outer_diameter_m;
    zone_shares zones;
    std::vector<double> zetas;
    double roof_insulation_m2k_w = 0; // 1/Λ_o, above the roof only
};

// The flue products' designations (EN 1443) as written on their labels; empty when not given.
struct designation_texts {
    std::string connector, chimney;
};

// The parts of the plant made of segments.
enum class section_kind { air_supply, connector, chimney };

using air_supply_choice = std::variant<std::monostate, double, std::vector<segment>>; // none, fixed P_B, a duct

struct plant {
    project_sheet project;
    fuel_choice fuel;
    site_data site;
    pressure_mode pressure = pressure_mode::negative;
    std::optional<double> chimney_pressure_class_pa; // P_Zexcess
    load_data nominal;
    std::optional<load_data> lowest;
    air_supply_choice supply;
    std::vector<segment> connector;
    std::vector<segment> chimney;
    designation_texts designation;
};

} // namespace en13384
