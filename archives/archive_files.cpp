/*
 * Reads and writes the fixed-record archive files and the climate text file, and finds an archive
 * among the current folder, the per-user folder and the shipped defaults. Each binary archive has
 * a constexpr table of byte offsets and fields. load_records cuts the file content into fixed-size
 * records and hands each one to read_record with that table. save_records builds a zero-filled
 * buffer, fills it through write_record and writes it with write_file_atomic. The loaders clear
 * the table's loaded flag first and set it only after the last record, so a throw leaves it false.
 * Climate lines go through parse_climate_line, and climate_file_text writes the same shape back.
 */
#include "archives/archive_files.h"

#include "platform/file_io.h"
#include "platform/record_layout.h"

#include <charconv>
#include <cstdlib>

namespace {

using flue_field = record_field<flue_section_record>;
// The name starts at offset 0. The five doubles follow 8 bytes apart, from 32 to 64, so the last
// one ends at 64 + 8 = 72, which is FLUE_RECORD_SIZE.
constexpr flue_field FLUE_LAYOUT[] = {
    {0, short_text_field<flue_section_record>{&flue_section_record::name, FLUE_NAME_SIZE, FLUE_NAME_SIZE}},
    {32, &flue_section_record::size_a},
    {40, &flue_section_record::size_b},
    {48, &flue_section_record::wall_thickness},
    {56, &flue_section_record::thermal_resistance},
    {64, &flue_section_record::roughness},
};
// The build fails unless fits_record accepts this layout for 72-byte records, so moving an offset
// cannot silently overrun a record.
static_assert(fits_record<flue_section_record>(FLUE_LAYOUT, FLUE_RECORD_SIZE));

using discontinuity_field = record_field<discontinuity_record>;
// The coefficient at 56 ends at 64, which is DISCONTINUITY_RECORD_SIZE.
constexpr discontinuity_field DISCONTINUITY_LAYOUT[] = {
    {0, short_text_field<discontinuity_record>{&discontinuity_record::name, DISCONTINUITY_NAME_SIZE,
                                               DISCONTINUITY_NAME_SIZE}},
    {56, &discontinuity_record::coefficient},
};
static_assert(fits_record<discontinuity_record>(DISCONTINUITY_LAYOUT, DISCONTINUITY_RECORD_SIZE));

// missing_record is the 1-based record number, the same k that load_records uses.
void fail_short(const std::filesystem::path& file, int missing_record)
{
    throw io_error("Il file \"" + display_name(file) + "\" è incompleto: manca il record " +
                   std::to_string(missing_record) + ".");
}

// A missing archive is named with the folder it was looked for in and the
// folder of the shipped defaults, which the user can copy from.
std::string read_archive(const std::filesystem::path& file, std::size_t size)
{
    std::error_code error;
    // The missing-archive message is given only when exists answered false without an error; if
    // exists itself failed, read_file is left to deal with the file.
    if (!std::filesystem::exists(file, error) && !error)
        throw io_error("Manca l'archivio \"" + display_name(file.filename()) + "\" nella cartella \"" +
                       display_name(std::filesystem::absolute(file).parent_path()) +
                       "\". Gli archivi predefiniti sono in \"" + display_name(default_archive_folder()) +
                       "\": copiarli nella cartella, oppure avviare Sovelo dal menu delle applicazioni.");
    return read_file(file, size);
}

// Calls read_row(k, record) for each whole record; a short file fails at its first missing record.
template <class ReadRow>
void load_records(const std::filesystem::path& file, int count, std::size_t record_size, ReadRow read_row)
{
    // For the flue archive this asks for 200 × 72 = 14400 bytes.
    const std::string content = read_archive(file, static_cast<std::size_t>(count) * record_size);
    for (int k = 1; k <= count; ++k) {
        const std::size_t offset = static_cast<std::size_t>(k - 1) * record_size;
        // Example: with a 14000-byte flue file, record 195 would span 13968..14040, so records
        // 1..194 are already in the table when this throws at 195.
        if (offset + record_size > content.size())
            fail_short(file, k);
        read_row(k, content.data() + offset);
    }
}

// Unused bytes are written as zeros.
template <class WriteRow>
void save_records(const std::filesystem::path& file, int count, std::size_t record_size, WriteRow write_row)
{
    // The buffer starts all zeros, so any byte that the layout does not write stays zero in the
    // file.
    std::string content(static_cast<std::size_t>(count) * record_size, '\0');
    for (int k = 1; k <= count; ++k)
        write_row(k, content.data() + static_cast<std::size_t>(k - 1) * record_size);
    write_file_atomic(file, content);
}

std::string number_text(double value)
{
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double,
    // independent of locale: 2.5 gives "2.5", and -5.0 gives "-5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

record_layout<flue_section_record> flue_record_layout()
{
    return FLUE_LAYOUT;
}

std::filesystem::path default_archive_folder()
{
    std::error_code error;
    // /proc/self/exe is the Linux link to the running program. If reading it fails, program is
    // empty and the result is the relative path ../share/sovelo.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Example: /usr/bin/sovelo gives /usr/bin/../share/sovelo, which lexically_normal reduces to
    // /usr/share/sovelo.
    return (program.parent_path() / ".." / "share" / "sovelo").lexically_normal();
}

std::filesystem::path user_archive_folder()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is taken; an empty or relative one falls back to HOME.
    if (data_home && data_home[0] == '/')
        return std::filesystem::path(data_home) / "sovelo";
    const char* home = std::getenv("HOME");
    // Without HOME the result is the relative path .local/share/sovelo.
    return std::filesystem::path(home ? home : "") / ".local" / "share" / "sovelo";
}

std::filesystem::path archive_to_read(const char* name)
{
    // The candidates are tried in this order: the name as given (the current folder), then the
    // per-user folder, then the shipped folder.
    for (const std::filesystem::path& candidate :
         {std::filesystem::path(name), user_archive_folder() / name, default_archive_folder() / name}) {
        // Only a file that is not there passes the turn to the next folder: one
        // that is there but cannot be read (a symlink loop, no permission, a
        // folder) is that folder's archive, and reading it says what is wrong.
        std::error_code error;
        // symlink_status does not follow links, so a dangling symlink counts as present and is
        // returned rather than skipped.
        const std::filesystem::file_status found = std::filesystem::symlink_status(candidate, error);
        // The type is tested before the error code, so a not_found result moves on to the next
        // folder whatever the error code holds.
        if (found.type() == std::filesystem::file_type::not_found)
            continue;
        if (error)
            throw io_error("Impossibile leggere l'archivio \"" + display_name(candidate) +
                           "\": " + system_error_text(error.value()));
        return candidate;
    }
    // When no folder has the file, the bare name is returned, so the load that follows reports it
    // missing from the current folder.
    return name;
}

void load_flue_archive(archive_tables& archives, const std::filesystem::path& file)
{
    // The flag is cleared first so that a load failing partway leaves it false, even after an
    // earlier load succeeded.
    archives.flue_loaded = false;
    load_records(file, FLUE_ARCHIVE_SIZE, FLUE_RECORD_SIZE,
                 [&](int k, const char* r) { read_record(archives.flue_archive[k], FLUE_LAYOUT, r); });
    archives.flue_loaded = true;
}

void save_flue_archive(const archive_tables& archives, const std::filesystem::path& file)
{
    save_records(file, FLUE_ARCHIVE_SIZE, FLUE_RECORD_SIZE,
                 [&](int k, char* r) { write_record(r, FLUE_LAYOUT, archives.flue_archive[k]); });
}

void load_discontinuity_archive(archive_tables& archives, const std::filesystem::path& file)
{
    archives.discontinuity_loaded = false;
    load_records(file, DISCONTINUITY_ARCHIVE_SIZE, DISCONTINUITY_RECORD_SIZE, [&](int k, const char* r) {
        read_record(archives.discontinuity_archive[k], DISCONTINUITY_LAYOUT, r);
    });
    archives.discontinuity_loaded = true;
}

void save_discontinuity_archive(const archive_tables& archives, const std::filesystem::path& file)
{
    save_records(file, DISCONTINUITY_ARCHIVE_SIZE, DISCONTINUITY_RECORD_SIZE, [&](int k, char* r) {
        write_record(r, DISCONTINUITY_LAYOUT, archives.discontinuity_archive[k]);
    });
}

// Example: "Roma,20,-1" gives locality "Roma", altitude 20 and temperature -1. Without any comma
// the locality stays empty and the whole line goes to the temperature.
climate_entry parse_climate_line(std::string_view line)
{
    climate_entry entry;
    const std::size_t p1 = line.find(',');
    std::string_view rest = line;
    if (p1 != std::string_view::npos) {
        entry.locality = cut_text(line.substr(0, p1), LOCALITY_SIZE);
        rest = line.substr(p1 + 1);
    }
    // Only the first 130 characters of the rest are searched for the second comma.
    const std::size_t p2 = rest.substr(0, 130).find(',');
    if (p2 == std::string_view::npos) {
        // Without a second comma the altitude field is empty (0) and the
        // temperature is everything after the first comma.
        entry.winter_temperature = read_number(rest);
    } else {
        entry.altitude = read_number(rest.substr(0, p2));
        entry.winter_temperature = read_number(rest.substr(p2 + 1));
    }
    return entry;
}

void load_climate_archive(archive_tables& archives, const std::filesystem::path& file)
{
    // Rows past the last are never used; a real row is far shorter than the allowance.
    constexpr std::size_t ROW_ALLOWANCE = 256;
    // The read asks for 200 × 256 = 51200 bytes.
    const std::string content = read_archive(file, CLIMATE_ARCHIVE_SIZE * ROW_ALLOWANCE);
    std::string_view text = content;
    int row = 0;
    // Lines end at LF, and a trailing CR is dropped so that CR LF files parse alike. A last line
    // without LF is still taken.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the first 200 lines are stored, in rows 1..200; later lines are read and dropped. A
        // blank line still takes a row, with an empty locality.
        if (row < CLIMATE_ARCHIVE_SIZE)
            archives.climate_archive[++row] = parse_climate_line(line);
    }
}

// Example: {"Roma", 20, -1} gives "Roma,20,-1\r\n", which parse_climate_line reads back to the
// same entry.
std::string climate_file_text(const climate_entry* rows, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += rows[i].locality + "," + number_text(rows[i].altitude) + "," +
                number_text(rows[i].winter_temperature) + "\r\n";
    return text;
}
