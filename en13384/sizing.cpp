/*
 * Searches the flue archive for chimney and connecting-pipe rows that make a plant pass, by
 * putting a row into every segment of a section and verifying the result. A segment whose wall has
 * an air gap after its first layer is relined: the new liner must fit inside the old liner plus
 * the gap, and the gap is resized. Otherwise the row's own wall replaces the whole wall. try_pair
 * rejects pairs that do not fit or whose connector is wider than the chimney, verified turns a
 * verification into per-group margins and Italian failure text, and plant_rank orders candidates
 * for search_sizes. failure_text and kept_designations_text phrase outcomes for reports.
 */
#include "en13384/sizing.h"

#include "en13384/wall.h"
#include "method_base/archive_rows.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace en13384 {

segment with_flue_row(segment s, const archive_tables& archives, int row_number)
{
    const flue_section_record& row = archives.flue_archive[row_number];
    const bool is_round = shape_of_flue_row(row_number) == 0;
    if (is_round)
        s.size_m = row.size_a / 1000;
    else
        s.size_m = std::array{row.size_a / 1000, row.size_b / 1000};
    s.roughness_m = row.roughness / 1e6;
    // A round row's wall is half the difference between its outer and inner diameters: size_a 200
    // and size_b 250 give 25 mm, that is 0.025 m.
    const double thickness_mm = is_round ? (row.size_b - row.size_a) / 2 : row.wall_thickness;
    // The segment's wall becomes this single layer, and its stated outer diameter is cleared
    // because it belonged to the old wall.
    s.wall = {resistance_layer{.thickness_m = thickness_mm / 1000, .resistance_m2k_w = row.thermal_resistance}};
    s.outer_diameter_m.reset();
    return s;
}

