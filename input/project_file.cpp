/*
 * Loads one project's inputs from a project file. read_project_file reads the whole file, refuses
 * with an io_error naming the file a file shorter than PROJECT_RECORD_SIZE before touching the
 * project, and hands the first record to read_project_record. That function copies each field from
 * a fixed byte offset in increasing order, so a shape that fails validation leaves the earlier
 * fields already changed. Bytes after the first record are ignored.
 */
#include "input/project_file.h"

#include "platform/binary.h"
#include "platform/file_io.h"

#include <string>

namespace {

byte narrowed_shape(const char* at, const std::filesystem::path& file)
{
    // A shape is stored as a 16-bit word but kept in a byte in the project; any value from 256 up
    // stops the read with an io_error.
    const word shape = get_word(at);
    if (shape > 255)
        throw io_error("Il file \"" + display_name(file) + "\" non è un progetto valido: forma della sezione " +
                       std::to_string(shape) + " fuori dall'intervallo 0..255");
    return static_cast<byte>(shape);
}

void read_choices(word (&row)[DISCONTINUITY_SLOTS + 1], const char* at)
{
    // Slots 1 to DISCONTINUITY_SLOTS come from consecutive 2-byte words, and slot 0 of the row is
    // left untouched.
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot)
        row[slot] = get_word(at + 2 * (slot - 1));
}

} // namespace

void read_project_record(project_variables& p, std::string_view record, const std::filesystem::path& file)
{
    const char* r = record.data();
    p.pipe_shape = narrowed_shape(r + 0, file);
    p.chimney_shape = narrowed_shape(r + 2, file);
    p.co2 = get_double(r + 8);
    p.altitude = get_double(r + 16);
    p.heat_input = get_double(r + 24);
    p.assumed_gas_temperature = get_double(r + 32);
    p.excess_air = get_double(r + 40);
    p.mass_flow_kgh = get_double(r + 48);
    p.pipe_zeta_sum = get_double(r + 56);
    p.chimney_zeta_sum = get_double(r + 64);
    p.fuel = get_word(r + 72);
    p.chimney_code = get_word(r + 74);
    p.pipe_code = get_word(r + 76);
    p.cap_pressure_loss = get_double(r + 80);
    p.generator_pressure = get_double(r + 88);
    p.combustion_air_pressure = get_double(r + 96);
    p.pipe_length = get_double(r + 104);
    p.chimney_length = get_double(r + 112);
    p.chimney_effective_height = get_double(r + 120);
    p.pipe_effective_height = get_double(r + 128);
    p.outdoor_temperature = get_double(r + 136);
    p.pipe_surrounding_temperature = get_double(r + 144);
    p.chimney_surrounding_temperature = get_double(r + 152);
    p.safety_factor_sh = get_double(r + 160);
    p.safety_factor_se = get_double(r + 168);
    p.pipe_outdoor_share = get_double(r + 176);
    p.chimney_outdoor_share = get_double(r + 184);
    p.generator_outlet_area = get_double(r + 192);
    read_choices(p.discontinuity_choice[PIPE_ROW], r + 200);
    read_choices(p.discontinuity_choice[CHIMNEY_ROW], r + 220);
    set_project_locality(p, get_short_text(r + 240, PROJECT_LOCALITY_FIELD_SIZE));
    // The five flags are single bytes at offsets 371 to 375, each converted directly to flag.
    p.reduction_settlement_1c = static_cast<flag>(r[371]);
    p.reduction_isolated_2c = static_cast<flag>(r[372]);
    p.reduction_height_1c = static_cast<flag>(r[373]);
    p.reduction_height_2c = static_cast<flag>(r[374]);
    p.co2_given = static_cast<flag>(r[375]);
}

void read_project_file(project_variables& project, const std::filesystem::path& file)
{
    const std::string content = read_file(file);
    // The size is checked before any field is read, so a short file leaves the project unchanged.
    if (content.size() < PROJECT_RECORD_SIZE)
        throw io_error("Errore di lettura del file \"" + display_name(file) + "\": il file è più corto di un progetto (" +
                       std::to_string(content.size()) + " byte invece di " + std::to_string(PROJECT_RECORD_SIZE) + ")");
    // Only the first PROJECT_RECORD_SIZE bytes are passed on; anything after them is ignored.
    read_project_record(project, std::string_view(content).substr(0, PROJECT_RECORD_SIZE), file);
}
