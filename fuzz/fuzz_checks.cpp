// The checks write the bytes to real files in a scratch folder and go through
// the program's own readers, so the file layer is part of what is checked.
#include "fuzz/fuzz_checks.h"

#include "archives/archive_files.h"
#include "calc/project.h"
#include "calc/project_file.h"
#include "calc/report.h"
#include "method_base/calculation_error.h"
#include "platform/binary.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/titled_error.h"

#include "project_record.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One folder per process, in memory where the system offers it, removed at exit.
class scratch_folder {
public:
    // Each process gets its own folder, so parallel fuzzing jobs never write over each other's
    // files.
    scratch_folder()
    {
        // Uses /dev/shm when it exists as a directory, so the many small writes per input stay in
        // memory; otherwise it falls back to the system temporary directory.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("sovelo-fuzz-" + std::to_string(::getpid()));
        // create_directories does not fail when the folder is already there, for instance one left
        // by an earlier process with the same pid.
        fs::create_directories(path_);
    }
    ~scratch_folder()
    {
        // The error_code overload keeps the destructor from throwing during static destruction at
        // exit.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Writing a name that was used before truncates it, so each input replaces the previous
    // input's file of the same name.
    fs::path file(std::string_view name, std::string_view bytes) const
    {
        const fs::path f = path_ / name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // flushed before any reader opens the path.
        std::ofstream(f, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return f;
    }

private:
    fs::path path_;
};

const scratch_folder& scratch()
{
    // Built on first use and destroyed at exit, which removes the folder and everything in it.
    static const scratch_folder folder;
    return folder;
}

std::string whole_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default archives the build makes, as bytes and as tables.
const std::string& default_flue_bytes()
{
    // Read once per process; every check copies or overlays these bytes instead of reading the
    // file again.
    static const std::string bytes = whole_file(fs::path(SOVELO_ARCHIVE_DIR) / FLUE_ARCHIVE_FILE);
    return bytes;
}

const std::string& default_discontinuity_bytes()
{
    static const std::string bytes = whole_file(fs::path(SOVELO_ARCHIVE_DIR) / DISCONTINUITY_ARCHIVE_FILE);
    return bytes;
}

bool same_bits(double a, double b)
{
    // Bit equality: a NaN matches an identical NaN, and 0.0 differs from -0.0, so a save and load
    // must keep a double's exact pattern.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A refusal must be an io_error that names the file.
std::string refusal_failure(const io_error& e, const fs::path& file, bool expected)
{
    // When the file should have been accepted, any refusal is a failure, whatever its message
    // says.
    if (!expected)
        return std::string("refused a file it should accept: ") + e.what();
    // The message must contain the file's display name, so the user learns which file was refused.
    if (std::string_view(e.what()).find(display_name(file)) == std::string_view::npos)
        return std::string("refusal does not name the file: ") + e.what();
    return {};
}

// Report lines show names with control characters as blanks.
ansi_string as_shown(std::string_view name)
{
    // Leaves the name's length unchanged, so it still matches the report text character for
    // character.
    ansi_string shown(name);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
            c = ' ';
    return shown;
}

// The calculation and its report: either a stop with a message or sound lines.
std::string report_failure(project_variables& project, const archive_tables& archives)
{
    report_document report;
    try {
        // Only the calculation's own exception types count as proper stops; anything else that
        // escapes is reported as a failure.
        calculate_report(report, project, archives);
    } catch (const calculation_error& e) {
        // Only a step that names its cause stops the calculation: the type says so, a text must come with it.
        return std::string_view(e.what()).empty() ? "calculation error without a text" : "";
    } catch (const titled_error& e) {
        // A titled error needs both a title and a text; an empty one would leave the user with an
        // empty box.
        return e.title().empty() || std::string_view(e.what()).empty() ? "titled error without a text" : "";
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    // Names come from the files and may spell anything; the rest of a line is ours.
    std::vector<ansi_string> free_texts;
    // The pipe's and chimney's archive names are collected only for codes the flue archive holds.
    for (const int code : {int{project.pipe.code}, int{project.chimney.code}})
        if (archives.flue_archive.contains(code))
            free_texts.push_back(as_shown(archives.flue_archive[code].name));
    for (const auto& row : project.discontinuity_choice)
        for (const word entry : row)
            if (archives.discontinuity_archive.contains(entry))
                free_texts.push_back(as_shown(archives.discontinuity_archive[entry].name));
    // Empty names are dropped because find would match an empty string at every position, and the
    // replacing loop below would never end.
    std::erase_if(free_texts, [](const ansi_string& t) { return t.empty(); });
    // Longest names first, so a name that contains a shorter one is replaced whole before the
    // shorter one can split it.
    std::ranges::sort(free_texts, [](const ansi_string& a, const ansi_string& b) { return a.size() > b.size(); });
    for (const report_line& line : report.lines) {
        // Every report line is checked for control characters, names included, since as_shown
        // already blanked them.
        if (std::ranges::any_of(line.text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }))
            return "control character in report line: " + line.text;
        // Lines that start with "---DISC=" are exempt from the width limit.
        if (!line.text.starts_with("---DISC=") && line.text.size() > REPORT_LINE_SIZE)
            return "report line longer than 130 characters: " + line.text;
        // Each user name becomes "|", so a "*" inside a name is not taken for a figure the
        // formatting could not write.
        ansi_string ours = line.text;
        for (const ansi_string& name : free_texts)
            for (std::size_t at; (at = ours.find(name)) != ansi_string::npos;)
                ours.replace(at, name.size(), "|");
        if (shows_unwritable_figure(ours))
            return "report line holds a value that is no number: " + line.text;
    }
    return {};
}

} // namespace

bool shows_unwritable_figure(std::string_view line)
{
    // Checks every '*' in turn. For example "T  *" is a hit, while "(*)" and "A*B" are not,
    // because the mark must be at the start or follow a blank.
    for (std::size_t at = line.find('*'); at != std::string_view::npos; at = line.find('*', at + 1))
        if (at == 0 || line[at - 1] == ' ')
            return true;
    return false;
}

namespace {

std::unique_ptr<archive_tables> default_tables()
{
    // The default archives are written to scratch files and loaded through the program's readers,
    // the same path the checks use.
    auto tables = std::make_unique<archive_tables>();
    load_flue_archive(*tables, scratch().file("default_flue", default_flue_bytes()));
    load_discontinuity_archive(*tables, scratch().file("default_disc", default_discontinuity_bytes()));
    return tables;
}

const archive_tables& default_archives()
{
    // Loaded once per process; each archive check copies it into its reused table.
    static const std::unique_ptr<archive_tables> tables = default_tables();
    return *tables;
}

// Tables reused from run to run: an assignment keeps the names' storage, which
// spares most of a run's allocations (the bulk of its time under the sanitizers).
archive_tables& reused_tables(int which)
{
    // Table 0 holds the archive under check and table 1 holds its reload, so a comparison always
    // sees two separate tables.
    static const std::unique_ptr<archive_tables> tables[2] = {std::make_unique<archive_tables>(),
                                                              std::make_unique<archive_tables>()};
    return *tables[which];
}

project_variables example_project()
{
    project_variables p;
    set_default_project(p);
    return p;
}

// Loads an archive file; on acceptance saves it, loads the copy and compares.
template <class Load, class Save, class Same>
std::string archive_failure(std::string_view bytes, std::size_t whole_size, archive_tables& tables, Load load,
                            Save save, Same same)
{
    const fs::path file = scratch().file("archive", bytes);
    // Only a file holding at least every record may be accepted; any shorter file must be refused.
    const bool whole = bytes.size() >= whole_size;
    try {
        load(tables, file);
    } catch (const io_error& e) {
        // When the file is whole, a refusal is itself the failure; when it is short, the refusal
        // must name the file.
        return refusal_failure(e, file, !whole);
    }
    if (!whole)
        return "accepted a file shorter than the archive";
    // The copy is made empty first, so save writes to a fresh file rather than one left by an
    // earlier input.
    const fs::path copy = scratch().file("copy", "");
    save(tables, copy);
    archive_tables& reloaded = reused_tables(1);
    load(reloaded, copy);
    return same(tables, reloaded) ? std::string() : "archive changed through a save and a load";
}

} // namespace

std::string check_project_record(std::string_view file_bytes)
{
    const fs::path file = scratch().file("project.svl", file_bytes);
    // A valid record is at least a whole record long, and its first two words, the section shapes,
    // are at most 255.
    const bool valid = file_bytes.size() >= PROJECT_RECORD_SIZE && get_word(file_bytes.data()) <= 255 &&
                       get_word(file_bytes.data() + 2) <= 255;
    // Starts from the built-in example, so fields the reader does not set still hold sensible
    // values.
    project_variables p = example_project();
    try {
        read_project_file(p, file);
    } catch (const io_error& e) {
        return refusal_failure(e, file, !valid);
    }
    if (!valid)
        return "accepted a short project or a shape above 255";
    if (p.project_locality.size() > PROJECT_LOCALITY_FIELD_SIZE)
        return "locality longer than its field";
    // The round trip compares the written records byte for byte, not the variables.
    const std::string record = project_record(p);
    project_variables again;
    read_project_file(again, scratch().file("again.svl", record));
    if (project_record(again) != record)
        return "project changed through a write and a read";
    return report_failure(p, default_archives());
}

std::string check_flue_archive(std::string_view file_bytes)
{
    archive_tables* const tables = &reused_tables(0);
    *tables = default_archives();
    // Rows must match in name and in the exact bits of every number.
    const auto same = [](const archive_tables& a, const archive_tables& b) {
        return std::ranges::equal(a.flue_archive, b.flue_archive, [](const auto& x, const auto& y) {
            return x.name == y.name && same_bits(x.size_a, y.size_a) && same_bits(x.size_b, y.size_b) &&
                   same_bits(x.wall_thickness, y.wall_thickness) &&
                   same_bits(x.thermal_resistance, y.thermal_resistance) && same_bits(x.roughness, y.roughness);
        });
    };
    const std::string failure = archive_failure(
        file_bytes, FLUE_ARCHIVE_SIZE * FLUE_RECORD_SIZE, *tables,
        [](archive_tables& t, const fs::path& f) { load_flue_archive(t, f); },
        [](const archive_tables& t, const fs::path& f) { save_flue_archive(t, f); }, same);
    // A correct refusal of a short file ends here with an empty failure, since there are no rows
    // to report.
    if (!failure.empty() || file_bytes.size() < FLUE_ARCHIVE_SIZE * FLUE_RECORD_SIZE)
        return failure;
    for (const flue_section_record& row : tables->flue_archive)
        if (row.name.size() > FLUE_NAME_SIZE)
            return "flue name longer than its field";
    project_variables p = example_project();
    return report_failure(p, *tables);
}

std::string check_discontinuity_archive(std::string_view file_bytes)
{
    archive_tables* const tables = &reused_tables(0);
    *tables = default_archives();
    const auto same = [](const archive_tables& a, const archive_tables& b) {
        return std::ranges::equal(a.discontinuity_archive, b.discontinuity_archive, [](const auto& x, const auto& y) {
            return x.name == y.name && same_bits(x.coefficient, y.coefficient);
        });
    };
    // The file is whole only when it holds every discontinuity record.
    const std::size_t whole_size = DISCONTINUITY_ARCHIVE_SIZE * DISCONTINUITY_RECORD_SIZE;
    const std::string failure = archive_failure(
        file_bytes, whole_size, *tables,
        [](archive_tables& t, const fs::path& f) { load_discontinuity_archive(t, f); },
        [](const archive_tables& t, const fs::path& f) { save_discontinuity_archive(t, f); }, same);
    if (!failure.empty() || file_bytes.size() < whole_size)
        return failure;
    for (const discontinuity_record& row : tables->discontinuity_archive)
        if (row.name.size() > DISCONTINUITY_NAME_SIZE)
            return "discontinuity name longer than its field";
    // Twenty rows of the archive in the report, with counts 0 to 9.
    project_variables p = example_project();
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot)
        for (const int row : {PIPE_ROW, CHIMNEY_ROW}) {
            // Within a row the entry number runs slot by slot, and each row starts a new block at
            // (row-1) times the slot count, so different (row, slot) pairs pick different entries.
            p.discontinuity_choice[row][slot] = static_cast<word>((row - 1) * DISCONTINUITY_SLOTS + slot);
            p.discontinuity_count[row][slot] = static_cast<word>(slot - 1);
        }
    return report_failure(p, *tables);
}

std::string check_climate_text(std::string_view file_bytes)
{
    const fs::path file = scratch().file("climate.txt", file_bytes);
    const auto tables = std::make_unique<archive_tables>();
    try {
        load_climate_archive(*tables, file);
    } catch (const io_error& e) {
        // Any bytes are a valid climate text, so every refusal is a failure.
        return std::string("refused a regular file: ") + e.what();
    }
    // Newlines, plus one for a last line without a trailing newline: "a\nb" gives 2, "a\n" gives
    // 1, "" gives 0.
    const auto lines = static_cast<int>(std::ranges::count(file_bytes, '\n')) +
                       (file_bytes.empty() || file_bytes.back() == '\n' ? 0 : 1);
    for (int k = 1; k <= CLIMATE_ARCHIVE_SIZE; ++k) {
        const climate_entry& row = tables->climate_archive[k];
        if (row.locality.size() > LOCALITY_SIZE)
            return "locality longer than its field";
        // Rows past the file's line count must stay empty and zero.
        if (k > lines && (!row.locality.empty() || row.altitude != 0 || row.winter_temperature != 0))
            return "row " + std::to_string(k) + " filled beyond the file's lines";
        for (const double value : {row.altitude, row.winter_temperature})
            if (std::isnan(value)) // an overflowing figure reads as infinite and shows as "*"
                return "climate value shows as no number";
    }
    return {};
}

namespace {

// The text of value: width, decimals, sign and how close it reads back.
std::string fixed_text_failure(double value, int width, int decimals)
{
    const std::string text = fixed_text(value, width, decimals);
    // The text may be wider than the field but never narrower.
    if (text.size() < static_cast<std::size_t>(width))
        return "fixed text narrower than its field: " + text;
    const std::string_view shown = std::string_view(text).substr(text.find_first_not_of(' '));
    if (!std::isfinite(value))
        return shown == "*" ? "" : "a non-finite value is not shown as *: " + text;
    if (shown == "*")
        return {}; // too long for any line
    const std::size_t point = shown.find('.');
    // The decimals are counted after the point: 3.14159 with 2 decimals shows "3.14", which is 4
    // characters with the point at index 1, so 4-1-1 = 2 decimals.
    const std::size_t shown_decimals = point == std::string_view::npos ? 0 : shown.size() - point - 1;
    if (shown_decimals != static_cast<std::size_t>(decimals) || (decimals == 0) != (point == std::string_view::npos))
        return "fixed text with the wrong decimals: " + text;
    // A small negative value such as -0.001 with 2 decimals must show "0.00", not "-0.00".
    if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string_view::npos)
        return "a zero with a sign: " + text;
    const double back = read_number(text);
    const double ulp = std::abs(std::nextafter(value, HUGE_VAL) - value);
    // The tolerance is half the last shown digit, widened by a small relative margin and two ulps
    // for the reading's own rounding. With 2 decimals that is about 0.005.
    if (std::abs(back - value) > 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + 2 * ulp)
        return "fixed text does not round to the nearest: " + text;
    return {};
}

} // namespace

