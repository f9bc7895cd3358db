/*
 * Turns the verification and the sizing search into nlohmann ordered_json objects, whose keys keep
 * the order in which they are inserted. verification_json builds the whole record (project with
 * defaults, fuel, the nominal and lowest load results with both draught states, designation
 * verdicts, warnings and report lines), while verdict_json reuses the same check and designation
 * builders for the shorter form. sizing_json reports the search counts and hands each listed
 * candidate to candidate_json, which writes the two archive sections and then calls add_outcome,
 * the same outcome shape that is also exported. Absent values (no connector row, no verdict, no
 * failure text) are written as JSON null, not omitted.
 */
#include "en13384/result_json.h"

#include "en13384/designation.h"
#include "en13384/project_file.h"
#include "en13384/sizing_report.h"
#include "method_base/archive_rows.h"
#include "method_base/sizing_search.h"
#include "platform/text.h"

#include <iterator>
#include <optional>
#include <span>
#include <utility>

namespace en13384 {

namespace {

using nlohmann::ordered_json;

const char* source_key(fuel_source source)
{
    switch (source) {
    case fuel_source::published: return "published";
    case fuel_source::derived: return "derived";
    case fuel_source::declared: return "declared";
    }
    // A value outside the three enumerators yields an empty key.
    return "";
}

ordered_json fuel_used_json(const fuel_choice& fuel)
{
    const fuel_row& r = fuel.row;
    return {{"key", fuel.key}, {"name", r.name}, {"source", source_key(fuel.source)},
            {"f_m1", r.f_m1_g_percent_kw_s}, {"f_m2", r.f_m2_g_kw_s}, {"f_m3", r.f_m3_g_kw_s},
            {"f_w", r.f_w_percent}, {"f_r1", r.f_r1_per_percent}, {"f_r2", r.f_r2_per_percent},
            {"f_c0", r.f_c0}, {"f_c1", r.f_c1}, {"f_c2", r.f_c2}, {"f_c3", r.f_c3},
            {"dew_point_rise_k", r.dew_point_rise_k}};
}

ordered_json state_figures_json(const state_figures& s)
{
    ordered_json segments = ordered_json::array();
    for (const segment_figures& f : s.segments)
        segments.push_back({{"section", section_name(f.section)}, {"index", f.index}, {"t_in_c", f.t_in_c},
                            {"t_mean_c", f.t_mean_c}, {"t_out_c", f.t_out_c}, {"t_surrounding_c", f.t_surrounding_c},
                            {"density_kg_m3", f.density_kg_m3}, {"velocity_m_s", f.velocity_m_s},
                            {"reynolds", f.reynolds}, {"k_w_m2k", f.k_w_m2k}, {"t_wall_in_c", f.t_wall_in_c},
                            {"t_wall_out_c", f.t_wall_out_c}, {"p_h_pa", f.p_h_pa},
                            {"p_r_pa", f.p_r_pa}, {"p_g_pa", f.p_g_pa}});
    return {{"t_l_c", s.t_l_c}, {"t_uo_c", s.t_uo_c}, {"air_pressure_pa", s.air_pressure_pa},
            {"air_density_kg_m3", s.air_density_kg_m3}, {"s_h", s.s_h}, {"s_e", s.s_e}, {"p_l_pa", s.p_l_pa},
            {"p_h_pa", s.p_h_pa}, {"p_r_pa", s.p_r_pa}, {"p_hv_pa", s.p_hv_pa}, {"p_rv_pa", s.p_rv_pa},
            {"p_fv_pa", s.p_fv_pa}, {"p_b_pa", s.p_b_pa}, {"t_ob_c", s.t_ob_c}, {"t_iob_c", s.t_iob_c},
            {"t_sp_c", s.t_sp_c}, {"t_ig_c", s.t_ig_c}, {"velocity_m_s", s.velocity_m_s}, {"segments", segments}};
}

double check_side(const load_result& r, const char* symbol, bool left)
{
    // This finds the first check whose left or right symbol equals the given one and returns that
    // side's value. When no check carries the symbol, the figure is 0.
    for (const check_result& c : r.checks)
        if ((left ? c.left_symbol : c.right_symbol) == symbol)
            return left ? c.left : c.right;
    return 0;
}

ordered_json checks_json(const load_result& r)
{
    ordered_json checks = ordered_json::array();
    for (const check_result& c : r.checks)
        checks.push_back({{"kind", check_key(c.kind)}, {"name", c.name()}, {"unit", check_unit(c.kind)},
                          {"left", c.left_symbol}, {"left_value", c.left}, {"relation", c.at_least ? ">=" : "<="},
                          {"right", c.right_symbol}, {"right_value", c.right}, {"ok", c.ok}});
    return checks;
}

// Each value belongs to the state its check uses: P_Zmax, P_ZOmin, T_ob,
// T_iob and the temperature limit to maximum draught, the others to minimum draught.
ordered_json load_result_json(const load_result& r, pressure_mode mode)
{
    const state_figures& lo = r.minimum;
    const state_figures& hi = r.maximum;
    ordered_json out = {{"pressure_ok", r.pressure_ok}, {"max_pressure_ok", r.max_pressure_ok},
                {"temperature_ok", r.temperature_ok}};
    const bool negative = mode == pressure_mode::negative;
    // Even entries read the left side of their check and odd entries the right side. In
    // negative-pressure mode, "p_z_pa" takes the left of the check whose left symbol is "P_Z", and
    // "p_ze_pa" takes the right of the one whose right symbol is "P_Ze". In the other mode, the
    // same slots read the "P_ZO…" symbols.
    const std::pair<const char*, const char*> sides[] = {
        {negative ? "p_z_pa" : "p_zo_pa", negative ? "P_Z" : "P_ZO"},
        {negative ? "p_ze_pa" : "p_zoe_pa", negative ? "P_Ze" : "P_ZOe"},
        {negative ? "p_zmax_pa" : "p_zomin_pa", negative ? "P_Zmax" : "P_ZOmin"},
        {negative ? "p_zemax_pa" : "p_zoemin_pa", negative ? "P_Zemax" : "P_ZOemin"},
    };
    for (std::size_t i = 0; i < std::size(sides); ++i)
        out[sides[i].first] = check_side(r, sides[i].second, i % 2 == 0);
    const appliance_load& a = r.appliance;
    out["p_h_pa"] = lo.p_h_pa;
    out["p_r_pa"] = lo.p_r_pa;
    out["p_l_pa"] = lo.p_l_pa;
    out["p_fv_pa"] = lo.p_fv_pa;
    out["p_b_pa"] = lo.p_b_pa;
    // The appliance's figure matches the mode: its draught under negative pressure, its flue-gas
    // pressure otherwise.
    out["p_w_pa"] = negative ? a.draught_pa : a.pressure_pa;
    out["t_ob_c"] = hi.t_ob_c;
    out["t_iob_c"] = hi.t_iob_c;
    out["t_ig_c"] = hi.t_ig_c;
    out["t_sp_c"] = hi.t_sp_c;
    out["mass_flow_g_s"] = a.flue_gas_mass_flow_g_s;
    out["velocity_m_s"] = lo.velocity_m_s;
    out["checks"] = checks_json(r);
    out["states"] = {{"minimum_draught", state_figures_json(lo)}, {"maximum_draught", state_figures_json(hi)}};
    return out;
}

ordered_json designation_check_json(const designation_check& c)
{
    const auto figure = [](const std::optional<double>& value) {
        // An absent declared or required value is written as null instead of a number.
        return value ? ordered_json(*value) : ordered_json(nullptr);
    };
    return {{"kind", check_key(c.kind)}, {"name", check_name(c.kind)}, {"unit", check_unit(c.kind)},
            {"check", rule_key(c.kind)},
            {"declared", c.declared}, {"declared_value", figure(c.declared_value)},
            {"required", c.required}, {"required_value", figure(c.required_value)}, {"reason", c.reason},
            {"ok", c.ok}};
}

ordered_json designation_verdict_json(const std::optional<designation_verdict>& verdict)
{
    // A missing verdict, for either product, becomes null.
    if (!verdict)
        return nullptr;
    ordered_json checks = ordered_json::array();
    for (const designation_check& c : verdict->checks)
        checks.push_back(designation_check_json(c));
    return {{"text", verdict->text}, {"standard", verdict->designation.standard},
            {"clearance_mm", verdict->designation.clearance_mm}, {"passed", verdict->passed()},
            {"unchecked", verdict->designation.unchecked}, {"checks", checks}, {"warnings", verdict->warnings}};
}

ordered_json designations_json(const designation_verdicts& d)
{
    return {{"connector", designation_verdict_json(d.connector)}, {"chimney", designation_verdict_json(d.chimney)}};
}

ordered_json section_json(const archive_tables& archives, int row, double area_m2)
{
    const flue_section_record& r = archives.flue_archive[row];
    // Shape 0 is a round row, written as one diameter. Any other shape gives the two sides size_a
    // and size_b.
    const ordered_json size = shape_of_flue_row(row) == 0 ? ordered_json{{"diameter_mm", r.size_a}}
                                                          : ordered_json{{"sides_mm", {r.size_a, r.size_b}}};
    // Archive names are stored in Windows-1252 and are converted so the JSON text is UTF-8.
    return {{"row", row}, {"name", cp1252_to_utf8(r.name)}, {"inner_size", size}, {"inner_area_m2", area_m2}};
}

ordered_json margins_json(const check_margins& m)
{
    return {{"pressure_pa", m.pressure_pa}, {"max_pressure_pa", m.max_pressure_pa},
            {"temperature_k", m.temperature_k}};
}

ordered_json candidate_json(const sizing_candidate& c, const archive_tables& archives, pressure_mode mode)
{
    // Connector row 0 means the project's connecting pipe was kept, so there is no archive section
    // to describe and the value is null.
    ordered_json out = {{"chimney", section_json(archives, c.chimney_row, c.chimney_area_m2)},
                        {"connector", c.connector_row == 0
                                          ? ordered_json(nullptr)
                                          : section_json(archives, c.connector_row, c.connector_area_m2)}};
    add_outcome(out, c, mode);
    // "oversized" is written only for a candidate whose calculation ran. It is null when the
    // candidate is not oversized, and otherwise holds the reason text.
    if (c.message.empty())
        out["oversized"] = c.oversized.empty() ? ordered_json(nullptr) : ordered_json(c.oversized);
    return out;
}

} // namespace

void add_outcome(ordered_json& out, const check_outcome& c, pressure_mode mode)
{
    // When a message is set, passes() is false, and only "passes" and the error are written: there
    // are no margins to show.
    out["passes"] = c.passes();
    if (!c.message.empty()) {
        out["calculation_error"] = c.message;
        return;
    }
    out["margins"] = {{"nominal", margins_json(c.nominal)}, {"lowest", margins_json(c.lowest)}};
    // The failure text, and the designation failure below, are null when there is nothing to
    // report, so a reader can test for null.
    out["what_fails"] = c.passes() ? ordered_json(nullptr) : ordered_json(failure_text(c, mode));
    out["designation_fails"] = c.designation_failure.empty() ? ordered_json(nullptr) : ordered_json(c.designation_failure);
}

ordered_json sizing_json(const sizing_result& result, const archive_tables& archives, const plant& p, bool every_pair)
{
    const auto kept = [](const std::string& text) { return text.empty() ? ordered_json(nullptr) : ordered_json(text); };
    // The oversized count is the passing candidates minus the sound ones.
    ordered_json out = {{"connector_search", result.connectors == connector_search::keep ? "kept" : "every_row"},
                        {"candidates_tried", result.candidates.size()},
                        {"candidates_excluded", result.excluded_count},
                        {"candidates_passing", result.passing_count},
                        {"candidates_oversized", result.passing_count - result.sound_count}};
    // With every_pair, the list limit is the total number of candidates, so nothing is cut.
    // Otherwise at most CLOSEST_SHOWN entries are listed.
    add_candidate_lists_json(out, result, every_pair ? result.candidates.size() : CLOSEST_SHOWN,
                             [&](const sizing_candidate& c) { return candidate_json(c, archives, p.pressure); });
    out["designation_kept"] = {{"connector", kept(p.designation.connector)}, {"chimney", kept(p.designation.chimney)}};
    const auto fittings = [](const std::vector<row_fitting>& f) {
        ordered_json each = ordered_json::array();
        for (const row_fitting kind : f)
            each.push_back(kind == row_fitting::relining ? "relining" : "whole_wall");
        // A section with no segments gives null, not an empty array. The connector's list stays
        // empty, and so null, when the search kept the connector.
        return f.empty() ? ordered_json(nullptr) : each;
    };
    out["fitting"] = {{"connector", fittings(result.connector_fitting)}, {"chimney", fittings(result.chimney_fitting)}};
    return out;
}

ordered_json verification_json(const plant& p, const verification& v, const verification_report& report)
{
    return {
        {"project", project_json(with_defaults(p))},
        {"fuel", fuel_used_json(p.fuel)},
        {"passed", v.passed() && v.designation.passed()},
        {"results", {{"nominal", load_result_json(v.nominal, p.pressure)}, {"lowest", load_result_json(v.lowest, p.pressure)}}},
        {"designation", designations_json(v.designation)},
        {"warnings", v.warnings},
        {"report", report_lines(report)},
    };
}

ordered_json verdict_json(const verification& v)
{
    return {
        {"passed", v.passed() && v.designation.passed()},
        {"results", {{"nominal", {{"checks", checks_json(v.nominal)}}}, {"lowest", {{"checks", checks_json(v.lowest)}}}}},
        {"designation", designations_json(v.designation)},
        {"warnings", v.warnings},
    };
}

} // namespace en13384
