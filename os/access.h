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
// Administrators count only where that group is enabled in this program's token: otherwise the
// object may have an access list this program cannot change.
Result<bool> OwnedByUs(HANDLE object);

// Whether the object's owner is the user this program runs as, and nobody else: not
// Administrators, not SYSTEM. The handle needs READ_CONTROL.
Result<bool> OwnedByThisUser(HANDLE object);

// Whether this program runs as the system's own account (LocalSystem), as deployment tools run it.
bool RunsAsSystem();

// Whether this program runs with the rights of Administrators (elevated, where the system asks).
bool AdministratorsEnabled();

// How this program's token stands to elevation: an administrator's without elevation (Limited),
// elevated (Full), or neither (Default: a standard user's, or any where user account control is off).
Result<TOKEN_ELEVATION_TYPE> ReadElevationType();

// Makes the held object Administrators' (where that group is enabled in this program's token) and
// gives it the access list alone, nothing passed on to what it holds: nobody else may open it from
// now on. The handle needs WRITE_DAC, and WRITE_OWNER for the owner; the name is for the message.
std::optional<Failure> TakeOver(HANDLE object, const std::string& name);

// Enables this program's rights to read and write any file whatever its access list (backup and
// restore), where its token has them: an administrator's elevated copy does. Where it has not,
// opens get what the access lists give, and a refusal shows there.
void UseBackupRights();

// Gives the folder held, and what it holds that inherits, that access list. The handle needs
// READ_CONTROL and WRITE_DAC, asked by name: opened with MAXIMUM_ALLOWED, it would pass nothing on
// to what the folder holds. The name is for the message.
std::optional<Failure> MakePrivate(HANDLE folder, const std::string& name);

} // namespace os
