// Where a row's member lies in its binary record, looked up in the record's
// one description, so that a test placing or reading raw bytes never spells
// an offset of its own.
#pragma once

#include "platform/record_layout.h"

#include <stdexcept>
#include <type_traits>
#include <variant>

// The address in `row` of the value a field reads and writes.
template <class Row>
const void* field_address(const record_field<Row>& field, const Row& row)
{
    return std::visit(
        [&](const auto& kind) -> const void* {
            using kind_type = std::decay_t<decltype(kind)>;
            if constexpr (std::is_member_object_pointer_v<kind_type>)
                return &(row.*kind);
            else if constexpr (requires { kind.value.at_const; })
                return kind.value.at_const(row);
            else if constexpr (requires { kind.member; })
                return &(row.*kind.member);
            else
                return kind.at_const(row);
        },
        field.member);
}

// The field of `layout` whose value lies at `address` in `row`; throws when the layout has none.
template <class Row>
const record_field<Row>& field_at(record_layout<Row> layout, const Row& row, const void* address)
{
    for (const record_field<Row>& field : layout)
        if (field_address(field, row) == address)
            return field;
    throw std::logic_error("the record layout holds no such member");
}

// The field of `layout` that holds `member`.
template <class Row, class T>
const record_field<Row>& field_of(record_layout<Row> layout, T Row::* member)
{
    static const Row row{};
    return field_at(layout, row, &(row.*member));
}

// The field of `layout` that holds `member` of the part `part`: the chimney's shape.
template <class Row, class Part, class T>
const record_field<Row>& field_of(record_layout<Row> layout, Part Row::* part, T Part::* member)
{
    static const Row row{};
    return field_at(layout, row, &(row.*part.*member));
}

// The first byte after the field that holds `member`.
template <class Row, class T>
std::size_t end_of_field(record_layout<Row> layout, T Row::* member)
{
    const record_field<Row>& field = field_of(layout, member);
    return field.offset + field_size(field);
}
