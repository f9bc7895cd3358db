// A refused or missing value as data: its place (section, segment, layer,
// field), what is wrong and the figures; put into the engineer's words once,
// with a decimal comma and a figure readable for any double:
// "Camino, tratto 1, strato 1, λ: deve essere tra 0,001 e 1000 W/(m·K) (è 1,00·10⁻³²⁰)".
#pragma once

#include "en13384/fields.h"

#include <cstddef>
#include <optional>
#include <string>

namespace en13384 {

struct field_place {
    field_group group = field_group::plant;
    const field* what = nullptr; // null for a place as a whole: a segment's zones, a load
    std::optional<section_kind> section = {}; // a segment's or a layer's
    std::optional<std::size_t> segment = {}, layer = {};
    std::optional<std::size_t> item = {}; // a ζ of the list
};

enum class field_problem {
    out_of_range, // value outside low…high
    missing,      // a figure the calculation needs and lacks
    zones_sum,    // the zones do not add up to the segment's length
    other         // said in detail
};

struct field_message {
    field_place place;
    field_problem problem = field_problem::other;
    // In the file's units: the value and the limits (out_of_range) or the sum of the shares (zones_sum).
    double value = 0, low = 0, high = 0;
    bool low_included = true;
    double segment_length_m = 0; // for zones
    std::string detail = {};     // for other: the reader's own words
};

// The place as the file writes it: "chimney[0].wall[0].conductivity_w_mk",
// "chimney[1].zones" for a sum of zones.
std::string key_path(const field_message& m);

// The engineer's words, in the units a person reads.
std::string engineer_words(const field_message& m);

// A figure for the engineer: decimal comma, "1,00·10⁻³²⁰" for one a fixed
// text could not show; a refused one never reads inside its limits.
std::string engineer_figure(double value, std::initializer_list<double> limits = {});

} // namespace en13384
