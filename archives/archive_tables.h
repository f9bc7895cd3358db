// The three reference archives held in memory for the whole run, indexed
// from 1 like the codes the user sees. Names are Windows-1252 bytes.
#pragma once

#include "platform/text.h"

#include <array>
#include <cassert>

inline constexpr int FLUE_ARCHIVE_SIZE = 200;
inline constexpr int RECT_SECTION_OFFSET = 100;
inline constexpr int DISCONTINUITY_ARCHIVE_SIZE = 100;
inline constexpr int CLIMATE_ARCHIVE_SIZE = 200;

inline constexpr std::size_t FLUE_NAME_SIZE = 30;
inline constexpr std::size_t DISCONTINUITY_NAME_SIZE = 50;
inline constexpr std::size_t LOCALITY_SIZE = 30;

struct flue_section_record {
    ansi_string name;              // at most 30 characters
    double size_a = 0;             // mm: inner diameter or side a
    double size_b = 0;             // mm: outer diameter or side b
    double wall_thickness = 0;     // mm (used by rectangular rows only)
    double thermal_resistance = 0; // m2 K/W
    double roughness = 0;          // micrometres
};

struct discontinuity_record {
    ansi_string name; // at most 50 characters
    double coefficient = 0;
};

struct climate_entry {
    ansi_string locality;          // at most 30 characters; empty: row not present
    double altitude = 0;           // m above sea level
    double winter_temperature = 0; // C
};

// A table whose rows are numbered 1..N.
template <class Row, int N>
class one_based_table {
public:
    static constexpr int size = N;
    Row& operator[](int k) { assert(contains(k)); return rows_[static_cast<std::size_t>(k - 1)]; }
    const Row& operator[](int k) const { assert(contains(k)); return rows_[static_cast<std::size_t>(k - 1)]; }
    static constexpr bool contains(int k) { return k >= 1 && k <= N; }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
private:
    std::array<Row, N> rows_{};
};

struct archive_tables {
    one_based_table<flue_section_record, FLUE_ARCHIVE_SIZE> flue_archive;
    one_based_table<discontinuity_record, DISCONTINUITY_ARCHIVE_SIZE> discontinuity_archive;
    one_based_table<climate_entry, CLIMATE_ARCHIVE_SIZE> climate_archive;
    // Set by a complete load from the file: a table that was not loaded must
    // never be saved over a file that may be good.
    bool flue_loaded = false;
    bool discontinuity_loaded = false;
};
