// A segment's cross-section and the thermal resistance of its wall
// (EN 13384-1 5.6.3, Annex A, Table B.6 for closed air gaps).
#pragma once

#include "en13384/plant.h"

namespace en13384 {

struct cross_section {
    double hydraulic_diameter_m = 0; // D_h = 4A/U
    double perimeter_m = 0;          // U
    double area_m2 = 0;              // A
    double outer_diameter_m = 0;     // D_ha
    double shape_factor = 1;         // y; 0 when the standard gives none (sides more than 1.5 apart)
};

cross_section section_of(const segment& s);

// A layer's thickness, or an air gap's width, m.
double layer_thickness(const wall_layer& layer);

// Table B.6: resistance of a closed air gap, m²K/W, bilinear in the emitting
// surface's temperature (clamped to 40…200 °C) and the width (clamped to 0…5 cm).
double air_gap_resistance(double width_m, double surface_temperature_c);

// 1/Λ of a wall, m²K/W relative to D_h: the part no temperature changes,
// and each air gap's Table B.6 value times its geometric factor.
struct wall_model {
    struct gap {
        double width_m, factor;
    };
    double fixed = 0;
    std::vector<gap> gaps;
    double at(double gap_temperature_c) const;
};

// A wall with a conducting layer or an air gap on a section without a shape
// factor throws calculation_error.
wall_model wall_model_of(const segment& s);

// 1/Λ of the wall with its air gaps at the given surface temperature.
double wall_resistance(const segment& s, double gap_temperature_c);

} // namespace en13384
