#pragma once
// Starting programs and opening documents through the shell.
#include "os/failure.h"

#include <optional>
#include <string>

namespace os {

enum class Show { Normal, Hidden };

// Starts a program. A relative name is made absolute against the current folder first, so the
// shell never looks for it anywhere else. Does not wait for what it starts.
std::optional<Failure> Start(const std::string& program, Show show);
// Opens a document with the program associated with its type, the same way.
std::optional<Failure> Open(const std::string& document);

} // namespace os
