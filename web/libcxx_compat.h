// What the core uses of C++20's library and emscripten 3.1.6's libc++ lacks:
// std::bit_cast, std::jthread, and to_chars/from_chars of a double. Included
// before every source of the WebAssembly build only (web/CMakeLists.txt).
// The numbers go through musl's printf and strtod, which are exact and know
// no locale other than "C", as the core requires.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

// Joins on destruction, like C++20's; the core never asks it to stop.
class jthread : public thread {
public:
    using thread::thread;
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&&) noexcept = default;
    ~jthread()
    {
        if (joinable())
            join();
    }
};

namespace sovelo_compat {

inline to_chars_result printed(char* first, char* last, int written)
{
    if (written < 0 || written >= last - first)
        return {last, errc::value_too_large};
    return {first + written, errc{}};
}

} // namespace sovelo_compat

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
    // snprintf writes its closing NUL too: one byte of room more than the digits.
    std::string text(static_cast<size_t>(last - first) + 1, '\0');
    const int written = std::snprintf(text.data(), text.size(), pattern, precision, value);
    const to_chars_result result = sovelo_compat::printed(first, last, written);
    if (result.ec == errc{})
        std::memcpy(first, text.data(), static_cast<size_t>(written));
    return result;
}

namespace sovelo_compat {

// The fewest digits of the pattern's precision that read back as the same double.
inline to_chars_result shortest(char* first, char* last, double value, const char* pattern)
{
    char text[40];
    int written = 0;
    for (int digits = 0; digits <= 17; ++digits) {
        written = std::snprintf(text, sizeof text, pattern, digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    const to_chars_result result = printed(first, last, written);
    if (result.ec == errc{})
        std::memcpy(first, text, static_cast<size_t>(written));
    return result;
}

} // namespace sovelo_compat

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return sovelo_compat::shortest(first, last, value, "%.*g");
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return sovelo_compat::shortest(first, last, value, format == chars_format::scientific ? "%.*e" : "%.*g");
}

// Decimal only, as from_chars reads it: no blanks, no "+", no hexadecimal;
// out of range leaves the value as it was.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    std::string text(first, last);
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= sign || text[sign] == '+' || std::isspace(static_cast<unsigned char>(text[sign])))
        return {first, errc::invalid_argument};
    if (text.compare(sign, 2, "0x") == 0 || text.compare(sign, 2, "0X") == 0)
        text.resize(sign + 1);
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE)
        return {ptr, errc::result_out_of_range};
    value = read;
    return {ptr, errc{}};
}

} // namespace std

#endif
