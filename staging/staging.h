#pragma once
// The fixed staging folder on the local disk that the installation runs from: its preparation, in
// which it is emptied and the copy script fills it again, the check of what the copy script put
// there, and the hand-over to the setup program.
#include "answerfile/answerfile.h"
#include "medium/check.h"
#include "os/failure.h"
#include "os/files.h"
#include "os/handles.h"
#include "os/script.h"
#include "os/shell.h"
#include "os/worker.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace staging {

inline constexpr const char* kFolder = "C:\\dsl_tmp\\";
// Relative to the current folder, the installation package's.
inline constexpr const char* kCopyScript = ".\\fillstage.bat";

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
    // Holds the folder, or tells why the program must not work in it: it is a link or a file, or
    // this account may not open it. A folder that is not there gives a hold of nothing.
    static os::Result<Hold> Open();
    HANDLE Handle() const { return folder_.get(); }
    // The folder is not there, so there is nothing to hold.
    bool Missing() const { return !folder_; }

private:
    explicit Hold(os::UniqueFile folder) : folder_(std::move(folder)) {}
    os::UniqueFile folder_;
};

// Makes the folder, with an access list that lets only the user, Administrators and SYSTEM
// change it, and holds it. A folder already there gets the same list when one of them owns it,
// and is refused otherwise. Then empties it whole: an earlier installation's files would lie
// beside the new ones, where the setup program could take them for its own. A thing inside that
// another program holds open is named, and nothing is started. `removed` is told of each thing
// that went.
os::Result<Hold> MakeFolder(const os::Removed& removed = {});

// Starts the copy script, without a window.
os::Result<os::Script> StartCopyScript();

// Whether an earlier installation by another account left the folder: this account may not
// open it (its access list lets in only that account, Administrators and SYSTEM, and an
// administrator's program without elevation has no Administrators' rights), or it belongs to
// someone else.
bool LeftByAnotherAccount();

// A line for each thing removed, told to the note given: for the log.
using Note = std::function<void(const std::string& line)>;
os::Removed NoteRemoved(Note note);

// The argument that has this program remove the folder and do nothing else: given to the copy
// started with administrator rights.
inline constexpr const char* kRemoveArgument = "/remove-staging-folder";
// What that copy does: removes the folder with everything in it, a link (in it or in its place)
// as a link, and nothing else. Its exit status: 0, or the system's error code;
// kElevationRequired, with nothing touched, where it runs without Administrators' rights.
// `removed` is told of each thing inside that went.
unsigned long RemoveFolderAsAdministrator(const os::Removed& removed = {});
// ERROR_ELEVATION_REQUIRED, which this SDK's headers lack.
inline constexpr unsigned long kElevationRequired = 740;
// Starts this program with administrator rights (the system asks the user, over the window
// given) to remove the folder, and waits for it with the given wait. Where the system gives no
// such rights (user account control off, or a policy that refuses them), the failure says what
// the user can do instead.
using Wait = std::function<bool(HANDLE, std::chrono::milliseconds)>;
std::optional<os::Failure> RemoveWithAdministratorRights(HWND owner, const Wait& wait);

// What a failure of the medium's check carries as its code, whatever the system's reason: the
// installation package is not the one shipped.
inline constexpr unsigned long kMediumNotAsShipped = ERROR_INSTALL_PACKAGE_OPEN_FAILED;

// The whole preparation of the folder for one installation: started once, waited on, then handed
// over to the setup program. Where this program carries the list of the medium's files, nothing
// runs that was not checked: the copy script before it starts, and every file in the folder once
// it has ended. Every open and read of those files runs on a worker, while the given wait serves
// the user.
class Preparation {
public:
    // Each step's items, a line each, as they happen, for the log: what the emptying removed, and
    // each file of the check, passed or why not. Told on the worker.
    explicit Preparation(Note note = {}) : note_(std::move(note)) {}

    // Holds every file of the medium's list (relative to the current folder, the medium's root)
    // with its listed size, checks the copy script and holds it until it ends, makes the folder
    // anew, empty, holds it until the setup program has started, and starts the copy script to
    // fill it. With an empty list nothing is checked.
    std::optional<os::Failure> Start(const medium::List& list, const Wait& wait);
    // Waits for the copy script with the given wait, which serves the user meanwhile: at least
    // the least time from the start of Finish (kLeastCopyTime for a person reading the
    // preparation's message, none when nobody is there), at most kCopyTimeBound; a script that did not end
    // in time is ended with all it started, and one that did not end well is a failure. Then
    // checks the folder: every file in it must be a listed file of the same name, whole, telling
    // progress how far it got every tenth of a second.
    using Progress = std::function<void(unsigned long long checked, unsigned long long total)>;
    std::optional<os::Failure> Finish(const Wait& wait, const Progress& progress,
                                      std::chrono::milliseconds least);
    // Holds the folder as a copy script left it, and checks it as Finish does; for a configuration
    // window shown on its own.
    std::optional<os::Failure> Resume(const medium::List& list, const Wait& wait);
    // Appends the answer file through the handle that checked it, or makes it new in the folder
    // held, and starts the setup program there with the arguments given, in the way given. The
    // holds end then. The setup program's process, where the system gives one.
    os::Result<os::UniqueHandle> HandOver(answerfile::DriverKind kind,
                                          const answerfile::LineSettings& settings,
                                          const std::wstring& arguments, os::Asking asking);
    // Ends the copy script, with all it started, and asks the system to give up a read under way.
    void Cancel();

private:
    // The work on a worker, waited for with the wait; meanwhile is called every tenth of a second.
    std::optional<os::Failure> Aside(os::Worker::Work work, const Wait& wait,
                                     const std::function<void()>& meanwhile);
    // What the copy script put in the folder, held, and checked where there is a list.
    std::optional<os::Failure> CheckFolder(const Wait& wait, const Progress& progress);

    // A line for the note, where there is one.
    void Tell(const std::string& line) const;
    // Each file's check, as a line for the note.
    medium::Verdict NoteChecked() const;

    Note note_;
    medium::List list_;
    std::optional<medium::Check> medium_, staged_;
    std::optional<Hold> folder_;
    std::optional<os::Script> copy_;
    std::optional<os::Worker> worker_;
    std::atomic<unsigned long long> checked_ = 0, total_ = 0;
};

} // namespace staging
