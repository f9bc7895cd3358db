// Project files: one 384-byte little-endian record per file holding the
// inputs of one project (no results). Failures throw io_error naming the file.
#pragma once

#include "calc/project.h"
#include "platform/record_layout.h"

#include <filesystem>
#include <string_view>

inline constexpr std::size_t PROJECT_RECORD_SIZE = 384;
inline constexpr std::size_t PROJECT_LOCALITY_FIELD_SIZE = 130;

// The fields of the project record, in offset order, for reading and writing.
record_layout<project_variables> project_record_layout();

// Copies a project record's fields in the order of their offsets. A section
// shape above 255 stops the copy there with an io_error; the fields copied
// before it keep their new values.
void read_project_record(project_variables& project, std::string_view record,
                         const std::filesystem::path& file);

// Reads a project file; a file shorter than one record changes nothing.
void read_project_file(project_variables& project, const std::filesystem::path& file);
