/*
 * Turns a calculated project and its sizing results into nlohmann JSON objects for scripts. Tables
 * pair each JSON key with a pointer to a double member, so the inputs and results of the project
 * and of each of its two sections are copied by one loop per table; adding a quantity means adding
 * one row. calculation_json assembles the inputs, the flue pipe and chimney sections, the general
 * results and the report lines. sizing_json lists the candidates through add_candidate_lists_json,
 * with candidate building each entry. Archive names and report text are converted from CP1252 to
 * UTF-8 before they enter the JSON.
 */
#include "app/cli_json.h"

#include "calc/fuels.h"

namespace {

using member = double project_variables::*;

// A JSON key and the project_variables member it reads; the key carries the unit.
struct number_field {
    const char* key;
    member value;
};

// Inputs and results that belong to neither section.
constexpr number_field general_inputs[] = {
    {"heat_input_kw", &project_variables::heat_input},
    {"excess_air_percent", &project_variables::excess_air},
    {"co2_percent", &project_variables::co2},
    {"assumed_gas_temperature_c", &project_variables::assumed_gas_temperature},
    {"generator_pressure_pa", &project_variables::generator_pressure},
    {"combustion_air_pressure_pa", &project_variables::combustion_air_pressure},
    {"generator_outlet_area_m2", &project_variables::generator_outlet_area},
    {"safety_factor_se", &project_variables::safety_factor_se},
    {"safety_factor_sh", &project_variables::safety_factor_sh},
    {"altitude_m", &project_variables::altitude},
    {"outdoor_temperature_c", &project_variables::outdoor_temperature},
    {"cap_zeta", &project_variables::cap_zeta},
};

// Keys must stay unique within the object they fill: a repeated key would overwrite the earlier
// value, because the loop assigns by key.
constexpr number_field general_results[] = {
    {"mass_flow_kg_h", &project_variables::mass_flow_kgh},
    {"mass_flow_kg_s", &project_variables::mass_flow_kgs},
    {"air_pressure_pa", &project_variables::air_pressure},
    {"outdoor_air_density_kg_m3", &project_variables::outdoor_air_density},
    {"gas_specific_heat_j_kg_k", &project_variables::gas_specific_heat},
    {"generator_outlet_velocity_m_s", &project_variables::generator_outlet_velocity},
    {"minimum_velocity_m_s", &project_variables::min_velocity},
    {"dew_point_temperature_c", &project_variables::dew_point_temperature},
    {"chimney_wall_temperature_c", &project_variables::chimney_wall_temperature},
    {"cap_pressure_loss_pa", &project_variables::cap_pressure_loss},
    {"pz_pa", &project_variables::pz},
    {"pze_pa", &project_variables::pze},
};

// A quantity of the flue pipe and of the chimney.
struct section_field {
    const char* key;
    double section_state::* value;
};

// Inputs go at the top of the section object, and results go into its nested "results" object.
constexpr section_field section_inputs[] = {
    {"length_m", &section_state::length},
    {"effective_height_m", &section_state::effective_height},
    {"local_loss_coefficient_sum", &section_state::zeta_sum},
    {"surrounding_temperature_c", &section_state::surrounding_temperature},
    {"outdoor_share_percent", &section_state::outdoor_share},
};

constexpr section_field section_results[] = {
    {"size_a_mm", &section_state::size_a},
    {"size_b_mm", &section_state::size_b},
    {"inner_area_mm2", &section_state::area},
    {"inner_perimeter_mm", &section_state::perimeter},
    {"hydraulic_diameter_mm", &section_state::hydraulic_diameter},
    {"roughness_um", &section_state::roughness},
    {"wall_thermal_resistance_m2_k_w", &section_state::thermal_resistance},
    {"calculation_temperature_c", &section_state::calc_temperature},
    {"mean_gas_temperature_c", &section_state::mean_temperature},
    {"outlet_gas_temperature_c", &section_state::outlet_temperature},
    {"gas_density_kg_m3", &section_state::gas_density},
    {"gas_velocity_m_s", &section_state::velocity},
    {"kinematic_viscosity_m2_s", &section_state::viscosity},
    {"friction_coefficient", &section_state::friction_coefficient},
    {"nusselt_number", &section_state::nusselt},
    {"inner_heat_transfer_coefficient_w_m2_k", &section_state::alpha_inner},
    {"outer_heat_transfer_coefficient_w_m2_k", &section_state::alpha_outer},
    {"wall_transmittance_w_m2_k", &section_state::transmittance},
    {"cooling_factor", &section_state::cooling_factor},
    {"gas_thermal_conductivity_w_m_k", &section_state::conductivity},
    {"static_draught_pa", &section_state::static_draught},
    {"friction_loss_pa", &section_state::friction_loss},
    {"local_loss_pa", &section_state::local_loss},
    {"velocity_change_loss_pa", &section_state::velocity_loss},
    {"total_loss_pa", &section_state::total_loss},
    {"mean_minus_calculation_temperature_c", &section_state::delta_t},
};

// Shape codes 0 and 1 are named; any other value gives "unknown" rather than failing.
std::string shape_name(int shape)
{
    return shape == 0 ? "circular" : shape == 1 ? "rectangular" : "unknown";
}

// A row missing from the archive gives an empty name, so the "name" key is always present.
std::string flue_row_name(const archive_tables& archives, int row)
{
    return archives.flue_archive.contains(row) ? cp1252_to_utf8(archives.flue_archive[row].name) : std::string();
}

// Slots run from 1 to DISCONTINUITY_SLOTS, and row 0 marks an empty slot, which is skipped. The
// name is added only when the archive holds the row, so an entry may carry just its row and count.
json discontinuities(const project_variables& p, const archive_tables& archives, int section)
{
    json list = json::array();
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        const int row = p.discontinuity_choice[section][slot];
        if (row == 0)
            continue;
        json entry = {{"row", row}, {"count", p.discontinuity_count[section][slot]}};
        if (archives.discontinuity_archive.contains(row))
            entry["name"] = cp1252_to_utf8(archives.discontinuity_archive[row].name);
        list.push_back(std::move(entry));
    }
    return list;
}