std::string check_number_text(std::string_view bytes)
{
    if (bytes.size() < 2)
        return {};
    // The first byte gives a width from 0 to 31 and the second gives decimals from 0 to 20; the
    // remaining bytes are the text to read.
    const int width = static_cast<unsigned char>(bytes[0]) % 32;
    const int decimals = static_cast<unsigned char>(bytes[1]) % 21;
    const std::string_view text = bytes.substr(2);
    const double read = read_number(text);
    if (std::isnan(read))
        return "read_number gave NaN for: " + std::string(text);
    if (std::string failure = fixed_text_failure(read, width, decimals); !failure.empty())
        return failure;
    // With fewer bytes than a double holds, no stored number can be formed, so the check ends
    // here.
    if (text.size() < sizeof(double))
        return {};
    // The same bytes as a stored number, as the binary files hold them.
    const double stored = get_double(text.data());
    if (std::string failure = fixed_text_failure(stored, width, decimals); !failure.empty())
        return failure;
    if (std::isfinite(stored)) {
        // 64 characters hold any shortest round-trip form of a double.
        char shortest[64];
        const auto result = std::to_chars(shortest, shortest + sizeof shortest, stored);
        const double back = read_number(std::string_view(shortest, static_cast<std::size_t>(result.ptr - shortest)));
        // Zeros of either sign count as the same value here.
        if (!same_bits(back, stored) && !(back == 0 && stored == 0))
            return "shortest text does not read back exactly: " + std::string(shortest, result.ptr);
    }
    return {};
}

