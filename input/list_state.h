// The chooser protocol shared by the selection list and its callers: the
// caller sets list_mode, shows the list and reads list_result afterwards.
#pragma once

#include <array>
#include <cstdint>

// What the selection list offers; the numbers are those the chooser has always used.
enum class chooser_mode : int {
    none = 0,
    pipe_discontinuities = 1,
    fuels = 2,
    chimney_discontinuities = 3,
    round_pipe_sections = 4,
    round_chimney_sections = 5,
    caps = 6,
    rectangular_pipe_sections = 7,
    rectangular_chimney_sections = 8,
};

inline constexpr chooser_mode EVERY_CHOOSER_MODE[] = {
    chooser_mode::pipe_discontinuities,      chooser_mode::fuels,
    chooser_mode::chimney_discontinuities,   chooser_mode::round_pipe_sections,
    chooser_mode::round_chimney_sections,    chooser_mode::caps,
    chooser_mode::rectangular_pipe_sections, chooser_mode::rectangular_chimney_sections,
};

struct list_state {
    chooser_mode list_mode = chooser_mode::none; // set by the caller before showing the list
    std::uint16_t list_result = 0;   // current line counted from 1, 0 for none
    std::array<std::uint16_t, 101> item_count{}; // count per discontinuity row, 1-based
};
