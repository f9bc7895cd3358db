// The EN 13384-1 project file: JSON of format "sovelo-en13384", version 1.
// The reader refuses any key outside the format, a wrong type, a missing key
// or a value out of range with a message that names its place
// ("chimney[1].zones: ..."); a figure left empty reads back empty, even one
// the calculation needs. The writer saves atomically.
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
