#pragma once
// Accounts, who owns a file or folder, and who may change it, read with the system's own calls
// rather than the program's.
#include "os/handles.h"

#include <filesystem>
#include <set>
#include <string>
#include <windows.h>

namespace rig {

// An account as text ("S-1-5-..."), and the one this process runs as.
std::wstring SidText(PSID sid);
std::wstring UserSid();

// Gives a file or folder to another user, where this can be done: under Wine run as root, which
// shows what another Unix user owns as another account's. False where it could not.
bool GiveToAnotherUser(const std::wstring& path);
inline const char* const kNoOtherOwner =
    "no other account can be given a folder here: under Wine only when run as root (another Unix user); "
    "on Windows a test has no such way";

// Whether Administrators is enabled in this thread's token, as its groups say.
bool AdministratorsEnabled();

// Gives a file or folder to Administrators, where this account can: with that group enabled in its
// token (elevated), or under Wine. False where it could not.
bool GiveToAdministrators(const std::wstring& path);

// This process's token with Administrators only to deny, as a standard user's program runs, or
// an administrator's without elevation. Throws where that cannot be had.
os::UniqueHandle TokenWithoutAdministrators();

// This thread, while the object lives, with Administrators only to deny, as an administrator's
// program runs without elevation. Throws where that cannot be had.
class WithoutAdministrators {
public:
    WithoutAdministrators();
    ~WithoutAdministrators();
    WithoutAdministrators(const WithoutAdministrators&) = delete;
    WithoutAdministrators& operator=(const WithoutAdministrators&) = delete;

private:
    os::UniqueHandle token_;
};

// Who may change a file or folder, as its security descriptor says when read back.
struct Access {
    std::set<std::wstring> writers; // accounts allowed any right to change it or what it holds
    bool isProtected = false;
    bool inherits = false; // any entry came from above
};

// Throws when the descriptor cannot be read.
Access ReadAccess(const std::filesystem::path& path);

// Who owns a file or folder and its whole access list, as text ("O:...D:..."), to compare before
// and after. Throws when the descriptor cannot be read.
std::wstring OwnerAndAccess(const std::filesystem::path& path);

} // namespace rig
