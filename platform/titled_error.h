// An error whose message box may carry its own title; an empty title means the
// program's usual one (UTF-8 texts).
#pragma once

#include <stdexcept>
#include <string>

class titled_error : public std::runtime_error {
public:
    explicit titled_error(const std::string& text, std::string title = {})
        : std::runtime_error(text), title_(std::move(title)) {}
    const std::string& title() const { return title_; }
private:
    std::string title_;
};
