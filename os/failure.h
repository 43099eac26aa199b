#pragma once
// How every part of the program reports what went wrong: a Failure, whose message names what
// failed and gives the system's reason. Operations that can fail return std::optional<Failure>,
// empty on success; constructors, which return nothing, throw one.
#include <stdexcept>
#include <string>
#include <string_view>

namespace os {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Could not <action>:" and the system's words for the error code on the next line.
Failure SystemFailure(std::string_view action, unsigned long code);
// The same for the calling thread's last error.
Failure LastFailure(std::string_view action);

// The system's own words for an error code.
std::string SystemErrorText(unsigned long code);

} // namespace os
