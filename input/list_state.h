// The chooser protocol shared by the selection list and its callers: the
// caller sets list_mode, shows the list and reads list_result afterwards.
#pragma once

#include <array>
#include <cstdint>

struct list_state {
    int list_mode = 0;               // 1..8, set by the caller before showing the list
    std::uint16_t list_result = 0;   // current line counted from 1, 0 for none
    std::array<std::uint16_t, 101> item_count{}; // count per discontinuity row, 1-based
};