namespace {

// The first air gap outside the wall's first layer, or the wall's end.
std::vector<wall_layer>::const_iterator first_gap(const std::vector<wall_layer>& wall)
{
    // The search starts at the second layer, so a gap as the first layer is not counted. An empty
    // wall starts and ends at end().
    return std::find_if(wall.begin() + std::min<std::ptrdiff_t>(1, std::ssize(wall)), wall.end(),
                        [](const wall_layer& l) { return std::holds_alternative<air_gap_layer>(l); });
}

// The outside of a liner, or the opening of a shaft: a diameter, or two sides.
using outline = std::variant<double, std::array<double, 2>>;

outline grown(const outline& o, double thickness)
{
    if (const double* d = std::get_if<double>(&o))
        return *d + 2 * thickness;
    const auto [a, b] = std::get<std::array<double, 2>>(o);
    return std::array{a + 2 * thickness, b + 2 * thickness};
}

bool fits_in(const outline& liner, const outline& opening)
{
    constexpr double CLEARANCE = 1e-9; // m: rounding, not a gap
    const auto sides = [](const outline& o) {
        if (const double* d = std::get_if<double>(&o))
            return std::array{*d, *d};
        auto s = std::get<std::array<double, 2>>(o);
        // Sides are sorted so that a rectangle's orientation does not matter: the shorter side is
        // compared with the shorter side.
        std::sort(s.begin(), s.end());
        return s;
    };
    const auto [la, lb] = sides(liner);
    const auto [oa, ob] = sides(opening);
    if (std::holds_alternative<double>(opening) && !std::holds_alternative<double>(liner))
        return std::hypot(la, lb) <= oa + CLEARANCE; // a rectangle's corners touch a round opening
    return la <= oa + CLEARANCE && lb <= ob + CLEARANCE;
}

std::optional<plant> with_section(plant p, std::vector<segment> plant::*section, const archive_tables& archives,
                                  int row)
{
    // If any segment cannot take the row, the whole section fails. The member pointer lets the
    // same code serve both the chimney and the connector.
    for (segment& s : p.*section) {
        std::optional<segment> changed = fitted(std::move(s), archives, row);
        if (!changed)
            return std::nullopt;
        s = std::move(*changed);
    }
    return p;
}

double area_of(const std::vector<segment>& segments)
{
    // The area is that of the first segment. A section without segments has area 0.
    return segments.empty() ? 0 : section_of(segments.front()).area_m2;
}

double least(const check_margins& m)
{
    return std::min({m.pressure_pa, m.max_pressure_pa, m.temperature_k});
}

std::string designation_failure_of(const designation_verdicts& d)
{
    std::string text;
    // Each failing product adds its label and the names of its failing checks, for example
    // "designazione del camino: " followed by the check names joined by ", ".
    for (const auto& [verdict, name] : {std::pair{&d.connector, "designazione del canale da fumo: "},
                                        {&d.chimney, "designazione del camino: "}})
        if (*verdict && !(*verdict)->passed()) {
            std::string failing;
            for (const designation_check& c : (*verdict)->checks)
                if (!c.ok)
                    failing += (failing.empty() ? "" : ", ") + std::string(check_name(c.kind));
            text += (text.empty() ? "" : ", ") + (name + failing);
        }
    return text;
}

// The outcome of a verification that ended.
void take_verdicts(check_outcome& out, const verification& v)
{
    out.nominal = margins_of(v.nominal);
    out.lowest = margins_of(v.lowest);
    out.designation_failure = designation_failure_of(v.designation);
}

// The slowest flow of the connecting pipe and the chimney at a load, when it
// is below a floor: "velocità 0,12 m/s sotto il minimo di 0,5 m/s al carico
// nominale"; empty otherwise.
std::string floors_reached(const load_result& r, const char* load)
{
    double velocity = std::numeric_limits<double>::infinity();
    // Both minima start at infinity, so a load with only air-supply segments reaches no floor.
    // Velocity is tested first, so at most one reason is given.
    double reynolds = velocity;
    for (const state_figures* state : {&r.minimum, &r.maximum})
        for (const segment_figures& f : state->segments)
            if (f.section != section_kind::air_supply) {
                velocity = std::min(velocity, f.velocity_m_s);
                reynolds = std::min(reynolds, f.reynolds);
            }
    if (velocity < MIN_NU_VELOCITY)
        return "velocità " + comma_text_under(velocity, MIN_NU_VELOCITY, 2) + " m/s sotto il minimo di 0,5 m/s" + load;
    if (reynolds < MIN_REYNOLDS)
        return "Re " + comma_text_under(reynolds, MIN_REYNOLDS, 0) + " sotto il minimo di 2300" + load;
    return "";
}

// A passing plant whose flow runs below the floors decides on them when,
// on the flow's own velocity and Re, a check fails or the calculation
// cannot be made: why, or empty.
std::string oversized_reason(const plant& candidate, const verification& v, pressure_mode mode)
{
    // The nominal load is checked first. The minimum load is reported only when the nominal load
    // reaches no floor.
    std::string reached = floors_reached(v.nominal, " al carico nominale");
    if (reached.empty())
        reached = floors_reached(v.lowest, " al carico minimo");
    if (reached.empty())
        return "";
    // Re-verifying with both floors at zero shows whether the passing verdict depends on them. If
    // the plant still passes, the floors do not matter and no reason is given.
    const check_outcome bare = outcome_of(candidate, flow_floors{.velocity_m_s = 0, .reynolds = 0});
    if (!bare.message.empty())
        return reached + "; senza i minimi il calcolo non si può fare";
    return bare.passes() ? "" : reached + "; senza i minimi non passa: " + failure_text(bare, mode);
}

double area_entering(const std::vector<segment>& segments)
{
    // This is the last segment, the one entering the chimney, unlike area_of, which reads the
    // first.
    return segments.empty() ? 0 : section_of(segments.back()).area_m2;
}

sizing_candidate verified(const plant& candidate, int chimney_row, int connector_row)
{
    sizing_candidate c;
    c.chimney_row = chimney_row;
    c.connector_row = connector_row;
    c.chimney_area_m2 = area_of(candidate.chimney);
    // With connector row 0 the project's pipe is kept, and its area is recorded as 0.
    c.connector_area_m2 = connector_row == 0 ? 0 : area_of(candidate.connector);
    try {
        const verification v = verify(candidate, warnings_wanted::no);
        take_verdicts(c, v);
        if (c.passes())
            c.oversized = oversized_reason(candidate, v, candidate.pressure);
    } catch (const titled_error& e) { // input_error or calculation_error: this pair cannot be calculated
        c.message = e.what();
    }
    return c;
}

// Empty when the pair is no candidate.
std::optional<sizing_candidate> try_pair(const plant& p, const archive_tables& archives, int chimney_row,
                                         int connector_row)
{
    const std::optional<plant> candidate = with_sections(p, archives, chimney_row, connector_row);
    if (!candidate)
        return std::nullopt;
    // A row without sizes is tried, so that its calculation names what it lacks.
    const double chimney_area = area_of(candidate->chimney);
    // A connector whose last segment is wider than the chimney's first segment is skipped. A
    // chimney area of 0 skips this test.
    if (chimney_area > 0 && area_entering(candidate->connector) > chimney_area)
        return std::nullopt;
    return verified(*candidate, chimney_row, connector_row);
}

// Passing: the smaller first; failing: the least shortfall first, then the smaller.
sizing_rank plant_rank(const sizing_candidate& c)
{
    const std::array<double, 4> size = {c.chimney_area_m2, c.connector_area_m2, double(c.chimney_row),
                                        double(c.connector_row)};
    return {
        .standing = !c.message.empty() ? sizing_standing::stopped
                    : !c.passes()      ? sizing_standing::failing
                    : c.oversized.empty() ? sizing_standing::sound
                                          : sizing_standing::oversized,
        .closeness = c.worst_margin(),
        .size = size,
        .tie = size,
    };
}

} // namespace