namespace {

// Layout of the whole-path input, each part optional (missing bytes keep the
// built-in example and the default archives).
constexpr std::size_t PIPE_ROW_AT = PROJECT_RECORD_SIZE;
// The parts follow each other: the project record, the pipe's flue row, the chimney's flue row,
// one flag byte, the counts, then one discontinuity row per chosen entry.
constexpr std::size_t CHIMNEY_ROW_AT = PIPE_ROW_AT + FLUE_RECORD_SIZE;
constexpr std::size_t FLAGS_AT = CHIMNEY_ROW_AT + FLUE_RECORD_SIZE; // bit 0: mass flow given
constexpr std::size_t COUNTS_AT = FLAGS_AT + 1;                    // one byte per slot, pipe then chimney
constexpr std::size_t DISCONTINUITY_ROWS_AT = COUNTS_AT + 2 * DISCONTINUITY_SLOTS;

// Overwrites the start of target at offset with what bytes hold from `from` on.
void overlay(std::string& target, std::size_t offset, std::string_view bytes, std::size_t from, std::size_t size)
{
    // An input that ends before this part leaves the target as it was.
    if (from >= bytes.size())
        return;
    // substr clamps the size to the bytes left. With 10 bytes, from 6 and size 8, the part is 4
    // bytes and overwrites only the first 4 of the target's place.
    const std::string_view part = bytes.substr(from, size);
    target.replace(offset, part.size(), part);
}

} // namespace

