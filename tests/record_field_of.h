// Where a row's member lies in its binary record, looked up in the record's
// one description, so that a test placing or reading raw bytes never spells
// an offset of its own.
#pragma once

#include "platform/record_layout.h"

#include <stdexcept>
#include <type_traits>
#include <variant>

// The field of `layout` that holds `member`; throws when the layout has none.
template <class Row, class T>
const record_field<Row>& field_of(record_layout<Row> layout, T Row::* member)
{
    for (const record_field<Row>& field : layout) {
        const bool holds = std::visit(
            [&](const auto& kind) {
                if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, T Row::*>)
                    return kind == member;
                else if constexpr (requires { kind.member == member; })
                    return kind.member == member;
                else
                    return false;
            },
            field.member);
        if (holds)
            return field;
    }
    throw std::logic_error("the record layout holds no such member");
}

// The first byte after the field that holds `member`.
template <class Row, class T>
std::size_t end_of_field(record_layout<Row> layout, T Row::* member)
{
    const record_field<Row>& field = field_of(layout, member);
    return field.offset + field_size(field);
}
