// "Cosa cambiare": for a plant that fails, the least change of one quantity
// at a time that makes every check pass at both loads; for a plant that
// passes, the reserve: how far each quantity can move before a check fails.
// Each quantity is scanned on a grid of its step over its range by the
// verification itself: a coarse pass over the range, a closer look where
// the worst margin peaks between failing values (or dips between passing
// ones), then every change of verdict pinned to one step. Every passing
// interval found is kept; the nearest is proposed, its end towards the
// plant's value, which passes while one step nearer does not. Entry points:
// suggest(), applied().
//
// The quantities, and how a value is put into the plant:
// - the chimney's height, 0.5-60 m: the last segment rises or falls (its
//   length in proportion), the outlet moves;
// - the chimney's inner size: every segment's sizes in proportion to the
//   first's; a liner in a shaft keeps the shaft, its air gap giving way;
// - the chimney's insulation, the thickness of the first segment's
//   insulating layer (a conducting layer of λ up to 0.1 W/(mK), the
//   outermost): every segment's grows or shrinks by as much, and where a
//   segment has none, a layer of λ 0.04 W/(mK) goes outside its wall; the
//   1/Λ it adds is said beside it;
// - the connecting pipe's horizontal run: every segment's run in
//   proportion, its rise as it is, its length following;
// - the connecting pipe's ζ sum, every ζ in proportion;
// - the flue gas temperature at the nominal load, the lowest load's (when
//   given) moved by as much;
// - wet operation, for a dry plant that passes wet with a chimney rated W;
// - with a flue archive, for a plant that fails: the smallest row (inner
//   area) that passes as the chimney, fitted as sizing does; one step less
//   is the next smaller row that fits.
#pragma once

#include "en13384/sizing.h"

#include <optional>
#include <string>
#include <vector>

namespace en13384 {

enum class quantity {
    chimney_height,
    chimney_size,
    chimney_insulation,
    connector_run,
    connector_zetas,
    flue_gas_temperature,
    wet_operation,
    chimney_row, // the value is the row's number
};

inline constexpr double INSULATION_CONDUCTIVITY = 0.04; // W/(mK), of a layer the suggestion adds
inline constexpr double INSULATING_UP_TO = 0.1;         // W/(mK): a layer conducting no more is insulation

struct quantity_info {
    const char* key;  // the JSON name: "chimney_height"
    const char* name; // Italian: "altezza del camino"
    const char* unit; // "m", "K", "" for ζ and wet operation
    double step;      // the search's grid, in the unit
    int decimals;     // shown
};
const quantity_info& info_of(quantity q);

// A value of the quantity and how the plant fares with it.
struct probe : check_outcome {
    double value = 0;
};

// Values next to one another on the grid that all pass.
struct passing_interval {
    probe low, high;
    // One step beyond fails; false: the end is the range's.
    bool low_bounded = false, high_bounded = false;
};

struct suggestion {
    quantity what = quantity::chimney_height;
    double current = 0;
    bool reserve = false; // the plant passes: the sides below, not found
    double range_low = 0, range_high = 0; // the grid's ends
    // Every passing interval found, lowest first; the nearest to the plant's
    // value (holding it, for a passing plant).
    std::vector<passing_interval> intervals;
    std::size_t nearest = 0;
    // A failing plant: the nearest value that passes, the nearest interval's
    // end towards the plant's value; empty when none in the range does, and
    // closest says which checks still fail at the best value.
    std::optional<probe> found;
    std::optional<probe> closest;
    // A passing plant: the ends of its interval; empty where it reaches the range's end.
    std::optional<probe> lowest_passing, highest_passing;
    double added_resistance_m2k_w = 0;    // insulation: the 1/Λ the change adds, relative to the first segment's D_h
    double insulation_conductivity_w_mk = 0; // insulation: the first segment's insulating layer's λ
    bool insulation_grows = false;           // insulation: the first segment has a layer that grows
    double length_before_m = 0, length_after_m = 0; // connector_run: the pipe's whole length, as it is and as found
    std::optional<double> step_less;    // chimney_row: the row before the one found, when one fits
    std::string row_name;               // chimney_row: the found row's name and inner size
};

// How the plant itself fares, and the suggestions (none when its calculation stops).
struct suggestion_set : check_outcome {
    std::vector<suggestion> items;
};

// The plant's own value of a quantity, in its unit (wet operation: 0 or 1).
double current_value(const plant& p, quantity q);

// The plant with the quantity at a value; empty where the value cannot be
// built (a liner that no longer fits in its shaft).
// chimney_row needs the archive.
std::optional<plant> applied(const plant& p, quantity q, double value, const archive_tables* archives = nullptr);

suggestion_set suggest(const plant& p, const archive_tables* archives = nullptr);

// The plant with the quantity at a value, verified.
probe probe_at(const plant& p, quantity q, double value, const archive_tables* archives = nullptr);

// A value in the quantity's unit, with a decimal comma: "12,34 m", "sì".
std::string value_text(quantity q, double value);

// One line for a suggestion: "altezza del camino: da 2,50 m a 5,68 m;
// passa fra 5,68 m e 7,10 m; margini ..." (both ends where the far one is
// bounded, then any other interval), or that no value in the range passes
// and what still fails; for a passing plant, the reserve on each side.
std::string suggestion_text(const suggestion& s, pressure_mode mode);

} // namespace en13384
