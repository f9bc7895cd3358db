/*
 * Derives a segment's flue cross-section and the thermal resistance of its wall (1/Λ), referred to
 * the flue's hydraulic diameter. section_of gives area, perimeter, D_h, outer diameter and shape
 * factor. wall_model_of walks the layers outward: declared and conducting layers go into a fixed
 * sum, while each air gap is kept apart with its cylindrical factor, because its resistance
 * depends on temperature. wall_model::at adds the gaps from Table B.6 at one gap temperature, and
 * wall_resistance does both steps.
 */
#include "en13384/wall.h"

#include "method_base/calculation_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace en13384 {

namespace {

double wall_thickness(const segment& s)
{
    double total = 0;
    for (const wall_layer& layer : s.wall)
        total += layer_thickness(layer);
    return total;
}

// Resistance of a cylindrical layer of conductivity λ relative to its inner diameter (Annex A).
double cylinder_resistance(double shape_factor, double inner_diameter, double thickness, double conductivity)
{
    // Example with shape factor 1, inner diameter 0.2 m, thickness 0.05 m and λ 1: 0.2 / 2 ×
    // ln(0.3 / 0.2) ≈ 0.0405 m²K/W.
    return shape_factor * inner_diameter / (2 * conductivity) * std::log((inner_diameter + 2 * thickness) / inner_diameter);
}

constexpr std::array<double, 4> B6_TEMPERATURES = {40, 100, 150, 200};
constexpr std::array<std::array<double, 6>, 4> B6_RESISTANCES = {{
    {0, 0.123, 0.147, 0.153, 0.152, 0.150},
    {0, 0.087, 0.101, 0.101, 0.100, 0.099},
    {0, 0.065, 0.075, 0.075, 0.074, 0.074},
    {0, 0.050, 0.055, 0.055, 0.054, 0.054},
}};

double b6_at_row(std::size_t row, double width_cm)
{
    // Columns are whole centimetres from 0 to 5, and the cap at 4 keeps column + 1 in range. For
    // 2.3 cm the column is 2 and the fraction 0.3. For 5 cm the column is 4 and the fraction 1,
    // which gives the last column exactly.
    const auto column = std::min<std::size_t>(static_cast<std::size_t>(width_cm), 4);
    const double fraction = width_cm - static_cast<double>(column);
    return B6_RESISTANCES[row][column] + fraction * (B6_RESISTANCES[row][column + 1] - B6_RESISTANCES[row][column]);
}

} // namespace

double layer_thickness(const wall_layer& layer)
{
    // Air gaps carry width_m; the other layer types carry thickness_m.
    return std::visit([](const auto& l) {
        if constexpr (requires { l.width_m; })
            return l.width_m;
        else
            return l.thickness_m;
    }, layer);
}

cross_section section_of(const segment& s)
{
    cross_section c;
    if (const double* diameter = std::get_if<double>(&s.size_m)) {
        c.area_m2 = std::numbers::pi * *diameter * *diameter / 4;
        c.perimeter_m = std::numbers::pi * *diameter;
    } else {
        const auto [a, b] = std::get<std::array<double, 2>>(s.size_m);
        c.area_m2 = a * b;
        c.perimeter_m = 2 * (a + b);
        // A factor of 0 marks an aspect ratio above 1.5. wall_model_of refuses it for conducting
        // layers and gaps.
        c.shape_factor = std::max(a, b) <= 1.5 * std::min(a, b) ? 1.10 : 0;
    }
    c.hydraulic_diameter_m = 4 * c.area_m2 / c.perimeter_m;
    // Without a declared outer diameter, the outer diameter is D_h plus twice the total layer
    // thickness.
    c.outer_diameter_m = s.outer_diameter_m.value_or(c.hydraulic_diameter_m + 2 * wall_thickness(s));
    return c;
}

double air_gap_resistance(double width_m, double surface_temperature_c)
{
    // Widths beyond 5 cm read as 5 cm, and temperatures are held to 40–200 °C.
    const double width_cm = std::clamp(width_m * 100, 0.0, 5.0);
    const double t = std::clamp(surface_temperature_c, B6_TEMPERATURES.front(), B6_TEMPERATURES.back());
    std::size_t row = 0;
    // The search stops at row 2, so row + 1 is at most the last row. At 120 °C the row is 1
    // (100–150) and the fraction 0.4.
    while (row + 2 < B6_TEMPERATURES.size() && t > B6_TEMPERATURES[row + 1])
        ++row;
    const double fraction = (t - B6_TEMPERATURES[row]) / (B6_TEMPERATURES[row + 1] - B6_TEMPERATURES[row]);
    const double low = b6_at_row(row, width_cm);
    return low + fraction * (b6_at_row(row + 1, width_cm) - low);
}

double wall_model::at(double gap_temperature_c) const
{
    double total = fixed;
    for (const gap& g : gaps)
        total += air_gap_resistance(g.width_m, gap_temperature_c) * g.factor;
    return total;
}

wall_model wall_model_of(const segment& s)
{
    const cross_section c = section_of(s);
    // Every layer takes the shape of the flue, and its inner hydraulic
    // diameter grows by twice the layers inside it (exact for round and
    // square sections, one D_h per segment for the others).
    double inner = c.hydraulic_diameter_m;
    wall_model model;
    for (const wall_layer& layer : s.wall) {
        double thickness = 0;
        if (const auto* declared = std::get_if<resistance_layer>(&layer)) {
            thickness = declared->thickness_m;
            // The factor D_h / inner refers a layer's declared resistance, taken at its own inner
            // diameter, to the flue's diameter.
            model.fixed += c.hydraulic_diameter_m * declared->resistance_m2k_w / inner;
        } else {
            if (c.shape_factor == 0)
                throw calculation_error("Parete: i lati del condotto differiscono più di 1,5 volte e la norma non "
                                        "dà il fattore di forma; indicare la resistenza dichiarata degli strati.");
            if (const auto* solid = std::get_if<conducting_layer>(&layer)) {
                thickness = solid->thickness_m;
                model.fixed += c.hydraulic_diameter_m / inner *
                               cylinder_resistance(c.shape_factor, inner, thickness, solid->conductivity_w_mk);
            } else if ((thickness = std::get<air_gap_layer>(layer).width_m) > 0) {
                // Table B.6 is planar: the gap becomes a cylindrical layer of λ = d/R,
                // whose share of 1/Λ is R times this factor.
                model.gaps.push_back({thickness, c.hydraulic_diameter_m / inner *
                                                     cylinder_resistance(c.shape_factor, inner, thickness, thickness)});
            }
        }
        // The next layer starts at this layer's outer diameter.
        inner += 2 * thickness;
    }
    return model;
}

double wall_resistance(const segment& s, double gap_temperature_c)
{
    return wall_model_of(s).at(gap_temperature_c);
}

} // namespace en13384
