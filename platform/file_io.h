// File guards: every read and write of the program's files goes through here,
// so failures always name the file and the cause, and saves are atomic.
#pragma once

#include "platform/titled_error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// An input/output failure; what() is the Italian text shown to the user.
class io_error : public titled_error {
public:
    using titled_error::titled_error;
};

// Italian text for a system error number.
std::string system_error_text(int error_number);

// Content of a regular file, at most max_size bytes of it; throws io_error
// when it cannot be opened or read, or is a device, a pipe or a folder.
std::string read_file(const std::filesystem::path& file, std::size_t max_size = SIZE_MAX);

// Writes content to a temporary file beside the target, flushes it to disk
// and renames it over the target: a failure leaves the old file whole. An
// existing target that is not a regular file is written into directly.
void write_file_atomic(const std::filesystem::path& file, std::string_view content);

// Shown form of a path in messages (UTF-8).
std::string display_name(const std::filesystem::path& file);
