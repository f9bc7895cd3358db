// A calculation stopped at a step it could not carry out; what() is the
// Italian text shown to the user, title() the message box's own title when
// the step has one (UTF-8).
#pragma once

#include "platform/titled_error.h"

class calculation_error : public titled_error {
public:
    using titled_error::titled_error;
    // The message on one line, where no message box shows the title.
    std::string one_line() const { return title().empty() ? what() : title() + ": " + what(); }
};
