#include "method_base/sizing_search.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <cmath>
#include <limits>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define SOVELO_SIZING_THREADS 1
#endif

namespace {

#ifdef SOVELO_SIZING_THREADS
// Pairs a worker takes at a time: small enough that both cores finish
// together on a few hundred EN 13384-1 pairs, large enough that taking them
// costs nothing beside a calculation.
constexpr std::size_t PAIRS_PER_TAKE = 16;
// Starting a thread costs more than trying a few hundred pairs of the older
// method: a search of fewer pairs than this a core runs on one.
constexpr std::size_t PAIRS_PER_WORKER = 256;
#endif

// A margin that is no number is the farthest: the sort needs a total order.
double closeness_of(const sizing_rank& r)
{
    return std::isnan(r.closeness) ? -std::numeric_limits<double>::infinity() : r.closeness;
}

// Numbers right-aligned in their column, texts after a blank and padded to it.
ansi_string sizing_table_line(std::span<const sizing_table_column> columns, std::span<const std::string> cells)
{
    ansi_string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ansi_string text = utf8_to_cp1252(cells[i]); // padded by characters, not UTF-8 bytes
        const std::size_t width = columns[i].width;
        if (columns[i].numeric) {
            line += right_aligned(text, static_cast<int>(width));
        } else {
            const ansi_string cell = " " + text;
            line += cell + std::string(cell.size() < width ? width - cell.size() : 0, ' ');
        }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

} // namespace

std::vector<int> filled_flue_rows(const archive_tables& archives)
{
    std::vector<int> rows;
    for (int k = 1; k <= FLUE_ARCHIVE_SIZE; ++k)
        if (!is_empty_flue_row(archives.flue_archive[k]))
            rows.push_back(k);
    return rows;
}

void for_each_pair_index(std::size_t count, const std::function<void(std::size_t)>& job)
{
#ifdef SOVELO_SIZING_THREADS
    const std::size_t workers = std::min<std::size_t>(std::thread::hardware_concurrency(), count / PAIRS_PER_WORKER);
#else
    const std::size_t workers = 1;
#endif
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            job(i);
        return;
    }
#ifdef SOVELO_SIZING_THREADS
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t start; (start = next.fetch_add(PAIRS_PER_TAKE)) < count;)
                for (std::size_t i = start; i < std::min(count, start + PAIRS_PER_TAKE); ++i)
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
#endif
}

bool ranks_before(const ranked_pair& x, const ranked_pair& y)
{
    const sizing_rank& a = x.rank;
    const sizing_rank& b = y.rank;
    if (a.standing != b.standing)
        return a.standing < b.standing;
    if (a.standing == sizing_standing::failing && closeness_of(a) != closeness_of(b))
        return closeness_of(a) > closeness_of(b);
    const bool passing = a.standing == sizing_standing::sound || a.standing == sizing_standing::oversized;
    const std::array<double, 4>& a_key = passing ? a.size : a.tie;
    const std::array<double, 4>& b_key = passing ? b.size : b.tie;
    if (a_key != b_key)
        return a_key < b_key;
    return x.pair < y.pair;
}

std::vector<ansi_string> sizing_table_lines(std::span<const sizing_table_column> columns,
                                            std::span<const std::vector<std::string>> rows)
{
    std::vector<std::string> heads;
    for (const sizing_table_column& c : columns)
        heads.push_back(c.head);
    std::vector<ansi_string> lines{sizing_table_line(columns, heads)};
    for (const std::vector<std::string>& cells : rows)
        lines.push_back(sizing_table_line(columns, cells));
    return lines;
}
