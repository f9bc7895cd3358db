#include "calc/sizing.h"

#include "calc/calculation.h"
#include "method_base/archive_rows.h"
#include "method_base/calculation_error.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

struct pair_rows {
    int chimney;
    int pipe;
    byte pipe_shape;
};

// One calculation on a copy of the project with the candidate's sections.
sizing_candidate try_pair(const project_variables& project, const archive_tables& archives, pair_rows rows)
{
    project_variables p = project;
    p.chimney.code = static_cast<word>(rows.chimney);
    p.chimney.shape = shape_of_flue_row(rows.chimney);
    p.pipe.code = static_cast<word>(rows.pipe);
    p.pipe.shape = rows.pipe_shape;

    sizing_candidate c;
    try {
        calculate(p, archives);
    } catch (const calculation_error& e) {
        c.message = e.one_line();
    }
    c.chimney = {.row = rows.chimney, .shape = p.chimney.shape, .area = p.chimney.area};
    c.pipe = {.row = rows.pipe, .shape = p.pipe.shape, .area = p.pipe.area};
    c.pz = p.pz;
    c.pze = p.pze;
    c.margin = p.pze - p.pz;
    c.chimney_velocity = p.chimney.velocity;
    c.min_velocity = p.min_velocity;
    c.wall_above_dew_point = p.chimney_wall_temperature - p.dew_point_temperature;
    if (c.message.empty()) {
        if (!(p.pze > p.pz))
            c.failed_checks |= CHECK_PRESSURE;
        if (!(p.chimney_wall_temperature > p.dew_point_temperature))
            c.failed_checks |= CHECK_CONDENSATION;
        if (!(p.chimney.velocity >= p.min_velocity))
            c.failed_checks |= CHECK_VELOCITY;
    }
    return c;
}

std::vector<pair_rows> candidate_pairs(const project_variables& project, const archive_tables& archives,
                                       pipe_search pipes)
{
    std::vector<int> rows;
    for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k)
        if (!is_empty_flue_row(archives.flue_archive[k]))
            rows.push_back(k);
    std::vector<pair_rows> pairs;
    for (const int chimney : rows) {
        if (pipes == pipe_search::keep) {
            pairs.push_back({.chimney = chimney, .pipe = project.pipe.code, .pipe_shape = project.pipe.shape});
        } else {
            for (const int pipe : rows)
                pairs.push_back({.chimney = chimney, .pipe = pipe, .pipe_shape = shape_of_flue_row(pipe)});
        }
    }
    return pairs;
}

auto size_order(const sizing_candidate& c)
{
    return std::tuple(c.chimney.area, c.pipe.area, c.chimney.row, c.pipe.row);
}

// Failing candidates: the largest margin first, stopped calculations last, then by rows.
bool closer(const sizing_candidate& a, const sizing_candidate& b)
{
    const bool a_stopped = !a.message.empty();
    const bool b_stopped = !b.message.empty();
    if (a_stopped != b_stopped)
        return b_stopped;
    if (!a_stopped && a.margin != b.margin)
        return a.margin > b.margin;
    return std::tuple(a.chimney.row, a.pipe.row) < std::tuple(b.chimney.row, b.pipe.row);
}

// Runs job(0 .. count-1) on every core for large counts. Each index is
// independent and the results are ordered afterwards, so they do not depend
// on how the work was shared.
template <class Job>
void for_each_index(std::size_t count, const Job& job)
{
    constexpr std::size_t BLOCK = 256;
    const std::size_t workers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                                      (count + BLOCK - 1) / BLOCK);
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t start; (start = next.fetch_add(BLOCK)) < count;)
                for (std::size_t i = start; i < std::min(count, start + BLOCK); ++i)
                    job(i);
        } catch (...) { // out of memory: no exception may leave a thread
            next = count;
            const std::lock_guard lock(failure_lock);
            failure = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < workers; ++w)
            helpers.emplace_back(work);
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

sizing_result size_sections(const project_variables& project, const archive_tables& archives, pipe_search pipes)
{
    const std::vector<pair_rows> pairs = candidate_pairs(project, archives, pipes);
    sizing_result result;
    std::vector<sizing_candidate>& all = result.candidates;
    all.resize(pairs.size());
    for_each_index(pairs.size(), [&](std::size_t i) { all[i] = try_pair(project, archives, pairs[i]); });

    const auto failing = std::partition(all.begin(), all.end(), [](const auto& c) { return c.passes(); });
    result.passing_count = static_cast<std::size_t>(failing - all.begin());
    std::sort(all.begin(), failing, [](const auto& a, const auto& b) { return size_order(a) < size_order(b); });
    std::sort(failing, all.end(), closer);
    return result;
}

std::string failure_text(const sizing_candidate& candidate)
{
    if (!candidate.message.empty())
        return candidate.message;
    std::string text;
    const auto add = [&text](const char* what) { text += (text.empty() ? "" : ", ") + std::string(what); };
    if (candidate.failed_checks & CHECK_PRESSURE)
        add("Pze<Pz");
    if (candidate.failed_checks & CHECK_CONDENSATION)
        add("condensazione");
    if (candidate.failed_checks & CHECK_VELOCITY)
        add("velocità sotto la minima");
    return text;
}
