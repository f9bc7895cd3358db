// The archive files: cannefumarie.dat (200 records of 72 bytes),
// discontinuita.dat (100 records of 64 bytes), both little-endian with
// length-prefixed Windows-1252 names, and temp_invernali.txt (one
// "locality,altitude,temperature" line per row). Failures throw io_error.
#pragma once

#include "archives/archive_tables.h"
#include "platform/record_layout.h"

#include <filesystem>
#include <string_view>

inline constexpr const char* FLUE_ARCHIVE_FILE = "cannefumarie.dat";
inline constexpr const char* DISCONTINUITY_ARCHIVE_FILE = "discontinuita.dat";
inline constexpr const char* CLIMATE_ARCHIVE_FILE = "temp_invernali.txt";

inline constexpr std::size_t FLUE_RECORD_SIZE = 72;
inline constexpr std::size_t DISCONTINUITY_RECORD_SIZE = 64;

// The fields of a flue archive record, in offset order, for reading and writing.
record_layout<flue_section_record> flue_record_layout();

// The shipped defaults: share/sovelo beside the program's folder, installed
// (bin/) or in the build tree (app/).
std::filesystem::path default_archive_folder();

// The per-user working folder: $XDG_DATA_HOME/sovelo, by default ~/.local/share/sovelo.
std::filesystem::path user_archive_folder();

// For programs not tied to a working folder: the archive of the current folder
// when there, else the one of the per-user working folder, else the shipped one.
// Only a missing file falls back; a name there that cannot be examined throws io_error.
std::filesystem::path archive_to_read(const char* name);

// A missing file fails naming that folder. A short file loads the rows before the first missing record, then throws;
// only a complete load marks the table as loaded.
void load_flue_archive(archive_tables& archives, const std::filesystem::path& file = FLUE_ARCHIVE_FILE);
void save_flue_archive(const archive_tables& archives, const std::filesystem::path& file = FLUE_ARCHIVE_FILE);
void load_discontinuity_archive(archive_tables& archives,
                                const std::filesystem::path& file = DISCONTINUITY_ARCHIVE_FILE);
void save_discontinuity_archive(const archive_tables& archives,
                                const std::filesystem::path& file = DISCONTINUITY_ARCHIVE_FILE);
void load_climate_archive(archive_tables& archives, const std::filesystem::path& file = CLIMATE_ARCHIVE_FILE);

climate_entry parse_climate_line(std::string_view line);

// The text a climate file holds for the given rows (CR LF line ends).
std::string climate_file_text(const climate_entry* rows, std::size_t count);
