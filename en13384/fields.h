// Every input of an EN 13384-1 project file, described once: its key, its
// Italian label and unit as a person reads them, how the shown figure maps to
// the file's, what a blank means, the limits the reader enforces and the
// pressure mode it applies in. The reader's checks take their limits from
// here; the window and the browser page are to be built from it.
#pragma once

#include "en13384/plant.h"

#include <optional>
#include <span>
#include <string_view>

namespace en13384 {

// Where a field sits: a group of the file; a segment's and a layer's section
// and index are given where a message is made.
enum class field_group {
    project,    // project.*
    plant,      // top-level choices: fuel, pressure, chimney_pressure_class_pa
    nominal,    // nominal.*: the appliance at its nominal load
    lowest,     // lowest.*: at its lowest load
    site,       // site.*
    fuel,       // fuel.* (a fuel of the user's own)
    air_supply, // air_supply.fixed_pa
    segment,    // each segment of air_supply.segments, connector, chimney
    layer,      // each wall layer of a segment
    designation // designation.*
};

enum class field_kind { number, text, flag, choice };

// How the figure a person reads maps to the file's: the same, millimetres
// for metres, or metres of the segment for a share of its length.
enum class figure_mapping { same, millimetres, metres_of_segment };

// A limit as a multiple of a figure of the segment, or fixed (of 1).
enum class limit_base { fixed, segment_length, hydraulic_diameter };

struct field_limit {
    double factor = 0;
    limit_base base = limit_base::fixed;
};

// low < value <= high, or low <= value when low_included.
struct field_limits {
    field_limit low = {}, high = {};
    bool low_included = true;
    // 0 is a figure not typed yet and passes (a diameter, a layer's conductivity).
    bool zero_passes = false;
};

// What a field left blank means.
enum class blank_meaning {
    missing,      // the calculation stops and names it
    method_value, // the method's value (blank_value when it is one figure)
    nothing       // nothing at all: no text, no check, no limit
};

enum class mode_applies { both, negative, positive };

struct field {
    field_group group = field_group::site;
    std::string_view key = {};      // within its group, as the file writes it: "altitude_m", "zones.heated"
    field_kind kind = field_kind::number;
    std::string_view label = {};    // Italian, as a field's label or a column's title
    std::string_view unit = {};     // as shown; empty for none
    figure_mapping mapping = figure_mapping::same;
    std::string_view help = {};
    blank_meaning blank = blank_meaning::missing;
    std::optional<double> blank_value = {}; // the method's figure for a blank, in the file's unit
    std::string_view blank_text = {};            // what a blank stands for, in words
    std::optional<field_limits> limits = {};
    mode_applies mode = mode_applies::both;
    std::string_view quantity = {}; // how the reader's messages name it: "la quota"
};

// Every field, in the order of the window's pages and of the reader's checks.
std::span<const field> fields();

// The field of a group and key; null when there is none.
const field* find_field(field_group group, std::string_view key);

// The field of a group and key; the table holds it (a program's fault otherwise).
const field& field_of(field_group group, std::string_view key);

// A field's own limits for a segment: the factors times its length or its
// hydraulic diameter. Reads the segment's size only where a limit needs it.
struct resolved_limits {
    double low = 0, high = 0;
    bool low_included = true;
};
resolved_limits limits_for(const field_limits& limits, const segment* s = nullptr);

// Whether a figure lies within its field's limits.
bool within(const field_limits& limits, double value, const segment* s = nullptr);

// The figure a person reads of a file's figure, and back; a zone needs its segment's length.
double shown_figure(figure_mapping mapping, double file_figure, double segment_length_m = 0);
double file_figure(figure_mapping mapping, double shown, double segment_length_m = 0);

// Whether a field applies in a pressure mode.
bool applies(const field& f, pressure_mode mode);

} // namespace en13384
