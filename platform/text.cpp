/*
 * Formats and reads numbers, and converts text between the Windows-1252 code page and UTF-8. Fixed
 * formatting rounds halves away from zero. figure_text searches for the shortest figure that stays
 * on the same side of given limits as the value. Reading comes in a lenient form and a strict,
 * whole-text form. Formatting uses std::to_chars and reading uses std::from_chars; neither depends
 * on the C locale, so the point is the separator until comma_text or with_comma swaps it.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

// Pads on the left up to width; text longer than width, or a width of zero or less, is returned
// whole: ("3.5", 6) gives "   3.5".
std::string right_aligned(std::string_view text, int width)
{
    std::string out;
    if (width > 0 && static_cast<std::size_t>(width) > text.size())
        out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
    return out;
}

namespace {

// Exact halves round away from zero, as engineers round by hand (to_chars
// would round them to even: 1.25 to "1.2"). A tie shows as a 5 followed by
// zeros in the digits just past the last one kept.
double nudged_off_ties(double value, int decimals)
{
    // Twenty extra decimals expose the stored binary value. 1.25 at one decimal prints with the
    // tail "50000000000000000000", a true tie. 1.15, stored as 1.1499999…, has a tail starting
    // with 4 and is left alone.
    constexpr int extra = 20;
    if (!std::isfinite(value))
        return value;
    std::array<char, 520> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals + extra);
    if (result.ec != std::errc{} || result.ptr - buffer.data() < extra)
        return value;
    const std::string_view tail(result.ptr - extra, extra);
    if (tail.front() != '5' || tail.find_first_not_of('0', 1) != std::string_view::npos)
        return value;
    // One step away from zero breaks the tie, so the later to_chars rounds the half outward: 1.25
    // becomes 1.2500000000000002 and prints as "1.3".
    return std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
}

} // namespace

std::string fixed_text(double value, int width, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals;
    // Infinity and NaN are no numbers a reader can use: they show as the
    // same mark as a number too long to write.
    if (!std::isfinite(value))
        return right_aligned("*", width);
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      nudged_off_ties(value, decimals), std::chars_format::fixed, decimals);
    if (result.ec != std::errc{})
        return right_aligned("*", width);
    std::string_view digits(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    // A value that rounds to zero shows no sign: "-0.0" reads as an error on a report.
    if (!digits.empty() && digits.front() == '-' &&
        digits.find_first_not_of("-0.") == std::string_view::npos)
        digits.remove_prefix(1);
    return right_aligned(digits, width);
}

std::string comma_text(double value, int decimals)
{
    // Width 0 means no padding, and only the point is swapped: -2.5 at two decimals gives "-2,50".
    std::string text = fixed_text(value, 0, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string comma_text_under(double value, double limit, int decimals)
{
    // Trailing zeros are kept, and the figure stays on the same side of limit as the value: 0.9996
    // at three decimals under 1 gives "0,9996" rather than "1,000".
    std::string text = figure_text(value, decimals, trailing_zeros::kept, {limit});
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

namespace {

// -1, 0 or 1: below, on or above the limit.
int side_of(double value, double limit)
{
    return (value > limit) - (value < limit);
}

// Scientific text without the exponent's "+" and leading zeros: "1.00e300", "2.5e-7".
std::string scientific_text(double value, std::optional<int> precision)
{
    std::array<char, 64> buffer{};
    const auto result = precision ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                  std::chars_format::scientific, *precision)
                                  : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                  std::chars_format::scientific);
    std::string text(buffer.data(), result.ptr);
    const std::size_t e = text.find('e');
    std::size_t digits = e + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    // Leading zeros of the exponent are dropped, but its last digit is kept: "1.00e+00" becomes
    // "1.00e0" and "2.5e-07" becomes "2.5e-7".
    const std::size_t first = std::min(text.find_first_not_of('0', digits), text.size() - 1);
    return text.substr(0, e + 1) + (text[e + 1] == '-' ? "-" : "") + text.substr(first);
}

std::string without_trailing_zeros(std::string text)
{
    // Only a fractional part is trimmed, so "100" stays whole; "2.500" becomes "2.5" and "3.000"
    // becomes "3".
    if (text.find('.') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string figure_text(double value, int decimals, trailing_zeros zeros, std::initializer_list<double> limits)
{
    // Zero and magnitudes from 0.5e-6 up to below 1e9 are written in fixed form. Other values are
    // written in scientific form with 2 to 16 digits after the point.
    constexpr double LONGEST = 1e9, SHORTEST = 0.5e-6;
    constexpr int MOST_DECIMALS = 6, MOST_SIGNIFICANT = 17;
    if (!std::isfinite(value))
        return fixed_text(value, 0, decimals);
    // A candidate passes when, read back, it lies below, on or above every limit exactly as the
    // value does. With no limits, the first candidate passes.
    const auto keeps_sides = [&](const std::string& text) {
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        return std::all_of(limits.begin(), limits.end(), [&](double limit) { return side_of(read, limit) == side_of(value, limit); });
    };
    const double size = std::abs(value);
    if (size < LONGEST && (value == 0 || size >= SHORTEST)) {
        // Decimals grow from the requested count up to six, or up to the requested count when that
        // is larger. With limit 2.5, the value 2.4999 at one decimal needs four decimals: "2.5"
        // reads as on the limit, so "2.4999" is returned.
        for (int d = std::max(decimals, 0); d <= std::max(decimals, MOST_DECIMALS); ++d)
            if (const std::string text = fixed_text(value, 0, d); keeps_sides(text))
                return zeros == trailing_zeros::dropped ? without_trailing_zeros(text) : text;
    } else {
        // 1.5e12 is tried first as "1.50e12".
        for (int precision = 2; precision < MOST_SIGNIFICANT; ++precision)
            if (const std::string text = scientific_text(value, precision); keeps_sides(text))
                return text;
    }
    // The shortest text that reads back as the value itself keeps every side.
    std::array<char, 64> buffer{};
    // Without a format argument, to_chars picks fixed or scientific by length; a scientific result
    // is rewritten in scientific_text's exponent style.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const std::string shortest(buffer.data(), result.ptr);
    return shortest.find('e') == std::string::npos ? shortest : scientific_text(value, std::nullopt);
}

double read_number(std::string_view text)
{
    // Lenient reading. Only leading spaces are skipped. A blank, or text not starting with a digit
    // or point, gives 0. from_chars reads the longest numeric prefix, so "12abc" gives 12.
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0.0;
    text.remove_prefix(pos);
    // The sign is handled here because from_chars accepts a minus but not a plus; "+-5" therefore
    // gives 0.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits or a point may start a number: "inf" and "nan" are not numbers here.
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on range errors; overflow and
        // underflow are told apart by the exponent's sign.
        const std::string_view rest = text.substr(0, static_cast<std::size_t>(result.ptr - text.data()));
        const auto e = rest.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        // "1e400" gives HUGE_VAL and "1e-400" gives 0, with the sign applied afterwards.
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

std::optional<double> read_typed_number(std::string_view text)
{
    // Strict reading. Spaces and tabs are trimmed at both ends, a blank gives 0, and the rest must
    // be a number in full.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return 0.0;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string plain(text);
    // A single comma is the decimal separator, so "3,5" reads 3.5. A comma together with a point,
    // as in "1.000,5", is refused. A second comma is left in place and fails the whole-text check.
    if (const std::size_t comma = plain.find(','); comma != std::string::npos) {
        if (plain.find('.') != std::string::npos)
            return std::nullopt;
        plain[comma] = '.';
    }
    std::string_view digits = plain;
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || negative)
        digits.remove_prefix(1);
    // Only digits or a point may start a number: "inf" and "nan" are not numbers here.
    if (digits.empty() || !(digits.front() == '.' || (digits.front() >= '0' && digits.front() <= '9')))
        return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters, as in "12 m", are refused, and so is an out-of-range value such as
    // "1e400".
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return negative ? -value : value;
}

namespace {

// "1.000", "-12.500": digits, one dot, exactly three digits and nothing else.
bool dot_before_three_digits(std::string_view text)
{
    // The sign is skipped. ".500" and "1.0000" do not match, since at least one digit must come
    // before the point and exactly three after it.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dot != std::string_view::npos && dot > 0 && text.size() - dot - 1 == 3 && digits(text.substr(0, dot)) &&
           digits(text.substr(dot + 1));
}

std::string with_comma(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace

typed_figure read_typed_figure(std::string_view text, std::string_view label)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // A blank entry gives neither a value nor a refusal.
    if (first == std::string_view::npos)
        return {};
    const std::string_view typed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const std::optional<double> value = read_typed_number(typed);
    const std::string quoted = "«" + std::string(label) + "»: «" + std::string(typed) + "» ";
    if (!value)
        return {.value = std::nullopt, .refusal = quoted + "non è un numero"};
    // Only a point followed by exactly three digits is ambiguous; any other number is accepted as
    // read.
    if (!dot_before_three_digits(typed))
        return {.value = value, .refusal = {}};
    // The refusal offers both readings: "1.500" gives "1500" and "1,5".
    const std::string thousands = figure_text(*value * 1000, 0, trailing_zeros::dropped);
    const std::string decimal = with_comma(figure_text(*value, 3, trailing_zeros::dropped));
    return {.value = std::nullopt,
            .refusal = quoted + "si legge " + thousands + " (punto delle migliaia) oppure " + decimal +
                       " (punto decimale): scrivere " + thousands + " oppure " + decimal};
}

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t code_point_of(unsigned char byte)
{
    // Bytes below 0x80 and from 0xA0 upward are their own code points. An undefined byte in
    // 0x80..0x9F keeps its own value as a C1 control.
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = high_controls[byte - 0x80];
        return mapped ? mapped : byte;
    }
    return byte;
}

void append_utf8(std::string& out, char32_t cp)
{
    // Three bytes are enough, because the only caller passes code points from code_point_of, which
    // are all below U+10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char byte_of(char32_t cp)
{
    // The Latin-1 range maps straight back. Otherwise the table is searched, and a C1 control
    // whose byte is undefined returns that byte, so cp1252_to_utf8 output converts back unchanged.
    // Anything else becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == cp || (high_controls[i] == 0 && cp == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte stands for itself.
char32_t next_code_point(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    // A lead byte from 0xC0 takes one continuation byte, from 0xE0 two, from 0xF0 three. A
    // truncated sequence or a bad continuation returns the lead byte alone, and decoding resumes
    // at the byte after it.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead < 0x80 || extra == 0 || i + static_cast<std::size_t>(extra) > text.size())
        return lead;
    // 0x3F >> extra keeps the lead's payload bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((cont & 0xC0) != 0x80)
            return lead;
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(extra);
    return cp;
}

} // namespace

std::string cp1252_to_utf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi)
        append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
    return out;
}

// Escapes the five characters that are special in HTML and XML, one byte at a time, so multi-byte
// UTF-8 sequences pass through unchanged.
std::string markup_escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

ansi_string utf8_to_cp1252(std::string_view utf8)
{
    ansi_string out;
    out.reserve(utf8.size());
    // A malformed byte such as a lone 0xE9 comes back as that same byte. A code point the table
    // does not hold becomes '?'.
    for (std::size_t i = 0; i < utf8.size();)
        out += byte_of(next_code_point(utf8, i));
    return out;
}

std::optional<char> cp1252_byte(char32_t code_point)
{
    // The C1 controls only stand for the code page's undefined bytes.
    const char byte = byte_of(code_point);
    // A '?' from byte_of means there is no byte, unless '?' itself was asked for. C1 code points
    // are refused even where byte_of would map them back.
    if ((byte == '?' && code_point != U'?') || (code_point >= 0x80 && code_point < 0xA0))
        return std::nullopt;
    return byte;
}

bool is_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80)
            continue;
        // Lead bytes 0x80..0xC1 and those above 0xF4 are invalid. 0xE0 0x80 0x80, an overlong
        // form, fails because after 0xE0 the second byte must be at least 0xA0.
        const int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                          : lead >= 0xF0 && lead <= 0xF4                                   ? 3
                                                                                           : 0;
        if (extra == 0 || i + static_cast<std::size_t>(extra) > text.size())
            return false;
        // The second byte's range excludes overlong forms, surrogates and what lies past U+10FFFF.
        const auto second = static_cast<unsigned char>(text[i]);
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high)
            return false;
        for (int k = 1; k < extra; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(extra);
    }
    return true;
}

ansi_string cut_text(std::string_view text, std::size_t max_chars)
{
    // Keeps the first max_chars bytes, which are characters in single-byte text; a shorter text is
    // returned whole.
    return ansi_string(text.substr(0, max_chars));
}

namespace {

// The code point of a direction mark or override starting at text[i], 0 if none:
// U+061C, U+200E, U+200F, U+202A…U+202E, U+2066…U+2069.
unsigned direction_mark_at(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    if (byte(0) == 0xD8 && byte(1) == 0x9C)
        return 0x061C;
    if (byte(0) != 0xE2)
        return 0;
    // Decodes the three-byte sequence after 0xE2: E2 80 8E gives 0x2000 + (0 << 6) + 0x0E =
    // 0x200E. The checks below keep only the listed marks.
    const unsigned code = 0x2000 + ((byte(1) & 0x3Fu) << 6) + (byte(2) & 0x3Fu);
    const bool marks = byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xAA && byte(2) <= 0xAE));
    const bool isolates = byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
    return marks || isolates ? code : 0;
}

} // namespace

std::string escaped_text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        unsigned code = byte < 0x20 || byte == 0x7F ? byte : direction_mark_at(utf8, i);
        if (code == 0 && byte != 0) {
            out += utf8[i];
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", code);
        out += escape;
        if (code >= 0x80)
            i += code == 0x061C ? 1 : 2;
    }
    return out;
}
