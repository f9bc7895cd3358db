// An error whose message box carries its own title (UTF-8 texts).
#pragma once

#include <stdexcept>
#include <string>

class titled_error : public std::runtime_error {
public:
    titled_error(std::string title, const std::string& text)
        : std::runtime_error(text), title_(std::move(title)) {}
    const std::string& title() const { return title_; }
private:
    std::string title_;
};
