// The EN 13384-1 project file: JSON of format "sovelo-en13384", version 1.
// The reader takes the whole file, up to 16 MiB (a larger one is refused with
// its size), and refuses any key outside the format, a key given twice, a
// wrong type, a missing key, a number beyond a double, text after the project
// or a value out of range with a message that names its place
// ("chimney[1].zones: ..."; control characters in a key shown escaped). What
// a user has not typed yet reads back as saved, even a figure the calculation
// needs: an empty figure, a 0 length, size or layer, zone shares that do not
// yet add up to 1. The writer saves atomically.
#pragma once

#include "en13384/plant.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string_view>

namespace en13384 {

inline constexpr const char* PROJECT_FORMAT = "sovelo-en13384";
inline constexpr int PROJECT_VERSION = 1;

// The plant of a project file's text; throws input_error.
plant parse_project(std::string_view text);

// Reads and parses a file; io_error when it cannot be read, input_error
// (with the file's name first) when it is not a valid project.
plant read_project(const std::filesystem::path& file);

// The file's JSON of a plant, in the current version.
nlohmann::ordered_json project_json(const plant& p);

// Writes the project atomically; throws io_error.
void write_project(const plant& p, const std::filesystem::path& file);

} // namespace en13384
