// The materials offered for a wall layer's thermal conductivity: the shipped
// list materiali_parete.csv (UTF-8, one header line, then "name,λ,source"
// with λ in W/(m·K) and "." as the decimal point; the source is the rest of
// the line, in double quotes when it holds a comma). Read when asked for, not
// at start-up; failures throw io_error naming the file and the line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* WALL_MATERIALS_FILE = "materiali_parete.csv";

struct wall_material {
    std::string name;
    double conductivity_w_mk = 0;
    std::string source; // where the figure comes from
};

std::vector<wall_material> read_wall_materials(const std::filesystem::path& file);
