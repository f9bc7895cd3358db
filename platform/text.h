// Text helpers shared by every part of the program: fixed-point number text,
// number reading and the Windows-1252 code page that all our files use.
// Numbers never go through the C or Qt locale: "." is always the separator.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Windows-1252 bytes held in a std::string: the in-memory form of every name
// in the project and the archives, so a "character" is always one byte.
using ansi_string = std::string;

// Fixed-point text w:d: d decimals (no point when d is 0), rounded,
// right-aligned in w characters, wider when the number needs more room.
std::string fixed_text(double value, int width, int decimals);

// fixed_text with a decimal comma and no padding, as the EN 13384-1 report
// and its messages write numbers for Italian readers.
std::string comma_text(double value, int decimals);

// comma_text of a figure below a limit, with the decimals it takes to read
// below it ("0,4996" under 0,5 rather than "0,50"), at most six; a figure not
// below the limit as comma_text writes it.
std::string comma_text_under(double value, double limit, int decimals);

// Whether a figure's text keeps the zeros after its last significant decimal.
enum class trailing_zeros { kept, dropped };

// A figure for a message about a value held against its limits: fixed-point
// text with at least `decimals` decimals ("." separator); in scientific
// notation ("1.00e300", "1.00e-320") where fixed would be too long to read or
// would read as zero; given more digits where the rounded text would stand on
// a limit or on its other side ("100.002" rather than "100.00" for a value
// refused above 100). Infinity and NaN show as fixed_text shows them.
std::string figure_text(double value, int decimals, trailing_zeros zeros, std::initializer_list<double> limits = {});

// Right-aligns text in a field of width characters (never cuts).
std::string right_aligned(std::string_view text, int width);

// Reads a decimal number: leading blanks, optional sign, digits with "."
// and an optional exponent. Empty text gives 0; otherwise the value of the
// longest numeric prefix, 0 when there is none.
double read_number(std::string_view text);

// Reads a number the user typed: blanks around it, optional sign, digits
// with "." or "," as the decimal separator (Italian users type "9,5") and an
// optional exponent. Blank text gives 0; text that is not wholly one finite
// number gives nothing, so the caller can refuse it by name.
std::optional<double> read_typed_number(std::string_view text);

// A figure typed in a field where an Italian may write the thousands with a
// dot: what read_typed_number reads, except a dot followed by exactly three
// digits ("1.000", "-12.500"), which reads two ways and is refused by the
// field's label with both readings. Blank text is no value and no refusal:
// the caller knows whether that is missing or the method's default.
struct typed_figure {
    std::optional<double> value;
    std::string refusal; // Italian, UTF-8; empty when read
};
typed_figure read_typed_figure(std::string_view text, std::string_view label);

// Text for XML and HTML alike, as content or a quoted attribute: the five
// characters markup reserves written as references.
std::string markup_escaped(std::string_view text);

ansi_string utf8_to_cp1252(std::string_view utf8);
// The Windows-1252 byte of a code point; nothing when the code page has none.
std::optional<char> cp1252_byte(char32_t code_point);

// Whether the text is well-formed UTF-8 (no overlong form, no surrogate, at most U+10FFFF).
bool is_utf8(std::string_view text);
std::string cp1252_to_utf8(std::string_view ansi);

// Cuts text to at most max_chars single-byte characters.
ansi_string cut_text(std::string_view text, std::size_t max_chars);

// Text from a file or a user as a message shows it: control characters and
// the characters that turn the direction of text (U+202E and its kin) written
// as \u001B, \u202E, so none cuts, garbles or reverses the message.
std::string escaped_text(std::string_view utf8);
