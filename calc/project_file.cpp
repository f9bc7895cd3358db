/*
 * Converts the project to and from a fixed-size binary record. PROJECT_LAYOUT pairs a byte offset
 * with each member, and read_record and write_record use that one table in both directions.
 * Loading refuses files shorter than a record and any refused field value, and fills a copy that
 * replaces the project only on success. Saving asks for a name, refuses names under 3 characters,
 * upper-cases the name, adds ".SVL", asks before replacing an existing file, then writes the whole
 * record. Physical values are not checked here.
 */
#include "calc/project_file.h"

#include "platform/file_io.h"

#include <string>
#include <utility>

namespace {

using project_field = record_field<project_variables>;
// Names for the table below, unique among the sources a unity build puts together.
using record_project = project_variables;
using record_section = section_state;

// The discontinuity choices of one section: slots 1..10 of its row.
template <int Row>
constexpr word_run_field<project_variables> choices()
{
    // Starts at slot 1 because slot 0 is unused. Ten words take 20 bytes, which is why the pipe
    // run at 200 is followed by the chimney run at 220.
    return {[](auto& project) { return &project.discontinuity_choice[Row][1]; }, DISCONTINUITY_SLOTS};
}

// How many of each chosen discontinuity: slots 1..10 of the section's row.
template <int Row>
constexpr word_run_field<project_variables> counts()
{
    return {[](auto& project) { return &project.discontinuity_count[Row][1]; }, DISCONTINUITY_SLOTS};
}

// Offsets are in bytes: doubles lie 8 apart and words 2 apart (72, 74, 76). The shapes at 0 and 2
// are stored as words but held in bytes. read_project_record reports any refusal from read_record
// as a section shape outside 0..255. No field is mapped between 320 and 370.
constexpr project_field PROJECT_LAYOUT[] = {
    {0, narrowed_word_field<record_project>{member_at<&record_project::pipe, &record_section::shape>}},
    {2, narrowed_word_field<record_project>{member_at<&record_project::chimney, &record_section::shape>}},
    {8, &record_project::co2},
    {16, &record_project::altitude},
    {24, &record_project::heat_input},
    {32, &record_project::assumed_gas_temperature},
    {40, &record_project::excess_air},
    {48, &record_project::mass_flow_kgh},
    {56, member_at<&record_project::pipe, &record_section::zeta_sum>},
    {64, member_at<&record_project::chimney, &record_section::zeta_sum>},
    {72, &record_project::fuel},
    {74, member_at<&record_project::chimney, &record_section::code>},
    {76, member_at<&record_project::pipe, &record_section::code>},
    {80, &record_project::cap_pressure_loss},
    {88, &record_project::generator_pressure},
    {96, &record_project::combustion_air_pressure},
    {104, member_at<&record_project::pipe, &record_section::length>},
    {112, member_at<&record_project::chimney, &record_section::length>},
    {120, member_at<&record_project::chimney, &record_section::effective_height>},
    {128, member_at<&record_project::pipe, &record_section::effective_height>},
    {136, &record_project::outdoor_temperature},
    {144, member_at<&record_project::pipe, &record_section::surrounding_temperature>},
    {152, member_at<&record_project::chimney, &record_section::surrounding_temperature>},
    {160, &record_project::safety_factor_sh},
    {168, &record_project::safety_factor_se},
    {176, member_at<&record_project::pipe, &record_section::outdoor_share>},
    {184, member_at<&record_project::chimney, &record_section::outdoor_share>},
    {192, &record_project::generator_outlet_area},
    {200, choices<PIPE_ROW>()},
    {220, choices<CHIMNEY_ROW>()},
    {240, short_text_field<record_project>{&record_project::project_locality, PROJECT_LOCALITY_FIELD_SIZE, PROJECT_LOCALITY_SIZE}},
    // The counts live in bytes after the locality's 30 characters that older
    // files leave zero, so such a file reads as having no count.
    {280, counts<PIPE_ROW>()},
    {300, counts<CHIMNEY_ROW>()},
    {371, &record_project::reduction_settlement_1c},
    {372, &record_project::reduction_isolated_2c},
    {373, &record_project::reduction_height_1c},
    {374, &record_project::reduction_height_2c},
    {375, &record_project::co2_given},
};
static_assert(fits_record<project_variables>(PROJECT_LAYOUT, PROJECT_RECORD_SIZE));

} // namespace