row_fitting fitting_of(const segment& s)
{
    // A wall with no air gap after its first layer is replaced whole. A gap marks the inside as a
    // liner in a shaft that stays.
    return first_gap(s.wall) == s.wall.end() ? row_fitting::whole_wall : row_fitting::relining;
}

std::optional<segment> fitted(segment s, const archive_tables& archives, int row)
{
    if (fitting_of(s) == row_fitting::whole_wall)
        return with_flue_row(std::move(s), archives, row);
    const auto gap = first_gap(s.wall);
    double liner_thickness = 0; // the old liner: every layer inside the gap
    for (auto l = s.wall.cbegin(); l != gap; ++l)
        liner_thickness += layer_thickness(*l);
    std::vector<wall_layer> outside(gap, s.wall.cend());
    const double old_outer_dh = section_of(s).hydraulic_diameter_m + 2 * liner_thickness;
    const std::optional<double> outer_diameter = s.outer_diameter_m;
    const outline old_liner = grown(s.size_m, liner_thickness);
    segment out = with_flue_row(std::move(s), archives, row);
    const double row_thickness = layer_thickness(out.wall[0]);
    // outside begins at the gap, so its front is an air gap. This reference lets the gap be
    // checked, then resized in place.
    double& width = std::get<air_gap_layer>(outside.front()).width_m;
    // The opening is the old liner's outline grown by the gap width. The new row's outline, with
    // its own wall, must fit inside it, or the row is refused.
    if (!fits_in(grown(out.size_m, row_thickness), grown(old_liner, width)))
        return std::nullopt;
    const double new_outer_dh = section_of(out).hydraulic_diameter_m + 2 * row_thickness;
    // The gap takes up half the change in outer hydraulic diameter and never goes below zero. An
    // old 0.202 m and a new 0.1816 m widen the gap by 0.0102 m.
    width = std::max(0.0, width + (old_outer_dh - new_outer_dh) / 2);
    out.outer_diameter_m = outer_diameter; // the shaft's outside is as it was
    out.wall.insert(out.wall.end(), outside.begin(), outside.end());
    return out;
}

check_outcome outcome_of(const plant& p, flow_floors floors)
{
    check_outcome out;
    try {
        // The verification is run without warnings and with the given floors. Any titled_error
        // becomes the message, so callers never see an exception from here.
        take_verdicts(out, verify(p, warnings_wanted::no, floors));
    } catch (const titled_error& e) { // input_error or calculation_error: this plant cannot be calculated
        out.message = e.what();
    }
    return out;
}

