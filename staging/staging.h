#pragma once
// The fixed staging folder on the local disk that the installation runs from, its clean-up
// before each installation, and the copy script that fills it again.
#include "os/failure.h"
#include "os/handles.h"
#include "os/script.h"

#include <array>
#include <optional>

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
    HANDLE Handle() const { return folder_.get(); }
    // The folder is not there, so there is nothing to hold.
    bool Missing() const { return missing_; }
    // Why the program must not work in the folder; empty when it may.
    const std::optional<os::Failure>& Refusal() const { return refusal_; }

private:
    os::UniqueFile folder_;
    bool missing_ = false;
    std::optional<os::Failure> refusal_;
};

// Deletes every leftover and then the folder itself, if that left it empty; failures to delete
// are silent, since there may be nothing to clean. A folder that must not be touched is refused,
// with nothing deleted.
std::optional<os::Failure> Clean();

// Makes the folder after the clean-up, with an access list that lets only the user,
// Administrators and SYSTEM change it. A folder the clean-up left (it holds what the list does not
// name) gets the same list when one of them owns it, and is refused otherwise. The hold keeps the
// folder from then on: it is to live until the setup program has started.
std::optional<os::Failure> MakeFolder(std::optional<Hold>& held);

// Starts the copy script, without a window, in the current folder.
std::optional<os::Failure> StartCopyScript(os::Script& script);

} // namespace staging
