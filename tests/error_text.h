// The message of the error an action throws, empty when it throws none.
#pragma once

#include <functional>
#include <string>

template <class Error>
std::string error_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}
