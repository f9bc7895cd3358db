/*
 * Searches archive row pairs for flue sections that pass the project's checks. size_sections gives
 * search_sizes a callback, which runs try_pair on a copy of the project for each row pair, and
 * sections_rank, which orders the candidates. Each candidate records the rows, shapes and areas,
 * the pressures and velocities, and the checks it failed; failure_text turns that record into a
 * short message.
 */
#include "calc/sizing.h"

#include "calc/calculation.h"
#include "method_base/archive_rows.h"
#include "method_base/calculation_error.h"

#include <optional>

namespace {

// One calculation on a copy of the project with the candidate's sections.
sizing_candidate try_pair(const project_variables& project, const archive_tables& archives, row_pair rows,
                          pipe_search pipes)
{
    // The caller's project is not changed; each pair is calculated on its own copy.
    project_variables p = project;
    p.chimney.code = static_cast<word>(rows.chimney);
    p.chimney.shape = shape_of_flue_row(rows.chimney);
    // With any other search, the pipe keeps the project's code and shape, and only the chimney
    // varies.
    if (pipes == pipe_search::every_row) {
        p.pipe.code = static_cast<word>(rows.connector);
        p.pipe.shape = shape_of_flue_row(rows.connector);
    }

    sizing_candidate c;
    try {
        calculate(p, archives);
    } catch (const calculation_error& e) {
        // A stopped calculation keeps its message. The fields below are still copied from whatever
        // the copy held when it stopped, and no check flags are set.
        c.message = e.one_line();
    }
    c.chimney = {.row = rows.chimney, .shape = p.chimney.shape, .area = p.chimney.area};
    c.pipe = {.row = p.pipe.code, .shape = p.pipe.shape, .area = p.pipe.area};
    c.pz = p.pz;
    c.pze = p.pze;
    c.margin = p.pze - p.pz;
    c.chimney_velocity = p.chimney.velocity;
    c.min_velocity = p.min_velocity;
    c.wall_above_dew_point = p.chimney_wall_temperature - p.dew_point_temperature;
    if (c.message.empty()) {
        // The negated comparisons count a NaN result as a failure, since any comparison with NaN
        // is false.
        if (!(p.pze > p.pz))
            c.failed_checks |= CHECK_PRESSURE;
        if (!(p.chimney_wall_temperature > p.dew_point_temperature))
            c.failed_checks |= CHECK_CONDENSATION;
        if (!(p.chimney.velocity >= p.min_velocity))
            c.failed_checks |= CHECK_VELOCITY;
    }
    return c;
}

// Passing: the smaller first; failing: the largest margin first; then by rows.
sizing_rank sections_rank(const sizing_candidate& c)
{
    const double chimney_row = c.chimney.row;
    const double pipe_row = c.pipe.row;
    return {
        .standing = !c.message.empty() ? sizing_standing::stopped
                    : c.passes()       ? sizing_standing::sound
                                       : sizing_standing::failing,
        .closeness = c.margin,
        .size = {c.chimney.area, c.pipe.area, chimney_row, pipe_row},
        .tie = {chimney_row, pipe_row, 0, 0},
    };
}

} // namespace

sizing_result size_sections(const project_variables& project, const archive_tables& archives, pipe_search pipes)
{
    return {search_sizes<sizing_candidate>(
        archives, pipes == pipe_search::every_row,
        [&](row_pair rows) { return std::optional(try_pair(project, archives, rows, pipes)); }, sections_rank)};
}

std::string failure_text(const sizing_candidate& candidate)
{
    if (!candidate.message.empty())
        return candidate.message;
    std::string text;
    // Joins the failed checks with ", ": failures of pressure and velocity give "Pze<Pz, velocità
    // sotto la minima".
    const auto add = [&text](const char* what) { text += (text.empty() ? "" : ", ") + std::string(what); };
    if (candidate.failed_checks & CHECK_PRESSURE)
        add("Pze<Pz");
    if (candidate.failed_checks & CHECK_CONDENSATION)
        add("condensazione");
    if (candidate.failed_checks & CHECK_VELOCITY)
        add("velocità sotto la minima");
    return text;
}
