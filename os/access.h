#pragma once
// Folders that only the user who runs the program, Administrators and SYSTEM may enter: full
// control for each, passed on to everything made inside, nothing inherited from above. A folder
// made in C:\ would otherwise let any local user change what is in it.
#include "os/failure.h"

#include <optional>
#include <string>
#include <windows.h>

namespace os {

// Makes the folder with that access list. made is false when the name was taken already.
std::optional<Failure> MakePrivateFolder(const std::string& path, bool& made);

// Whether the object's owner is the user, Administrators or SYSTEM. The handle needs READ_CONTROL.
std::optional<Failure> OwnedByUs(HANDLE object, bool& ours);

// Gives an existing folder, and what it holds that inherits, that access list.
std::optional<Failure> MakePrivate(const std::string& path);

} // namespace os
