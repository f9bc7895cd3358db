// The flue archive's rows as both methods read them: which slots hold a
// section and which shape a row's code stands for.
#pragma once

#include "archives/archive_tables.h"

#include <cstdint>

// A row as an empty archive slot leaves it: no name and every number 0.
bool is_empty_flue_row(const flue_section_record& row);

// Section shape of a flue archive row: 1 to 100 circular, 101 to 200 rectangular.
std::uint8_t shape_of_flue_row(int row);
