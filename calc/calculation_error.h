// A calculation stopped at a step it could not carry out; what() is the
// Italian text shown to the user (UTF-8).
#pragma once

#include <stdexcept>

class calculation_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
