// The sizing search both methods share: every non-empty row of the flue
// archive tried as the chimney and, when asked, every row as the connecting
// pipe too, or any other list of candidates (the products of a catalogue);
// each verified by the method on all cores, then ordered:
// the sound passing ones smallest first, the oversized ones smallest first,
// the failing ones closest first and those whose calculation stopped last.
// The order depends on the pairs alone, never on how the cores shared them.
// Entry points: search_sizes(), search_candidates(), sizing_table_lines(), add_candidate_lists_json().
#pragma once

#include "archives/archive_tables.h"
#include "method_base/archive_rows.h"
#include "platform/text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The archive rows a pair is made of; connector 0 keeps the project's own.
struct row_pair {
    int chimney = 0;
    int connector = 0;
};

enum class sizing_standing { sound, oversized, failing, stopped };

// Where a method puts a tried pair, and the keys that order it among its kind.
struct sizing_rank {
    sizing_standing standing = sizing_standing::failing;
    double closeness = 0;             // failing: the worst check's margin; the larger, the closer
    std::array<double, 4> size = {};  // passing: the smaller first (inner areas, then rows)
    std::array<double, 4> tie = {};   // failing with equal closeness, and stopped: the smaller first
};

template <class Candidate>
struct sizing_list {
    // The sound passing candidates, the oversized ones, the failing ones.
    std::vector<Candidate> candidates;
    std::size_t passing_count = 0;  // sound and oversized
    std::size_t sound_count = 0;
    std::size_t excluded_count = 0; // pairs the method left out before verifying them
    std::span<const Candidate> passing() const { return {candidates.data(), passing_count}; }
    std::span<const Candidate> failing() const { return std::span(candidates).subspan(passing_count); }
    // Every passing candidate, or the closest failing ones when none passes.
    std::span<const Candidate> shown(std::size_t closest) const
    {
        return passing_count > 0 ? passing() : failing().first(std::min(failing().size(), closest));
    }
};

// The non-empty rows of the flue archive, in row order.
std::vector<int> filled_flue_rows(const archive_tables& archives);

// Runs job(0 .. count-1) over the processor's cores, serially where the
// program has no threads (the browser edition). An exception of a job stops
// the others and is thrown again here.
void for_each_pair_index(std::size_t count, const std::function<void(std::size_t)>& job);

// A tried pair's rank and its place among the pairs, which breaks any tie.
struct ranked_pair {
    sizing_rank rank;
    std::size_t pair = 0;
};

// Whether a comes before b: by standing, then within it by closeness, size
// or the tie keys; the pairs' own order last.
bool ranks_before(const ranked_pair& a, const ranked_pair& b);

// Puts what stood at order[k] at k, for every k, moving each item once;
// order is a permutation of the items' places and stays as it was.
template <class Item>
void put_in_order(std::vector<Item>& items, const std::vector<std::size_t>& order)
{
    std::vector<char> placed(items.size(), 0);
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (placed[start])
            continue;
        Item first = std::move(items[start]);
        std::size_t k = start;
        for (; order[k] != start; k = order[k]) {
            items[k] = std::move(items[order[k]]);
            placed[k] = 1;
        }
        items[k] = std::move(first);
        placed[k] = 1;
    }
}

// try_one(i), for i in 0 .. count-1, gives a Candidate, or nothing for one
// that is no candidate (counted as excluded); rank_of(const Candidate&)
// gives its rank. Both are called from several threads at once.
template <class Candidate, class Try, class Rank>
sizing_list<Candidate> search_candidates(std::size_t count, const Try& try_one, const Rank& rank_of)
{
    // Each candidate has its place, written by whichever worker tries it;
    // the places are then put in rank order where they stand, and the list
    // keeps them: no candidate is copied.
    std::vector<Candidate> tried(count);
    std::vector<ranked_pair> ranks(count);
    std::vector<char> kept(count, 0);
    for_each_pair_index(count, [&](std::size_t i) {
        if (std::optional<Candidate> c = try_one(i)) {
            ranks[i] = {.rank = rank_of(*c), .pair = i};
            tried[i] = std::move(*c);
            kept[i] = 1;
        }
    });

    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (kept[i])
            order.push_back(i);
    const std::size_t tried_count = order.size();
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ranks_before(ranks[a], ranks[b]); });
    for (std::size_t i = 0; i < count; ++i)
        if (!kept[i])
            order.push_back(i);
    put_in_order(tried, order);

    sizing_list<Candidate> list;
    list.excluded_count = count - tried_count;
    for (std::size_t k = 0; k < tried_count; ++k) {
        const sizing_standing standing = ranks[order[k]].rank.standing;
        list.sound_count += standing == sizing_standing::sound;
        list.passing_count += standing == sizing_standing::sound || standing == sizing_standing::oversized;
    }
    tried.resize(tried_count);
    list.candidates = std::move(tried);
    return list;
}

// try_pair(row_pair) gives a Candidate, or nothing for a pair that is no
// candidate (counted as excluded); rank_of(const Candidate&) gives its rank.
// Both are called from several threads at once.
template <class Candidate, class Try, class Rank>
sizing_list<Candidate> search_sizes(const archive_tables& archives, bool every_connector, const Try& try_pair,
                                    const Rank& rank_of)
{
    const std::vector<int> rows = filled_flue_rows(archives);
    const std::vector<int> connectors = every_connector ? rows : std::vector<int>{0};
    std::vector<row_pair> pairs;
    pairs.reserve(rows.size() * connectors.size());
    for (const int chimney : rows)
        for (const int connector : connectors)
            pairs.push_back({.chimney = chimney, .connector = connector});
    return search_candidates<Candidate>(
        pairs.size(), [&](std::size_t i) { return try_pair(pairs[i]); }, rank_of);
}

// A column of a sizing table as report text.
struct sizing_table_column {
    std::string head; // UTF-8
    std::size_t width; // characters; the last column takes what it needs
    bool numeric;      // right-aligned
};

// The column heads' line, then one line per row of cells (UTF-8): numbers
// right-aligned in their column, texts after a blank and padded to it;
// Windows-1252 lines without trailing blanks.
std::vector<ansi_string> sizing_table_lines(std::span<const sizing_table_column> columns,
                                            std::span<const std::vector<std::string>> rows);

// "passing" and "failing" (every failing candidate, or the closest), each
// candidate as candidate_json writes it.
template <class Candidate, class Write>
void add_candidate_lists_json(nlohmann::ordered_json& out, const sizing_list<Candidate>& list,
                              std::size_t failing_shown, const Write& candidate_json)
{
    const auto each = [&](std::span<const Candidate> candidates) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const Candidate& c : candidates)
            array.push_back(candidate_json(c));
        return array;
    };
    const std::span<const Candidate> failing = list.failing();
    out["passing"] = each(list.passing());
    out["failing"] = each(failing.first(std::min(failing.size(), failing_shown)));
}
