/*
 * Holds the single table of the twelve verifications: each row gives a check kind, the pressure
 * modes it applies in, its group, JSON key, Italian name, the symbols of its two sides with
 * whether the left must be at least the right, and its unit. Only the pressure kind has two rows,
 * one per mode, with different symbols. description_of picks the row that applies in a mode, while
 * name, key, unit and group are read from a kind's first row. A kind with no such row throws
 * logic_error.
 */
#include "en13384/check_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace en13384 {

namespace {

// Row order matters: both lookups return the first match, so the pressure kind's negative row
// supplies its name, key and unit; excess_pressure, max_draught and min_pressure have a row in one
// mode only.
constexpr std::array<check_description, 12> CHECKS = {{
    {.kind = check_kind::pressure, .modes = check_modes::negative, .group = check_group::pressure, .key = "pressure",
     .name = "pressione", .left_symbol = "P_Z", .at_least = true, .right_symbol = "P_Ze", .unit = "Pa"},
    {.kind = check_kind::pressure, .modes = check_modes::positive, .group = check_group::pressure, .key = "pressure",
     .name = "pressione", .left_symbol = "P_ZO", .at_least = false, .right_symbol = "P_ZOe", .unit = "Pa"},
    {.kind = check_kind::excess_pressure, .modes = check_modes::positive, .group = check_group::pressure, .key = "excess_pressure",
     .name = "classe di pressione del camino", .left_symbol = "P_ZO", .at_least = false, .right_symbol = "P_Zexcess",
     .unit = "Pa"},
    {.kind = check_kind::max_draught, .modes = check_modes::negative, .group = check_group::max_pressure, .key = "max_draught",
     .name = "tiraggio massimo", .left_symbol = "P_Zmax", .at_least = false, .right_symbol = "P_Zemax", .unit = "Pa"},
    {.kind = check_kind::min_pressure, .modes = check_modes::positive, .group = check_group::max_pressure, .key = "min_pressure",
     .name = "pressione minima", .left_symbol = "P_ZOmin", .at_least = true, .right_symbol = "P_ZOemin", .unit = "Pa"},
    {.kind = check_kind::temperature, .modes = check_modes::both, .group = check_group::temperature, .key = "temperature",
     .name = "temperatura", .left_symbol = "T_iob", .at_least = true, .right_symbol = "T_ig", .unit = "°C"},
    {.kind = check_kind::designation_reading, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_reading", .name = "lettura della designazione"},
    {.kind = check_kind::designation_temperature, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_temperature", .name = "classe di temperatura", .unit = "°C"},
    {.kind = check_kind::designation_pressure, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_pressure", .name = "classe di pressione", .unit = "Pa"},
    {.kind = check_kind::designation_condensate, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_condensate", .name = "resistenza alla condensa"},
    {.kind = check_kind::designation_corrosion, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_corrosion", .name = "resistenza alla corrosione"},
    {.kind = check_kind::designation_soot_fire, .modes = check_modes::both, .group = check_group::product,
     .key = "designation_soot_fire", .name = "resistenza al fuoco di fuliggine"},
}};

// A both row matches either mode; a negative row matches only the negative mode, a positive row
// any other mode.
bool applies(check_modes modes, pressure_mode mode)
{
    return modes == check_modes::both || (modes == check_modes::negative) == (mode == pressure_mode::negative);
}

// A kind's first row: its name, key and group are the same in either mode.
const check_description& first_of(check_kind kind)
{
    for (const check_description& d : CHECKS)
        if (d.kind == kind)
            return d;
    throw std::logic_error("verifiche: manca la descrizione di una verifica");
}

} // namespace

std::span<const check_description> check_table()
{
    return CHECKS;
}

// Asking for a kind in a mode it has no row for, for example excess_pressure under negative
// pressure, throws.
const check_description& description_of(check_kind kind, pressure_mode mode)
{
    const auto found = std::find_if(CHECKS.begin(), CHECKS.end(), [&](const check_description& d) {
        return d.kind == kind && applies(d.modes, mode);
    });
    // Each kind has a row in each mode it is checked in: a missing one is a fault of the program.
    if (found == CHECKS.end())
        throw std::logic_error("verifiche: manca la descrizione di una verifica");
    return *found;
}

const char* check_name(check_kind kind)
{
    return first_of(kind).name;
}

const char* check_key(check_kind kind)
{
    return first_of(kind).key;
}

const char* check_unit(check_kind kind)
{
    return first_of(kind).unit;
}

check_group group_of(check_kind kind)
{
    return first_of(kind).group;
}

// Only an ASCII lower-case first letter is raised, so "pressione minima" becomes "Pressione
// minima"; an empty name, or one starting with a multibyte UTF-8 letter, comes back unchanged.
std::string sentence_case(std::string_view name)
{
    std::string out(name);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

} // namespace en13384