record_layout<project_variables> project_record_layout()
{
    return PROJECT_LAYOUT;
}

void read_project_record(project_variables& project, std::string_view record, const std::filesystem::path& file)
{
    // read_record may have filled part of the project before the refusal, which is why
    // load_project reads into a copy.
    if (const auto refused = read_record(project, PROJECT_LAYOUT, record.data()))
        throw io_error("Il file \"" + display_name(file) + "\" non è un progetto valido: forma della sezione " +
                       std::to_string(refused->value) + " fuori dall'intervallo 0..255");
}

void read_project_file(project_variables& project, const std::filesystem::path& file)
{
    const std::string content = read_file(file, PROJECT_RECORD_SIZE);
    // A longer file is accepted and only its first PROJECT_RECORD_SIZE bytes are read. A shorter
    // one throws with both byte counts.
    if (content.size() < PROJECT_RECORD_SIZE)
        throw io_error("Errore di lettura del file \"" + display_name(file) + "\": il file è più corto di un progetto (" +
                       std::to_string(content.size()) + " byte invece di " + std::to_string(PROJECT_RECORD_SIZE) + ")");
    read_project_record(project, std::string_view(content).substr(0, PROJECT_RECORD_SIZE), file);
}

std::string upcase_short(std::string_view text)
{
    std::string result;
    std::size_t characters = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the top bits 10, so only the first byte of each character
        // is counted. The loop stops when character PROJECT_NAME_LIMIT + 1 begins, which keeps
        // multibyte characters whole. Only ASCII a-z are upper-cased.
        const bool starts_character = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts_character && ++characters > PROJECT_NAME_LIMIT)
            break;
        result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return result;
}

std::optional<std::filesystem::path> project_file_path(const std::filesystem::path& chosen)
{
    const std::string name = chosen.filename().string();
    std::size_t characters = 0;
    for (const char c : name)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The count includes any extension: "ab" is refused, while "a.b" becomes "A.B.SVL".
    if (characters < 3)
        return std::nullopt;
    std::string upper = upcase_short(name);
    // The test comes after upper-casing, so ".svl" is also recognised. If the cut to
    // PROJECT_NAME_LIMIT removes the extension, ".SVL" is appended.
    if (!upper.ends_with(".SVL"))
        upper += ".SVL";
    return chosen.parent_path() / upper;
}

std::string project_record_bytes(const project_variables& project)
{
    // Zero-filled, so bytes that no field maps stay zero in the file.
    std::string record(PROJECT_RECORD_SIZE, '\0');
    write_record(record.data(), PROJECT_LAYOUT, project);
    return record;
}

void write_project_file(const project_variables& project, const std::filesystem::path& file)
{
    write_file_atomic(file, project_record_bytes(project));
}

bool save_project(const project_variables& project, const project_save_dialog& dialog)
{
    // Asks again after a refused name or a declined replacement. Returns false only when the
    // dialog gives back an empty name.
    for (;;) {
        const std::string chosen = dialog.ask({.title = SAVE_PROJECT_TITLE, .filter = PROJECT_FILE_FILTER});
        if (chosen.empty())
            return false;
        const std::optional<std::filesystem::path> file = project_file_path(chosen);
        if (!file) {
            dialog.tell("Il nome del file deve avere almeno 3 caratteri: il progetto non è stato salvato. "
                        "Scegliere un nome più lungo.");
            continue;
        }
        // The question names the file actually written, upper-cased and with ".SVL".
        if (std::filesystem::exists(*file) &&
            !dialog.confirm("Il file " + file->filename().string() + " esiste già. Sostituirlo?"))
            continue;
        write_project_file(project, *file);
        return true;
    }
}

bool load_project(project_variables& project, const ask_project_file& ask)
{
    const std::string chosen = ask({.title = OPEN_PROJECT_TITLE, .filter = PROJECT_FILE_FILTER});
    // An empty name leaves the project unchanged.
    if (chosen.empty())
        return false;
    // Loaded into a copy first: a file that fails half way changes nothing.
    project_variables loaded = project;
    read_project_file(loaded, chosen);
    project = std::move(loaded);
    return true;
}
