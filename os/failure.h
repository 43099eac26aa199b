#pragma once
// How every part of the program reports what went wrong: a Failure, whose message names what
// failed and gives the system's reason.
//
// The rule, everywhere: an operation that can fail says so in its return type. One that gives
// nothing back returns std::optional<Failure>, empty on success; one that gives something back,
// an object it made or an answer, returns Result<T>: that, or its failure. Nothing comes back
// through an out-parameter. Only what has no caller to return to throws a Failure: a constructor,
// and a form's own work inside its window procedure (making, scaling and painting its contents),
// which the window procedure catches and shows; the entry point catches what a constructor
// throws. A mistake in the program itself is not a Failure but a Check (forms/check.h).
#include "texts/texts.h"

#include <expected>
#include <stdexcept>
#include <string>
#include <string_view>

namespace os {

// what() is the message in English, as the log has it; Text() shows it in any language.
class Failure : public std::runtime_error {
public:
    explicit Failure(texts::Message message, unsigned long code = 0)
        : std::runtime_error(message.InEnglish()), message_(std::move(message)), code_(code) {}
    const texts::Message& Text() const { return message_; }
    // The system's error code behind it, for a caller that acts on the reason; 0 when none.
    unsigned long Code() const { return code_; }

private:
    texts::Message message_;
    unsigned long code_;
};

template <class T> using Result = std::expected<T, Failure>;

// "Could not <action>:" and the system's words for the error code on the next line.
Failure SystemFailure(texts::Message action, unsigned long code);
// The same for the calling thread's last error.
Failure LastFailure(texts::Message action);

// The system's own words for an error code, in English where the system has them.
std::string SystemErrorText(unsigned long code);

} // namespace os
