#include "method_base/archive_rows.h"

#include <gtest/gtest.h>

#include <functional>

TEST(shape_of_flue_row, the_first_hundred_rows_are_circular_the_next_rectangular)
{
    const struct {
        int row;
        int shape;
    } cases[] = {{1, 0}, {100, 0}, {101, 1}, {200, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(shape_of_flue_row(c.row), c.shape) << c.row;
}

// Any one field set makes the slot a section: a row with only a roughness is
// an unnamed section, not an empty slot.
TEST(is_empty_flue_row, only_a_slot_with_no_name_and_every_number_zero_is_empty)
{
    EXPECT_TRUE(is_empty_flue_row(flue_section_record{}));
    const std::function<void(flue_section_record&)> set_one[] = {
        [](flue_section_record& r) { r.name = "x"; },
        [](flue_section_record& r) { r.size_a = 80; },
        [](flue_section_record& r) { r.size_b = 120; },
        [](flue_section_record& r) { r.wall_thickness = 2; },
        [](flue_section_record& r) { r.thermal_resistance = 0.1; },
        [](flue_section_record& r) { r.roughness = 1000; },
    };
    for (std::size_t k = 0; k < std::size(set_one); ++k) {
        flue_section_record row;
        set_one[k](row);
        EXPECT_FALSE(is_empty_flue_row(row)) << "field " << k;
    }
}
