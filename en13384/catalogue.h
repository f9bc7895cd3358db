// The catalogue of flue products: families an installer can order, each with
// its product standard and designation label, its wall from the inside out,
// its inner roughness, the sizes it is made in (inner and outer) and whether
// it is a liner (goes into a shaft) or a system chimney (stands on its own).
//
// The file, catalogo_prodotti.csv (UTF-8, one header line, "." or "," as the
// decimal point, a field in double quotes when it holds a comma), has one
// row group a family: a "family" row, then its "layer" and "air_gap" rows
// from the inside out and its "size" rows. Units are in the column names;
// every row names the source of its figures. A bad line is refused with the
// file and the line (io_error, Italian). Entry points: read_catalogue(),
// with_product().
#pragma once

#include "en13384/plant.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace en13384 {

inline constexpr const char* CATALOGUE_FILE = "catalogo_prodotti.csv";

// The header line every catalogue starts with.
inline constexpr std::string_view CATALOGUE_HEADER =
    "kind,name,standard,designation,use,roughness_mm,thickness_mm,conductivity_w_mk,resistance_m2k_w,"
    "inner_a_mm,inner_b_mm,outer_a_mm,outer_b_mm,source";

enum class product_use { liner, system };

// A diameter, or two sides, m.
using product_outline = std::variant<double, std::array<double, 2>>;

struct product_size {
    product_outline inner_m = 0.0;
    product_outline outer_m = 0.0;
};

struct product_family {
    std::string name;        // Italian, as the installer orders it
    std::string standard;    // "EN 1856-1"
    std::string designation; // the label as printed; read_designation() reads it
    product_use use = product_use::system;
    double roughness_m = 0;
    std::vector<wall_layer> wall; // inner to outer
    std::vector<product_size> sizes; // as the file lists them
};

std::vector<product_family> read_catalogue(const std::filesystem::path& file);

// The catalogue's text, file naming it in the messages.
std::vector<product_family> read_catalogue_text(std::string_view text, const std::filesystem::path& file);

// A segment made of the product in this size: a system chimney takes the
// segment's size, roughness and whole wall, and its outer size; a liner
// goes into the shaft of a segment whose wall has an air gap outside its
// first layer, in place of the layers inside the gap, the gap taking what
// the liner's layers leave of the shaft's opening. Empty for a liner where
// there is no shaft or where it does not fit in the shaft's opening.
std::optional<segment> with_product(segment s, const product_family& family, const product_size& size);

// The plant with its chimney made of the product; empty where a segment takes it not.
std::optional<plant> with_product(plant p, const product_family& family, const product_size& size);

// "Ø 150/200", "200 x 300/260 x 360" (mm, decimal comma).
std::string size_text(const product_size& size);

} // namespace en13384
