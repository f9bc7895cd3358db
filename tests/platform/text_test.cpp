/*
 * Tables of inputs and expected texts pin down the text helpers. They cover fixed-width rounding,
 * comma figures kept off their limits, refused figures, lenient and strict number reading, and the
 * Windows-1252 conversions. They also cover cutting and the escaping of control and direction
 * characters. Each loop streams its input into the failure message, so a failing row names itself.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

TEST(fixed_text, rounds_aligns_and_widens)
{
    // Width is a minimum: shorter text is right-aligned with spaces, longer text is never cut, and
    // width 0 adds no padding. A value that cannot be shown becomes a single '*' padded to the
    // width.
    struct case_t { double value; int width, decimals; const char* text; };
    const case_t cases[] = {
        {2.5, 7, 3, "  2.500"},
        {0.123, 6, 2, "  0.12"},
        {1.4, 6, 0, "     1"},
        {-5.0, 7, 1, "   -5.0"},
        {1234567.891, 5, 1, "1234567.9"}, // wider than its field
        {0.125, 0, 2, "0.13"},            // exact halves round away from zero
        {1.25, 8, 1, "     1.3"},
        {-2.5, 0, 0, "-3"},
        {0.5, 0, 0, "1"},
        {0.145, 0, 2, "0.14"},            // 0.145 is stored slightly below the half
        {0.135, 0, 2, "0.14"},            // 0.135 is stored slightly above
        {-0.04, 5, 1, "  0.0"},           // no minus sign on a zero
        {180, 5, 1, "180.0"},
        {7, 2, 0, " 7"},
        {HUGE_VAL, 8, 1, "       *"},  // no number to show
        {-HUGE_VAL, 0, 3, "*"},
        {std::numeric_limits<double>::quiet_NaN(), 4, 0, "   *"},
        {1e300, 0, 200, "*"},          // longer than any report line could hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_text(c.value, c.width, c.decimals), c.text) << c.value;
}

// Even under an Italian locale, whose decimal separator is a comma, the output keeps a dot.
TEST(fixed_text, never_uses_the_locale)
{
    std::setlocale(LC_ALL, "it_IT.UTF-8");
    EXPECT_EQ(fixed_text(3.25, 0, 2), "3.25");
    // The C locale is restored so later tests in the same process read and print with a dot.
    std::setlocale(LC_ALL, "C");
}

TEST(comma_text_under, a_figure_below_its_limit_never_reads_as_the_limit)
{
    // When rounding a value below its limit would print the limit, more digits are kept. 0.4996 at
    // 2 decimals would print "0,50", so it stays "0,4996". 2299.6 at 0 decimals would print
    // "2300", so it gives "2299,6". A value at or above the limit prints normally.
    const struct {
        double value, limit;
        int decimals;
        const char* text;
    } cases[] = {
        {0.4996, 0.5, 2, "0,4996"}, {0.12, 0.5, 2, "0,12"},    {0.499, 0.5, 2, "0,499"}, {2299.6, 2300, 0, "2299,6"},
        {2299.4, 2300, 0, "2299"},  {0.61, 0.5, 2, "0,61"},    {0.5, 0.5, 2, "0,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comma_text_under(c.value, c.limit, c.decimals), c.text) << c.value;
}

// A refused figure is readable and stands on the same side of each limit as the value.
TEST(figure_text, a_refused_figure_is_short_and_never_reads_inside_its_limits)
{
    // Figures print with their decimals unless rounding would place them at a limit. 100.00195
    // would read "100.00", so it gives "100.002". -0.0001 would read as 0, so it gives "-0.0001".
    // Very large or very small values switch to an exponent with two decimals, even with no
    // limits. With trailing_zeros::dropped, 1.2 stays "1.2".
    const struct {
        double value;
        int decimals;
        trailing_zeros zeros;
        std::initializer_list<double> limits;
        const char* text;
    } cases[] = {
        {100.00195, 2, trailing_zeros::kept, {0, 100}, "100.002"},
        {100, 2, trailing_zeros::kept, {0, 100}, "100.00"},
        {-0.0001, 2, trailing_zeros::kept, {0, 100}, "-0.0001"},
        {-3, 2, trailing_zeros::kept, {0}, "-3.00"},
        {1e300, 6, trailing_zeros::dropped, {0, 100000}, "1.00e300"},
        {-1e300, 2, trailing_zeros::kept, {0}, "-1.00e300"},
        {1.5e9, 2, trailing_zeros::kept, {}, "1.50e9"},
        {1.0000000001e9, 2, trailing_zeros::kept, {0, 1e9}, "1.0000000001e9"},
        {1e-320, 6, trailing_zeros::dropped, {0.001, 1000}, "1.00e-320"},
        {2.5e-7, 2, trailing_zeros::kept, {}, "2.50e-7"},
        {120.0000001, 6, trailing_zeros::dropped, {0, 120}, "120.0000001"},
        {1.2, 6, trailing_zeros::dropped, {0, 1}, "1.2"},
        {0, 2, trailing_zeros::kept, {0}, "0.00"},
        {999999999.996, 2, trailing_zeros::kept, {0, 1e9}, "999999999.996"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(figure_text(c.value, c.decimals, c.zeros, c.limits), c.text) << c.value;
}

TEST(read_number, reads_the_longest_numeric_prefix)
{
    // Leading spaces are skipped and reading stops at the first character that cannot continue a
    // number. Text with no numeric prefix, "nan" and "inf" give 0. Overflow gives HUGE_VAL and
    // underflow gives 0.
    struct case_t { const char* text; double value; };
    const case_t cases[] = {
        {"", 0},          {"   ", 0},      {"  12.5", 12.5}, {"-3", -3},     {"+4.25", 4.25},
        {"1e3", 1000},    {"2.5E-1", 0.25}, {".5", 0.5},     {"12abc", 12},  {"abc", 0},
        {"1,5", 1},       {"- 3", 0},      {"nan", 0},       {"inf", 0},     {"7.", 7},
        {"1e999", HUGE_VAL}, {"1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(read_typed_number, reads_a_decimal_comma_and_refuses_what_is_not_a_number)
{
    // Either a comma or a dot is the decimal separator, with surrounding spaces allowed. Blank
    // text reads as 0. Any leftover character, a second separator or a sign that is not directly
    // before the digits refuses the whole text, and so do overflow and non-finite words.
    struct case_t { const char* text; std::optional<double> value; };
    const case_t cases[] = {
        {"9,5", 9.5},    {" 9.5 ", 9.5}, {"-3", -3},       {"+4,25", 4.25}, {"1e3", 1000},
        {"2,5E-1", 0.25}, {",5", 0.5},   {"7.", 7},        {"", 0},         {"   ", 0},
        {"nove", std::nullopt},   {"9,5 m", std::nullopt}, {"1.234,5", std::nullopt},
        {"1,2,3", std::nullopt},  {"- 3", std::nullopt},   {"+-3", std::nullopt},
        {"nan", std::nullopt},    {"inf", std::nullopt},   {"1e999", std::nullopt},
        {"-", std::nullopt},      {",", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_typed_number(c.text), c.value) << '"' << c.text << '"';
}

// "1.000" is one thousand to an Italian and 1 to a program: refused with both
// readings; every other number reads as read_typed_number reads it, and the
// older method's fields keep that reading ("1.000" is 1 there).
TEST(read_typed_figure, a_dot_before_exactly_three_digits_is_refused_with_both_readings)
{
    // Only a dot followed by exactly three digits and nothing more is ambiguous. "1.2500", ".500"
    // and "0.001e3" are accepted. Blank text gives no value and no refusal, where
    // read_typed_number gives 0. Other unreadable text gives a refusal naming the field.
    const struct {
        const char* text;
        std::optional<double> value;
        const char* refusal;
    } cases[] = {
        {"1.000", std::nullopt,
         "«Altitudine»: «1.000» si legge 1000 (punto delle migliaia) oppure 1 (punto decimale): scrivere 1000 oppure 1"},
        {" 12.500 ", std::nullopt,
         "«Altitudine»: «12.500» si legge 12500 (punto delle migliaia) oppure 12,5 (punto decimale): scrivere 12500 "
         "oppure 12,5"},
        {"-1.001", std::nullopt,
         "«Altitudine»: «-1.001» si legge -1001 (punto delle migliaia) oppure -1,001 (punto decimale): scrivere -1001 "
         "oppure -1,001"},
        {"1000", 1000, ""},
        {"1,000", 1, ""},
        {"1.5", 1.5, ""},
        {"1.25", 1.25, ""},
        {"1.2500", 1.25, ""},
        {"0.001e3", 1, ""},
        {".500", 0.5, ""},
        {"", std::nullopt, ""},
        {"  ", std::nullopt, ""},
        {"mille", std::nullopt, "«Altitudine»: «mille» non è un numero"},
        {"1.000.000", std::nullopt, "«Altitudine»: «1.000.000» non è un numero"},
    };
    for (const auto& c : cases) {
        const typed_figure read = read_typed_figure(c.text, "Altitudine");
        EXPECT_EQ(read.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(read.refusal, c.refusal) << '"' << c.text << '"';
    }
    EXPECT_EQ(read_typed_number("1.000"), 1.0);
}

TEST(code_page, converts_every_byte_both_ways)
{
    // The literals pair each single code-page byte with its UTF-8 character in both directions.
    EXPECT_EQ(cp1252_to_utf8("citt\xE0 \xBB \x80"), "città » €");
    EXPECT_EQ(utf8_to_cp1252("Discontinuità » €"), "Discontinuit\xE0 \xBB \x80");
    // A character outside the code page becomes a single '?'.
    EXPECT_EQ(utf8_to_cp1252("数"), "?"); // not in the code page
    // Every nonzero byte value must survive the round trip unchanged.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(byte)), byte) << b;
    }
}

TEST(code_page, malformed_utf8_does_not_read_past_the_end)
{
    // A lead byte at the end whose continuation bytes are missing is copied through as raw bytes.
    EXPECT_EQ(utf8_to_cp1252("a\xC3"), "a\xC3");
    EXPECT_EQ(utf8_to_cp1252("\xE2\x82").size(), 2u);
}

TEST(code_page, tells_well_formed_utf8_from_what_a_spreadsheet_saves_in_windows_1252)
{
    // Valid cases include an empty string, a four-byte character, the last code point before the
    // surrogates and U+10FFFF. Invalid cases are a lone code-page byte, overlong forms, a
    // surrogate, code points past U+10FFFF, a truncated sequence, a stray continuation byte and a
    // lead byte of F5.
    for (const char* good : {"", "Ø 80/130", "λ = 0,06", "\xF0\x9F\x94\xA5", "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(is_utf8(good)) << good;
    for (const char* bad : {"\xD8 80", "a\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xE2\x82x", "\x80", "\xF5\x80\x80\x80"})
        EXPECT_FALSE(is_utf8(bad)) << bad;
}

TEST(cut_text, keeps_at_most_the_capacity)
{
    // The capacity counts bytes from the start, and shorter text is returned whole.
    EXPECT_EQ(cut_text("abcdef", 4), "abcd");
    EXPECT_EQ(cut_text("ab", 4), "ab");
}

TEST(escaped_text, shows_control_and_direction_characters_as_escapes_and_keeps_the_rest)
{
    using namespace std::string_literals;
    // The s literal keeps the embedded NUL, which a plain char array would end at. Escapes use
    // four uppercase hex digits.
    const std::pair<std::string, std::string> cases[] = {
        {"T200 N1 è °C", "T200 N1 è °C"},
        {"a\0b"s, "a\\u0000b"},
        {"\x1b[2J\r\n\x7f", "\\u001B[2J\\u000D\\u000A\\u007F"},
        {"x\u202Ey\u2066z\u200F\u061C", "x\\u202Ey\\u2066z\\u200F\\u061C"},
        // A dash and a quotation mark share the direction marks' first bytes.
        {"T450 \u2013 N1 \u201C", "T450 \u2013 N1 \u201C"},
        {"\xE2\x80", "\xE2\x80"}, // cut inside a character: nothing read past the end
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(escaped_text(text), shown) << shown;
}
