#pragma once
// The fixed staging folder on the local disk that the installation runs from, its clean-up
// before each installation, and the copy script that fills it again.
#include "os/shell.h"

#include <array>
#include <string>

namespace staging {

inline constexpr const char* kFolder = "C:\\dsl_tmp\\";
// Relative to the current folder, the installation package's.
inline constexpr const char* kCopyScript = ".\\fillstage.bat";

// What a previous run may have left in the folder, deleted in this order.
extern const std::array<const char*, 24> kLeftovers;

// The staging folder, held so that nobody can rename, remove or replace it while the object
// lives. Any local user can make the folder, and as a link (junction or symbolic link) it
// would lead the clean-up, the answer file and the setup program into another folder: a link
// is refused.
class Hold {
public:
    Hold();
    // The folder is not there, so there is nothing to hold.
    bool Missing() const { return missing_; }
    // Why the program must not work in the folder, for the user; empty when it may.
    const std::string& Refusal() const { return refusal_; }

private:
    os::UniqueHandle folder_;
    bool missing_ = false;
    std::string refusal_;
};

// Deletes every leftover and then the folder itself, if that left it empty; failures to delete
// are silent, since there may be nothing to clean. Returns the refusal of a folder that must not
// be touched, with nothing deleted; empty otherwise.
std::string Clean();

// Starts the copy script hidden and hands back its process.
os::StartResult StartCopyScript();

} // namespace staging
