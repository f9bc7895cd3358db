#include "method_base/sizing_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

struct fake_candidate {
    row_pair rows;
    sizing_rank rank;
};

// Rows 1 to 20 filled, each pair's fate plain from its rows: a connector
// wider (a higher row) than its chimney is no candidate; chimney 20 stops;
// a connector equal to its chimney passes, one row below it passes
// oversized; the others fail, the closer the nearer the rows, and the pair
// 19/1 has a margin that is no number.
std::unique_ptr<archive_tables> twenty_rows()
{
    auto a = std::make_unique<archive_tables>();
    for (int k = 1; k <= 20; ++k)
        a->flue_archive[k].name = "riga " + std::to_string(k);
    return a;
}

std::optional<fake_candidate> try_fake(row_pair rows)
{
    if (rows.connector > rows.chimney)
        return std::nullopt;
    const int gap = rows.chimney - rows.connector;
    const double chimney = rows.chimney;
    const double connector = rows.connector;
    sizing_rank r{.closeness = -double(gap), .size = {chimney, connector, 0, 0}, .tie = {chimney, connector, 0, 0}};
    if (rows.chimney == 20)
        r.standing = sizing_standing::stopped;
    else if (gap == 0)
        r.standing = sizing_standing::sound;
    else if (gap == 1)
        r.standing = sizing_standing::oversized;
    if (rows.chimney == 19 && rows.connector == 1)
        r.closeness = std::nan("");
    return fake_candidate{.rows = rows, .rank = r};
}

std::pair<int, int> rows_of(const fake_candidate& c)
{
    return {c.rows.chimney, c.rows.connector};
}

} // namespace

TEST(sizing_search, every_pair_once_in_rank_order_whatever_the_cores)
{
    const auto archives = twenty_rows();
    const sizing_list<fake_candidate> list = search_sizes<fake_candidate>(
        *archives, true, try_fake, [](const fake_candidate& c) { return c.rank; });

    // 20 x 20 pairs; 190 with the connector above the chimney; 20 stop
    // (chimney 20), 19 sound (equal rows below 20), 18 oversized (one row apart).
    EXPECT_EQ(list.excluded_count, 190u);
    ASSERT_EQ(list.candidates.size(), 210u);
    EXPECT_EQ(list.sound_count, 19u);
    EXPECT_EQ(list.passing_count, 19u + 18u);
    std::set<std::pair<int, int>> seen;
    for (const fake_candidate& c : list.candidates)
        EXPECT_TRUE(seen.insert(rows_of(c)).second) << c.rows.chimney << "/" << c.rows.connector;

    const auto at = [&](std::size_t i) { return rows_of(list.candidates[i]); };
    EXPECT_EQ(at(0), std::pair(1, 1));   // the smallest sound one
    EXPECT_EQ(at(18), std::pair(19, 19));
    EXPECT_EQ(at(19), std::pair(2, 1));  // the smallest oversized one
    EXPECT_EQ(at(36), std::pair(19, 18));
    EXPECT_EQ(at(37), std::pair(3, 1));  // closest failing: two rows apart, the smallest first
    EXPECT_EQ(at(38), std::pair(4, 2));
    EXPECT_EQ(at(189), std::pair(19, 1)); // a margin that is no number: the last failing one
    EXPECT_EQ(at(188), std::pair(19, 2)); // 17 rows apart, the farthest with a margin; after 18/1
    EXPECT_EQ(at(190), std::pair(20, 1)); // stopped, by rows
    EXPECT_EQ(at(209), std::pair(20, 20));
    for (std::size_t i = 1; i < list.candidates.size(); ++i)
        EXPECT_LE(list.candidates[i - 1].rank.standing, list.candidates[i].rank.standing) << i;

    EXPECT_EQ(list.shown(10).size(), 37u);
}

TEST(sizing_search, kept_connector_tries_each_chimney_once_and_none_passing_shows_the_closest)
{
    const auto archives = twenty_rows();
    const sizing_list<fake_candidate> list = search_sizes<fake_candidate>(
        *archives, false, try_fake, [](const fake_candidate& c) {
            sizing_rank r = c.rank;
            r.standing = sizing_standing::failing;
            r.closeness = -double(c.rows.chimney);
            return r;
        });
    ASSERT_EQ(list.candidates.size(), 20u);
    EXPECT_EQ(list.excluded_count, 0u);
    EXPECT_EQ(list.passing_count, 0u);
    const std::span<const fake_candidate> shown = list.shown(3);
    ASSERT_EQ(shown.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(rows_of(shown[std::size_t(k)]), std::pair(k + 1, 0));
}

TEST(sizing_search, every_index_runs_once_and_a_failing_job_stops_the_search)
{
    constexpr std::size_t COUNT = 5000;
    std::vector<std::atomic<int>> runs(COUNT);
    for_each_pair_index(COUNT, [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < COUNT; ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;

    EXPECT_THROW(for_each_pair_index(COUNT,
                                     [](std::size_t i) {
                                         if (i == 3000)
                                             throw std::runtime_error("memoria esaurita");
                                     }),
                 std::runtime_error);
}

TEST(sizing_search, table_lines_align_numbers_right_and_pad_texts_by_characters)
{
    const std::vector<sizing_table_column> columns = {
        {.head = "n", .width = 4, .numeric = true},
        {.head = "nome", .width = 7, .numeric = false},
        {.head = "esito", .width = 0, .numeric = false},
    };
    const std::vector<std::vector<std::string>> rows = {
        {"12", "città", "passa"},
        {"12345", "lunghissimo", ""},
    };
    const std::vector<ansi_string> lines = sizing_table_lines(columns, rows);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "   n nome   esito");
    EXPECT_EQ(lines[1], "  12 citt\xe0  passa"); // "à" is one character of Windows-1252
    EXPECT_EQ(lines[2], "12345 lunghissimo");  // wider than their columns, not cut; no blanks at the end
}
