/*
 * Tells empty flue archive slots from filled ones and maps a row number to its shape code.
 */
#include "method_base/archive_rows.h"

bool is_empty_flue_row(const flue_section_record& row)
{
    return row.name.empty() && row.size_a == 0 && row.size_b == 0 && row.wall_thickness == 0 &&
           row.thermal_resistance == 0 && row.roughness == 0;
}

std::uint8_t shape_of_flue_row(int row)
{
    // Rows above RECT_SECTION_OFFSET give 1; the rest, row 0 included, give 0.
    return row > RECT_SECTION_OFFSET ? 1 : 0;
}