// PIPE_ROW selects the flue pipe and any other value selects the chimney. The same section_row
// also indexes the discontinuity arrays.
json section(const project_variables& p, const archive_tables& archives, int section_row)
{
    const section_state& state = section_row == PIPE_ROW ? p.pipe : p.chimney;
    json s = {
        {"row", state.code},
        {"name", flue_row_name(archives, state.code)},
        {"shape", shape_name(state.shape)},
    };
    for (const section_field& f : section_inputs)
        s[f.key] = state.*f.value;
    s["discontinuities"] = discontinuities(p, archives, section_row);
    json results;
    for (const section_field& f : section_results)
        results[f.key] = state.*f.value;
    s["results"] = std::move(results);
    return s;
}

json candidate_section(const sizing_section& s, const archive_tables& archives)
{
    return {
        {"row", s.row},
        {"name", flue_row_name(archives, s.row)},
        {"shape", shape_name(s.shape)},
        {"inner_area_mm2", s.area},
    };
}

// Decodes the mask in a fixed order: pressure, condensation, velocity.
// CHECK_PRESSURE|CHECK_VELOCITY gives ["pressure","velocity"], 0 gives an empty list, and other
// bits are ignored.
json failed_checks(unsigned checks)
{
    json list = json::array();
    if (checks & CHECK_PRESSURE)
        list.push_back("pressure");
    if (checks & CHECK_CONDENSATION)
        list.push_back("condensation");
    if (checks & CHECK_VELOCITY)
        list.push_back("velocity");
    return list;
}

// calculation_error is added only for a candidate whose calculation stopped.
json candidate(const sizing_candidate& c, const archive_tables& archives)
{
    json out = {
        {"chimney", candidate_section(c.chimney, archives)},
        {"flue_pipe", candidate_section(c.pipe, archives)},
        {"passes", c.passes()},
        {"pz_pa", c.pz},
        {"pze_pa", c.pze},
        {"margin_pze_minus_pz_pa", c.margin},
        {"chimney_velocity_m_s", c.chimney_velocity},
        {"minimum_velocity_m_s", c.min_velocity},
        {"wall_minus_dew_point_c", c.wall_above_dew_point},
        {"failed_checks", failed_checks(c.failed_checks)},
    };
    if (!c.message.empty())
        out["calculation_error"] = c.message;
    return out;
}

} // namespace

json calculation_json(const project_variables& p, const archive_tables& archives, const report_document& report,
                      const std::string& error)
{
    // fuel_name is empty when fuel lies outside 1..FUEL_COUNT, so fuel_table is indexed only in
    // range. mass_flow_kg_h appears in inputs only when the mass flow was given, but always
    // appears in results.
    json inputs = {
        {"mass_flow_given", p.mass_flow_given == 1},
        {"co2_given", p.co2_given == 1},
        {"fuel", p.fuel},
        {"fuel_name", p.fuel >= 1 && p.fuel <= FUEL_COUNT ? fuel_table[p.fuel - 1].name : ""},
        {"locality", cp1252_to_utf8(p.project_locality)},
    };
    if (p.mass_flow_given == 1)
        inputs["mass_flow_kg_h"] = p.mass_flow_kgh;
    for (const number_field& f : general_inputs)
        inputs[f.key] = p.*f.value;

    json results = {{"iterations", p.iteration}};
    for (const number_field& f : general_results)
        results[f.key] = p.*f.value;
    // Both verdicts are false whenever there is an error, whatever numbers remain. For example,
    // pze 12 and pz 10 give true only when error is empty.
    results["verification_positive"] = error.empty() && p.pze > p.pz;
    results["wall_above_dew_point"] = error.empty() && p.chimney_wall_temperature > p.dew_point_temperature;

    json lines = json::array();
    for (const report_line& line : report.lines)
        lines.push_back(cp1252_to_utf8(line.text));

    json out = {
        {"inputs", std::move(inputs)},
        {"flue_pipe", section(p, archives, PIPE_ROW)},
        {"chimney", section(p, archives, CHIMNEY_ROW)},
        {"results", std::move(results)},
        {"report_lines", std::move(lines)},
    };
    // On success this key is null rather than absent, so scripts can always test it.
    out["calculation_error"] = error.empty() ? json(nullptr) : json(error);
    return out;
}

// Records whether the flue pipe was kept or every row was tried, with the counts of candidates
// tried and passing; the candidate lists follow.
json sizing_json(const sizing_result& result, const archive_tables& archives, pipe_search pipes)
{
    json out = {
        {"flue_pipe_search", pipes == pipe_search::keep ? "kept" : "every_row"},
        {"candidates_tried", result.tried()},
        {"candidates_passing", result.passing_count},
    };
    add_candidate_lists_json(out, result, result.tried(),
                             [&archives](const sizing_candidate& c) { return candidate(c, archives); });
    return out;
}