std::string check_report_path(std::string_view bytes)
{
    std::string project_bytes = project_record(example_project());
    overlay(project_bytes, 0, bytes, 0, PROJECT_RECORD_SIZE);
    const fs::path project_file = scratch().file("path.svl", project_bytes);
    project_variables p = example_project();
    try {
        read_project_file(p, project_file);
    } catch (const io_error&) {
        // Since the project bytes are the example's own record with a prefix overwritten, a
        // refusal here comes from the shape words; check_project_record covers that case.
        return {}; // a shape above 255: the reader's own check covers the refusal
    }

    std::string flue = default_flue_bytes();
    // Codes are 1-based, so code k's row starts at (k-1) record sizes. When the pipe and chimney
    // share a code, the chimney's overlay wins because it is applied second.
    if (p.pipe.code >= 1 && p.pipe.code <= FLUE_ARCHIVE_SIZE)
        overlay(flue, static_cast<std::size_t>(p.pipe.code - 1) * FLUE_RECORD_SIZE, bytes, PIPE_ROW_AT, FLUE_RECORD_SIZE);
    if (p.chimney.code >= 1 && p.chimney.code <= FLUE_ARCHIVE_SIZE)
        overlay(flue, static_cast<std::size_t>(p.chimney.code - 1) * FLUE_RECORD_SIZE, bytes, CHIMNEY_ROW_AT, FLUE_RECORD_SIZE);

    std::string discontinuities = default_discontinuity_bytes();
    // The input's discontinuity rows are taken in order, one for each choice that names an
    // existing entry. An entry chosen twice is overlaid twice, and the later row wins.
    std::size_t next_row = DISCONTINUITY_ROWS_AT;
    for (const int row : {PIPE_ROW, CHIMNEY_ROW})
        for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
            // One count byte per slot, pipe row first: slot s of row r is at (r-1) times the slot
            // count plus s-1 past COUNTS_AT.
            const std::size_t count_at = COUNTS_AT + static_cast<std::size_t>((row - 1) * DISCONTINUITY_SLOTS + slot - 1);
            if (count_at < bytes.size())
                p.discontinuity_count[row][slot] = static_cast<unsigned char>(bytes[count_at]);
            const word entry = p.discontinuity_choice[row][slot];
            if (entry >= 1 && entry <= DISCONTINUITY_ARCHIVE_SIZE) {
                overlay(discontinuities, static_cast<std::size_t>(entry - 1) * DISCONTINUITY_RECORD_SIZE, bytes, next_row,
                        DISCONTINUITY_RECORD_SIZE);
                next_row += DISCONTINUITY_RECORD_SIZE;
            }
        }
    // Without a flag byte, the mass flow counts as not given.
    p.mass_flow_given = FLAGS_AT < bytes.size() && (bytes[FLAGS_AT] & 1) ? 1 : 0;

    // Fresh tables on each run, so no row from an earlier input leaks in.
    const auto tables = std::make_unique<archive_tables>();
    try {
        load_flue_archive(*tables, scratch().file(FLUE_ARCHIVE_FILE, flue));
        load_discontinuity_archive(*tables, scratch().file(DISCONTINUITY_ARCHIVE_FILE, discontinuities));
    } catch (const io_error& e) {
        // Both archives here are whole default files with rows overlaid in place, so a refusal is
        // a failure.
        return std::string("refused a whole archive: ") + e.what();
    }
    return report_failure(p, *tables);
}
