// Little-endian fields of the binary record formats (archives, project files).
#pragma once

#include "platform/text.h"

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

inline std::uint64_t byte_swap_if_big(std::uint64_t v)
{
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap64(v);
    return v;
}

inline std::uint16_t byte_swap_if_big(std::uint16_t v)
{
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap16(v);
    return v;
}

inline double get_double(const char* at)
{
    std::uint64_t bits;
    std::memcpy(&bits, at, sizeof bits);
    return std::bit_cast<double>(byte_swap_if_big(bits));
}

inline void put_double(char* at, double value)
{
    const std::uint64_t bits = byte_swap_if_big(std::bit_cast<std::uint64_t>(value));
    std::memcpy(at, &bits, sizeof bits);
}

inline std::uint16_t get_word(const char* at)
{
    std::uint16_t v;
    std::memcpy(&v, at, sizeof v);
    return byte_swap_if_big(v);
}

inline void put_word(char* at, std::uint16_t value)
{
    const std::uint16_t v = byte_swap_if_big(value);
    std::memcpy(at, &v, sizeof v);
}

// Length byte followed by capacity characters; a length above the capacity counts as the capacity.
inline ansi_string get_short_text(const char* at, std::size_t capacity)
{
    const std::size_t length = static_cast<unsigned char>(at[0]);
    return ansi_string(at + 1, length < capacity ? length : capacity);
}

// Writes the length byte and the characters, cut to capacity; the rest of the field is left as it is.
inline void put_short_text(char* at, std::size_t capacity, const ansi_string& text)
{
    const std::size_t length = text.size() < capacity ? text.size() : capacity;
    at[0] = static_cast<char>(length);
    std::memcpy(at + 1, text.data(), length);
}
