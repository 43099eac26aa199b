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
    explicit Failure(const std::string& message, unsigned long code = 0)
        : std::runtime_error(message), code_(code) {}
    // The system's error code behind it, for a caller that acts on the reason; 0 when none.
    unsigned long Code() const { return code_; }

private:
    unsigned long code_;
};

// "Could not <action>:" and the system's words for the error code on the next line.
Failure SystemFailure(std::string_view action, unsigned long code);
// The same for the calling thread's last error.
Failure LastFailure(std::string_view action);

// The system's own words for an error code.
std::string SystemErrorText(unsigned long code);

} // namespace os
