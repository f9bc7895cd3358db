// A binary record described once: a table of (offset, field of the row in
// memory), read and written by the same two functions, so that a record's
// layout never stands twice.
#pragma once

#include "platform/binary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

// A length byte followed by `capacity` characters; reading keeps at most `kept` of them.
template <class Row>
struct short_text_field {
    ansi_string Row::* member;
    std::size_t capacity;
    std::size_t kept;
};

// A value the row holds where no member pointer of the row reaches, such as
// a member of one of its parts: `at` gives its address in a row.
template <class Row, class T>
struct value_at {
    template <class At>
        requires std::is_convertible_v<At, T* (*)(Row&)> && std::is_convertible_v<At, const T* (*)(const Row&)>
    constexpr value_at(At at_value) : at(at_value), at_const(at_value)
    {
    }
    T* (*at)(Row&);
    const T* (*at_const)(const Row&);
};

// The address of a member, or of a member of a member, for value_at:
// member_at<&project_variables::chimney, &section_state::length>.
template <auto... Path>
inline constexpr auto member_at = [](auto& row) { return &(row .* ... .* Path); };

// A two-byte word stored in a byte of the row; a value above 255 is refused.
template <class Row>
struct narrowed_word_field {
    value_at<Row, std::uint8_t> value;
};

// `count` consecutive words, held in the row from the word that `first` gives.
template <class Row>
struct word_run_field {
    template <class First>
    constexpr word_run_field(First first, std::size_t run_count) : at(first), at_const(first), count(run_count) {}
    std::uint16_t* (*at)(Row&);
    const std::uint16_t* (*at_const)(const Row&);
    std::size_t count;
};

template <class Row>
struct record_field;

// A layout: its fields in offset order.
template <class Row>
using record_layout = std::type_identity_t<std::span<const record_field<Row>>>;

template <class Row>
struct record_field {
    std::size_t offset;
    std::variant<double Row::*,        // 8-byte IEEE double
                 std::uint16_t Row::*, // 2-byte word
                 std::uint8_t Row::*,  // 1 byte
                 value_at<Row, double>, value_at<Row, std::uint16_t>, narrowed_word_field<Row>,
                 short_text_field<Row>, word_run_field<Row>>
        member;
};

template <class... Kinds>
struct field_kinds : Kinds... {
    using Kinds::operator()...;
};
// Spelled out for compilers without deduction from aggregate initialisation (clang 14).
template <class... Kinds>
field_kinds(Kinds...) -> field_kinds<Kinds...>;

// Bytes a field takes in the record.
template <class Row>
constexpr std::size_t field_size(const record_field<Row>& field)
{
    return std::visit(field_kinds{[](double Row::*) -> std::size_t { return 8; },
                                  [](std::uint16_t Row::*) -> std::size_t { return 2; },
                                  [](std::uint8_t Row::*) -> std::size_t { return 1; },
                                  [](const value_at<Row, double>&) -> std::size_t { return 8; },
                                  [](const value_at<Row, std::uint16_t>&) -> std::size_t { return 2; },
                                  [](const narrowed_word_field<Row>&) -> std::size_t { return 2; },
                                  [](const short_text_field<Row>& f) { return 1 + f.capacity; },
                                  [](const word_run_field<Row>& f) { return 2 * f.count; }},
                      field.member);
}

// True when the fields are in offset order, do not overlap and end within `record_size`.
template <class Row>
constexpr bool fits_record(record_layout<Row> layout, std::size_t record_size)
{
    std::size_t end = 0;
    for (const record_field<Row>& field : layout) {
        if (field.offset < end)
            return false;
        end = field.offset + field_size(field);
    }
    return end <= record_size;
}

// A stored value the row cannot hold.
struct refused_value {
    std::size_t offset;
    unsigned value;
};

// Reads the fields in table order. A value the row cannot hold stops the
// reading there and is returned; the fields before it keep their new values.
template <class Row>
std::optional<refused_value> read_record(Row& row, record_layout<Row> layout, const char* record)
{
    for (const record_field<Row>& field : layout) {
        const char* at = record + field.offset;
        std::optional<refused_value> refused;
        std::visit(field_kinds{[&](double Row::* m) { row.*m = get_double(at); },
                               [&](std::uint16_t Row::* m) { row.*m = get_word(at); },
                               [&](std::uint8_t Row::* m) { row.*m = static_cast<std::uint8_t>(*at); },
                               [&](const value_at<Row, double>& v) { *v.at(row) = get_double(at); },
                               [&](const value_at<Row, std::uint16_t>& v) { *v.at(row) = get_word(at); },
                               [&](const narrowed_word_field<Row>& f) {
                                   const std::uint16_t value = get_word(at);
                                   if (value > 255)
                                       refused = refused_value{field.offset, value};
                                   else
                                       *f.value.at(row) = static_cast<std::uint8_t>(value);
                               },
                               [&](const short_text_field<Row>& f) {
                                   row.*f.member = cut_text(get_short_text(at, f.capacity), f.kept);
                               },
                               [&](const word_run_field<Row>& f) {
                                   std::uint16_t* words = f.at(row);
                                   for (std::size_t i = 0; i < f.count; ++i)
                                       words[i] = get_word(at + 2 * i);
                               }},
                   field.member);
        if (refused)
            return refused;
    }
    return std::nullopt;
}

// Writes the fields into `record`; bytes no field covers are left as they are.
template <class Row>
void write_record(char* record, record_layout<Row> layout, const Row& row)
{
    for (const record_field<Row>& field : layout) {
        char* at = record + field.offset;
        std::visit(field_kinds{[&](double Row::* m) { put_double(at, row.*m); },
                               [&](std::uint16_t Row::* m) { put_word(at, row.*m); },
                               [&](std::uint8_t Row::* m) { *at = static_cast<char>(row.*m); },
                               [&](const value_at<Row, double>& v) { put_double(at, *v.at_const(row)); },
                               [&](const value_at<Row, std::uint16_t>& v) { put_word(at, *v.at_const(row)); },
                               [&](const narrowed_word_field<Row>& f) { put_word(at, *f.value.at_const(row)); },
                               [&](const short_text_field<Row>& f) { put_short_text(at, f.capacity, row.*f.member); },
                               [&](const word_run_field<Row>& f) {
                                   const std::uint16_t* words = f.at_const(row);
                                   for (std::size_t i = 0; i < f.count; ++i)
                                       put_word(at + 2 * i, words[i]);
                               }},
                   field.member);
    }
}
