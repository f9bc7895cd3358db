// The 384-byte project record of a project, written field by field at the
// offsets of the file layout; unused bytes hold remnants (0x55) that a reader
// must ignore. For tests that need a project file on disk.
#pragma once

#include "calc/project.h"
#include "platform/binary.h"

#include <string>

// Fields go into a 384-byte string at fixed offsets, so a test can write this string to disk as a
// project file.
inline std::string project_record(const project_variables& p)
{
    // Every byte starts as 0x55, so any byte no field writes stays a remnant that a reader must
    // skip.
    std::string r(384, '\x55');
    char* b = r.data();
    put_word(b + 0, p.pipe.shape);
    put_word(b + 2, p.chimney.shape);
    // Doubles take eight bytes each from offset 8 to 192. The gap at 72 to 79 holds the three
    // words written below.
    const std::pair<int, double> doubles[] = {
        {8, p.co2}, {16, p.altitude}, {24, p.heat_input}, {32, p.assumed_gas_temperature},
        {40, p.excess_air}, {48, p.mass_flow_kgh}, {56, p.pipe.zeta_sum}, {64, p.chimney.zeta_sum},
        {80, p.cap_pressure_loss}, {88, p.generator_pressure}, {96, p.combustion_air_pressure},
        {104, p.pipe.length}, {112, p.chimney.length}, {120, p.chimney.effective_height},
        {128, p.pipe.effective_height}, {136, p.outdoor_temperature}, {144, p.pipe.surrounding_temperature},
        {152, p.chimney.surrounding_temperature}, {160, p.safety_factor_sh}, {168, p.safety_factor_se},
        {176, p.pipe.outdoor_share}, {184, p.chimney.outdoor_share}, {192, p.generator_outlet_area}};
    for (const auto& [offset, value] : doubles)
        put_double(b + offset, value);
    put_word(b + 72, p.fuel);
    put_word(b + 74, p.chimney.code);
    put_word(b + 76, p.pipe.code);
    // Slots count from 1, so slot 1 lands at 200 and 220 and slot 3 at 204 and 224.
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        put_word(b + 200 + 2 * (slot - 1), p.discontinuity_choice[PIPE_ROW][slot]);
        put_word(b + 220 + 2 * (slot - 1), p.discontinuity_choice[CHIMNEY_ROW][slot]);
    }
    put_short_text(b + 240, 130, p.project_locality);
    for (int slot = 1; slot <= DISCONTINUITY_SLOTS; ++slot) {
        // The counts repeat the choices' layout 80 bytes further on.
        put_word(b + 280 + 2 * (slot - 1), p.discontinuity_count[PIPE_ROW][slot]);
        put_word(b + 300 + 2 * (slot - 1), p.discontinuity_count[CHIMNEY_ROW][slot]);
    }
    // Each flag takes one byte at 371 to 375, and the cast keeps only its low eight bits.
    b[371] = static_cast<char>(p.reduction_settlement_1c);
    b[372] = static_cast<char>(p.reduction_isolated_2c);
    b[373] = static_cast<char>(p.reduction_height_1c);
    b[374] = static_cast<char>(p.reduction_height_2c);
    b[375] = static_cast<char>(p.co2_given);
    return r;
}
