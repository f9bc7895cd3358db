// File guards: every read and write of the program's files goes through here,
// so failures always name the file and the cause, and saves are atomic.
#pragma once

#include "platform/titled_error.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// existing target that is not a regular file (a device, a pipe) is written
// into directly; a folder is refused.
void write_file_atomic(const std::filesystem::path& file, std::string_view content);

// Files one run writes together. Each is written whole beside its target
// first, or its device opened; only when every one is ready do they take
// their places, the devices written first. A failure, or the batch dropped
// before commit, leaves no new file, no replaced file and no temporary.
class output_batch {
public:
    output_batch() = default;
    ~output_batch();
    output_batch(const output_batch&) = delete;
    output_batch& operator=(const output_batch&) = delete;

    // Writes the content beside file, or opens the device it names; throws
    // io_error naming it, a folder or a name too long included.
    void add(const std::filesystem::path& file, std::string_view content);
    // Puts every file in its place; throws io_error naming the first that fails.
    void commit();

private:
    struct staged {
        std::filesystem::path target;
        std::string temporary; // empty: written in place at commit
        std::string content;   // what is written in place
        int slot = -1;         // where a signal handler finds the temporary
        int fd = -1;           // written in place: the open descriptor
        bool opened = false;   // the descriptor is ours to close
    };
    void discard();
    [[noreturn]] void fail(std::filesystem::path target, int error_number);
    std::vector<staged> files_;
};

// Whether two names are one file: the same device and inode when both
// exist, the same absolute name when neither does yet.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Refuses with an io_error an output that is one of the files being read
// (the same device and inode, so a link or another spelling of its name is
// caught), before anything is written. An output not there yet is none of them.
void refuse_output_over_inputs(const std::filesystem::path& output, std::span<const std::filesystem::path> inputs);

// From now on a caught end signal (interrupt, termination, hang-up, the
// file-size limit) first
// removes the temporary files of batches being written, then ends the process as
// the signal would have. A signal ignored when this is called stays ignored.
void remove_temporaries_on_signal();

// Shown form of a path in messages (UTF-8).
std::string display_name(const std::filesystem::path& file);
