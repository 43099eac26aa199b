#pragma once
// The fixed staging folder on the local disk that the installation runs from: its clean-up before
// each installation, and its preparation, in which the copy script fills it again.
#include "medium/check.h"
#include "os/failure.h"
#include "os/handles.h"
#include "os/script.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace staging {

inline constexpr const char* kFolder = "C:\\dsl_tmp\\";
// Relative to the current folder, the installation package's.
inline constexpr const char* kCopyScript = ".\\fillstage.bat";

// What a previous run may have left in the folder, deleted in this order.
extern const std::array<const char*, 24> kLeftovers;

// The copy script has at least the time the preparation message has always given it, and on
// slow media as long as it takes, up to a bound.
inline constexpr std::chrono::seconds kLeastCopyTime{10};
inline constexpr std::chrono::minutes kCopyTimeBound{10};

// The staging folder, held so that nobody can rename, remove or replace it while the object
// lives. Any local user can make the folder, and as a link (junction or symbolic link) it
// would lead the clean-up, the answer file and the setup program into another folder: a link
// is refused.
class Hold {
public:
    // Holds the folder, or tells why the program must not work in it: it is a link, or this
    // account may not open it. A folder that is not there gives a hold of nothing.
    static os::Result<Hold> Open();
    HANDLE Handle() const { return folder_.get(); }
    // The folder is not there, so there is nothing to hold.
    bool Missing() const { return !folder_; }

private:
    explicit Hold(os::UniqueFile folder) : folder_(std::move(folder)) {}
    os::UniqueFile folder_;
};

// Deletes every leftover and then the folder itself, if that left it empty. A name that is not
// there is no failure, but one that stays (another program holds it open) is, once all the others
// are gone. A folder that must not be touched is refused, with nothing deleted.
std::optional<os::Failure> Clean();

// Makes the folder after the clean-up, with an access list that lets only the user,
// Administrators and SYSTEM change it. A folder the clean-up left (it holds what the list does not
// name) gets the same list when one of them owns it, and is refused otherwise. The hold keeps the
// folder from then on: it is to live until the setup program has started.
os::Result<Hold> MakeFolder();

// Starts the copy script, without a window.
os::Result<os::Script> StartCopyScript();

// Whether an earlier installation by another account left the folder: this account may not
// open it (its access list lets in only that account, Administrators and SYSTEM, and an
// administrator's program without elevation has no Administrators' rights), or it belongs to
// someone else.
bool LeftByAnotherAccount();

// The argument that has this program remove the folder and do nothing else: given to the copy
// started with administrator rights.
inline constexpr const char* kRemoveArgument = "/remove-staging-folder";
// What that copy does: removes the folder with everything in it, a link (in it or in its place)
// as a link, and nothing else. Its exit status: 0, or the system's error code;
// kElevationRequired, with nothing touched, where it runs without Administrators' rights.
unsigned long RemoveFolderAsAdministrator();
// ERROR_ELEVATION_REQUIRED, which this SDK's headers lack.
inline constexpr unsigned long kElevationRequired = 740;
// Starts this program with administrator rights (the system asks the user, over the window
// given) to remove the folder, and waits for it with the given wait. Where the system gives no
// such rights (user account control off, or a policy that refuses them), the failure says what
// the user can do instead.
using Wait = std::function<bool(HANDLE, std::chrono::milliseconds)>;
std::optional<os::Failure> RemoveWithAdministratorRights(HWND owner, const Wait& wait);

// The whole preparation of the folder for one installation: started once, then waited on. Where
// this program carries the list of the medium's files, nothing from the medium runs before it
// was checked: the copy script before it starts, the files it copies while it runs.
class Preparation {
public:
    // Checks the copy script and holds every file of the medium's list (relative to the current
    // folder, the medium's root), cleans the folder, makes it anew and holds it until the program
    // ends, and starts the copy script to fill it. With an empty list nothing is checked.
    std::optional<os::Failure> Start(const medium::List& list);
    // Checks the rest of the medium's listed files in slices, telling progress how far it got
    // after each, with a wait of no time between them to serve the user; then waits for the copy
    // script with the given wait, which serves the user meanwhile: at least kLeastCopyTime from
    // the start of Finish, at most kCopyTimeBound. A file that fails the check, or a script that
    // did not end in time, ends the script with all it started; one that did not end well is a
    // failure.
    using Progress = std::function<void(unsigned long long checked, unsigned long long total)>;
    std::optional<os::Failure> Finish(const Wait& wait, const Progress& progress);
    // Ends the copy script, with all it started.
    void Cancel();

private:
    std::optional<medium::Check> medium_;
    std::optional<Hold> folder_;
    std::optional<os::Script> copy_;
};

} // namespace staging