check_margins margins_of(const load_result& r)
{
    constexpr double NONE = std::numeric_limits<double>::infinity();
    check_margins m{.pressure_pa = NONE, .max_pressure_pa = NONE, .temperature_k = NONE};
    for (const check_result& c : r.checks) {
        // A positive margin means the check holds with room to spare. For an "at least" check with
        // 12 ≥ 8, the margin is 4, and a violated check gives a negative margin.
        const double margin = c.at_least ? c.left - c.right : c.right - c.left;
        const check_group group = group_of(c.kind);
        // Pressure and max-pressure groups map to their own slots, and every other group counts as
        // temperature. Only the worst margin per group is kept.
        double& kind = group == check_group::pressure       ? m.pressure_pa
                       : group == check_group::max_pressure ? m.max_pressure_pa
                                                            : m.temperature_k;
        kind = std::min(kind, margin);
    }
    return m;
}

bool check_outcome::passes() const
{
    // A margin of exactly 0 passes. A group with no checks stays at infinity and never fails.
    return message.empty() && worst_margin() >= 0 && designation_failure.empty();
}

double check_outcome::worst_margin() const
{
    return std::min(least(nominal), least(lowest));
}

std::optional<plant> with_sections(const plant& p, const archive_tables& archives, int chimney_row,
                                   int connector_row)
{
    std::optional<plant> out = with_section(p, &plant::chimney, archives, chimney_row);
    // Connector row 0 leaves the project's connecting pipe as it is, so only the chimney changes.
    if (out && connector_row != 0)
        out = with_section(std::move(*out), &plant::connector, archives, connector_row);
    return out;
}

sizing_result size_plant(const plant& p, const archive_tables& archives, connector_search connectors)
{
    // Without a connecting pipe there is nothing to replace: each chimney is tried once.
    const bool every_connector = connectors == connector_search::every_row && !p.connector.empty();
    const auto fittings = [](const std::vector<segment>& section) {
        std::vector<row_fitting> out;
        for (const segment& s : section)
            out.push_back(fitting_of(s));
        return out;
    };
    sizing_result result{search_sizes<sizing_candidate>(
        archives, every_connector,
        [&](row_pair rows) { return try_pair(p, archives, rows.chimney, rows.connector); }, plant_rank)};
    // The recorded search mode is keep whenever the plant has no connector, even when every row
    // was requested.
    result.connectors = every_connector ? connector_search::every_row : connector_search::keep;
    result.chimney_fitting = fittings(p.chimney);
    if (every_connector)
        result.connector_fitting = fittings(p.connector);
    return result;
}

std::string failure_text(const check_outcome& c, pressure_mode mode)
{
    // A stopped calculation is described only by its error text.
    if (!c.message.empty())
        return c.message;
    std::string text;
    const auto add = [&text](double margin, const char* what, const char* load) {
        if (margin < 0)
            text += (text.empty() ? "" : ", ") + std::string(what) + load;
    };
    for (const auto& [m, load] : {std::pair{&c.nominal, " al carico nominale"}, {&c.lowest, " al carico minimo"}}) {
        add(m->pressure_pa, check_name(check_kind::pressure), load);
        // The second pressure check is named for the mode: the maximum-draught check under
        // negative pressure, the minimum-pressure check otherwise.
        add(m->max_pressure_pa,
            check_name(mode == pressure_mode::negative ? check_kind::max_draught : check_kind::min_pressure), load);
        add(m->temperature_k, check_name(check_kind::temperature), load);
    }
    // A designation failure is appended after the load failures, joined by ", ".
    if (!c.designation_failure.empty())
        text += (text.empty() ? "" : ", ") + c.designation_failure;
    return text;
}

std::vector<std::string> kept_designations_text(const plant& p)
{
    std::vector<std::string> lines;
    // The chimney line comes first, then the connector. A blank designation adds no line.
    for (const auto& [text, name] : {std::pair{&p.designation.chimney, "  camino: "},
                                     {&p.designation.connector, "  canale da fumo: "}})
        if (!blank_designation(*text))
            lines.push_back(name + shown_label(*text));
    // The introductory sentence is added only when at least one designation is kept, so a plant
    // without designations gets no lines.
    if (!lines.empty())
        lines.insert(lines.begin(), "Ogni sezione provata mantiene la designazione del progetto; "
                                    "una prova passa solo se la designazione è idonea:");
    return lines;
}

} // namespace en13384
