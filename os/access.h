#pragma once
// Folders that only the user who runs the program, Administrators and SYSTEM may enter: full
// control for each, passed on to everything made inside, nothing inherited from above. A folder
// made in C:\ would otherwise let any local user change what is in it.
#include "os/failure.h"

#include <optional>
#include <string>
#include <windows.h>

namespace os {

// Makes the folder with that access list: true, or false when the name was taken already.
Result<bool> MakePrivateFolder(const std::string& path);

// Whether the object's owner is the user, Administrators or SYSTEM. The handle needs READ_CONTROL.
Result<bool> OwnedByUs(HANDLE object);

// Gives an existing folder, and what it holds that inherits, that access list.
std::optional<Failure> MakePrivate(const std::string& path);

} // namespace os
