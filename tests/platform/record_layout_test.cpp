/*
 * Checks record_field layouts: fits_record rejects overlapping, unordered or too-long layouts at
 * compile time; write_record puts each field little-endian at its offset and leaves other bytes
 * alone; read_record fills the row back, reaches members of nested parts, and stops at a value
 * that does not fit its member, returning its offset and value. Records are prefilled with 0x55 so
 * any byte no field writes shows up unchanged.
 */
#include "platform/record_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct sample_row {
    double value = 0;
    std::uint16_t code = 0;
    std::uint8_t choice = 0;
    std::uint8_t shape = 0;
    std::string name;
    std::uint16_t slots[4] = {};
};

using field = record_field<sample_row>;

// Field extents: code at 0 takes 2 bytes, the shape word 2, value 8, the name a length byte plus 6
// text bytes (12 to 18), choice 1 at 19, and three words from slots[1] take 6 bytes from 20, so
// the last field ends at 26.
constexpr field SAMPLE_LAYOUT[] = {
    {0, &sample_row::code},
    {2, narrowed_word_field<sample_row>{member_at<&sample_row::shape>}},
    {4, &sample_row::value},
    {12, short_text_field<sample_row>{&sample_row::name, 6, 4}},
    {19, &sample_row::choice},
    {20, word_run_field<sample_row>{[](auto& row) { return &row.slots[1]; }, 3}},
};
constexpr std::size_t SAMPLE_SIZE = 28; // two bytes no field covers at the end
// 26 is the end of the word run, so a record one byte shorter is refused.
static_assert(fits_record<sample_row>(SAMPLE_LAYOUT, 26));
static_assert(!fits_record<sample_row>(SAMPLE_LAYOUT, 25));

// A double at 0 covers bytes 0 to 7, so a field at 6 overlaps it.
constexpr field OVERLAPPING[] = {{0, &sample_row::value}, {6, &sample_row::code}};
static_assert(!fits_record<sample_row>(OVERLAPPING, 64));
// Offsets must rise along the list even when the fields would not overlap.
constexpr field OUT_OF_ORDER[] = {{8, &sample_row::value}, {0, &sample_row::code}};
static_assert(!fits_record<sample_row>(OUT_OF_ORDER, 64));

// A row holding two parts of one type, as a project holds its flue pipe and chimney.
struct sample_part {
    double length = 0;
    std::uint16_t code = 0;
    std::uint8_t shape = 0;
};

struct row_with_parts {
    sample_part first;
    sample_part second;
};

using part_field = record_field<row_with_parts>;

// member_at with two member pointers reaches a member of a part; first.code and second.shape have
// no field.
constexpr part_field PARTS_LAYOUT[] = {
    {0, member_at<&row_with_parts::second, &sample_part::code>},
    {2, narrowed_word_field<row_with_parts>{member_at<&row_with_parts::first, &sample_part::shape>}},
    {4, member_at<&row_with_parts::first, &sample_part::length>},
    {12, member_at<&row_with_parts::second, &sample_part::length>},
};
// The second length fills bytes 12 to 19.
static_assert(fits_record<row_with_parts>(PARTS_LAYOUT, 20));

sample_row sample()
{
    sample_row row;
    row.value = -2.5;
    row.code = 0x1234;
    row.choice = 7;
    row.shape = 200;
    row.name = "ABC";
    row.slots[1] = 1;
    row.slots[2] = 0x0102;
    row.slots[3] = 0xFFFF;
    return row;
}

} // namespace

TEST(record_layout, writes_each_field_little_endian_at_its_offset)
{
    std::string record(SAMPLE_SIZE, '\x55');
    write_record(record.data(), SAMPLE_LAYOUT, sample());
    const std::string expected("\x34\x12"                         // code
                               "\xC8\x00"                         // shape, as a word
                               "\x00\x00\x00\x00\x00\x00\x04\xC0" // -2.5
                               "\x03" "ABC\x55\x55\x55"           // length byte, text, rest untouched
                               "\x07"                             // choice
                               "\x01\x00\x02\x01\xFF\xFF"         // slots 1..3
                               "\x55\x55",
                               SAMPLE_SIZE);
    EXPECT_EQ(record, expected);

    sample_row back;
    back.slots[0] = 9; // outside the run
    // false means no field was refused; writing the row read back gives the same bytes, and
    // slots[0], outside the run, keeps its 9.
    EXPECT_FALSE(read_record(back, SAMPLE_LAYOUT, record.data()));
    std::string again(SAMPLE_SIZE, '\x55');
    write_record(again.data(), SAMPLE_LAYOUT, back);
    EXPECT_EQ(again, expected);
    EXPECT_EQ(back.slots[0], 9);
}

TEST(record_layout, reading_keeps_the_text_it_is_told_and_stops_at_a_refused_value)
{
    std::string record(SAMPLE_SIZE, '\0');
    write_record(record.data(), SAMPLE_LAYOUT, sample());
    // A length byte of 6 over six text bytes, while the layout keeps only 4 characters when
    // reading.
    record[12] = 6;
    record.replace(13, 6, "ABCDEF");
    record[2] = '\x00';
    // 256 does not fit the uint8_t shape, so the shape field is refused.
    record[3] = '\x01'; // shape 256

    sample_row row;
    row.value = 11;
    const auto refused = read_record(row, SAMPLE_LAYOUT, record.data());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->offset, 2u);
    EXPECT_EQ(refused->value, 256u);
    // Fields before the refused one are read; the refused member and every later one keep their
    // old values, so value stays 11.
    EXPECT_EQ(row.code, 0x1234); // read before the refused field
    EXPECT_EQ(row.shape, 0);
    EXPECT_EQ(row.value, 11);

    record[3] = '\x00';
    record[2] = '\xFF';
    // 255 fits, so the whole record reads and the name is cut to its 4 characters.
    EXPECT_FALSE(read_record(row, SAMPLE_LAYOUT, record.data()));
    EXPECT_EQ(row.shape, 255);
    EXPECT_EQ(row.name, "ABCD");
}

TEST(record_layout, reaches_the_members_of_the_row_s_parts)
{
    row_with_parts row;
    row.first = {.length = -2.5, .code = 7, .shape = 200};
    row.second = {.length = 1, .code = 0x1234, .shape = 9};
    std::string record(20, '\x55');
    write_record(record.data(), PARTS_LAYOUT, row);
    const std::string expected("\x34\x12"                          // second code
                               "\xC8\x00"                          // first shape, as a word
                               "\x00\x00\x00\x00\x00\x00\x04\xC0"  // first length -2.5
                               "\x00\x00\x00\x00\x00\x00\xF0\x3F", // second length 1
                               20);
    EXPECT_EQ(record, expected);

    row_with_parts back;
    // Members without a field keep their defaults.
    EXPECT_FALSE(read_record(back, PARTS_LAYOUT, record.data()));
    EXPECT_EQ(back.first.length, -2.5);
    EXPECT_EQ(back.first.shape, 200);
    EXPECT_EQ(back.first.code, 0); // not in the record
    EXPECT_EQ(back.second.length, 1);
    EXPECT_EQ(back.second.code, 0x1234);
    EXPECT_EQ(back.second.shape, 0);

    // Byte 2 is still 0xC8, so the word is 0x01C8 = 456, above 255, and read_record reports offset
    // 2.
    record[3] = '\x01'; // first shape 456
    EXPECT_EQ(read_record(back, PARTS_LAYOUT, record.data())->offset, 2u);
}
