#include "staging/staging.h"

#include "os/access.h"
#include "os/files.h"
#include "os/shell.h"
#include "os/text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace staging {

namespace {

// The folder itself: without the final backslash, which would name what a link leads to.
std::string Itself() {
    std::string_view folder = kFolder;
    return std::string(folder.substr(0, folder.size() - 1));
}

// What a failure to remove names: the path of "Could not remove PATH:", or of whatever else the
// walk could not do to it.
texts::Message InUse(const os::Failure& failure) {
    const texts::Message& text = failure.Text();
    if (text.Which() != IDS_COULD_NOT || text.Arguments().empty()) return text;
    const texts::Message& action = text.Arguments().front();
    return action.Arguments().empty() ? action : action.Arguments().front();
}

texts::Message Staging(texts::Id id) { return texts::Named(id, kFolder); }

} // namespace

os::Result<Hold> Hold::Open() {
    std::wstring path = os::Widen(Itself());
    // The link itself, not where it leads. Without delete sharing the folder cannot be renamed or
    // removed while held, so no link can take its name.
    // FILE_LIST_DIRECTORY: an open for attributes alone takes part in no sharing check, and
    // would hold nothing.
    // WRITE_DAC: the list that makes it private goes on what was held and checked.
    HANDLE handle =
        CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | WRITE_DAC,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Hold(os::UniqueFile());
        return std::unexpected(os::SystemFailure(Staging(IDS_OPEN_STAGING), error));
    }
    Hold held{os::UniqueFile(handle)};
    // Asked by name, now that the name can no longer change hands.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(os::LastFailure(Staging(IDS_READ_STAGING)));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return std::unexpected(os::Failure(Staging(IDS_STAGING_LINK)));
    // Asked of the handle: a file in its place, a hard link to one kept elsewhere say, is no folder
    // to make private or empty.
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &kind, sizeof kind))
        return std::unexpected(os::LastFailure(Staging(IDS_READ_STAGING)));
    if (!(kind.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(os::Failure(Staging(IDS_STAGING_FILE)));
    return held;
}

os::Result<Hold> MakeFolder(const os::Removed& removed) {
    auto made = os::MakePrivateFolder(Itself());
    if (!made) return std::unexpected(made.error());
    auto held = Hold::Open();
    if (!held) return held;
    if (held->Missing())
        return std::unexpected(os::SystemFailure(Staging(IDS_MAKE_STAGING), ERROR_FILE_NOT_FOUND));
    if (!*made) {
        auto ours = os::OwnedByUs(held->Handle());
        if (!ours) return std::unexpected(ours.error());
        if (!*ours) return std::unexpected(os::Failure(Staging(IDS_STAGING_OTHER_USER)));
        if (auto failure = os::MakePrivate(held->Handle(), Itself())) return std::unexpected(*failure);
    }
    if (auto failure = os::EmptyFolder(held->Handle(), Itself(), removed)) {
        // The copy script would write beside it, or the setup program run what another program
        // can still change.
        if (failure->Code() == ERROR_SHARING_VIOLATION || failure->Code() == ERROR_LOCK_VIOLATION)
            return std::unexpected(
                os::Failure(texts::Message(IDS_IN_USE, {InUse(*failure)}), failure->Code()));
        return std::unexpected(os::Failure(texts::Message(IDS_NOTHING_STARTED, {failure->Text()})));
    }
    return held;
}

os::Result<os::Script> StartCopyScript() { return os::Script::Start(kCopyScript); }

bool LeftByAnotherAccount() {
    auto folder = Hold::Open();
    if (!folder) return folder.error().Code() == ERROR_ACCESS_DENIED;
    if (folder->Missing()) return false;
    auto ours = os::OwnedByUs(folder->Handle());
    return ours && !*ours;
}

os::Removed NoteRemoved(Note note) {
    return [note = std::move(note)](const std::wstring& path) { note("Removed " + os::Narrow(path)); };
}

unsigned long RemoveFolderAsAdministrator(const os::Removed& removed) {
    // Without them (user account control off starts this copy as the user) it could do no more
    // than the user, and its refusal would read as a bare "Access is denied".
    if (!os::AdministratorsEnabled()) return kElevationRequired;
    auto failure = os::RemoveTree(Itself(), removed);
    if (!failure) return 0;
    return failure->Code() ? failure->Code() : ERROR_GEN_FAILURE;
}

namespace {

// The system gives this program no administrator rights: worded for who the user is.
os::Failure NoAdministratorRights() {
    auto type = os::ReadElevationType();
    return os::Failure(
        Staging(type && *type == TokenElevationTypeLimited ? IDS_RIGHTS_REFUSED : IDS_NO_RIGHTS_FOR_ACCOUNT),
        ERROR_ACCESS_DENIED);
}

// A failure of the medium's check, as the user reads it and a deployment tool counts it.
os::Failure NotAsShipped(const os::Failure& failure) {
    return os::Failure(texts::Message(IDS_TWO_SENTENCES, {failure.Text(), IDS_INSTALL_AGAIN}),
                       kMediumNotAsShipped);
}

} // namespace

std::optional<os::Failure> RemoveWithAdministratorRights(HWND owner, const Wait& wait) {
    const texts::Message action = Staging(IDS_REMOVE_STAGING_ELEVATED);
    auto copy = os::StartThisProgramElevated(kRemoveArgument, owner);
    if (!copy) {
        // A policy that refuses standard users' requests refuses the start itself.
        if (copy.error().Code() == ERROR_ACCESS_DENIED) return NoAdministratorRights();
        if (copy.error().Code() != ERROR_CANCELLED) return copy.error();
        return os::Failure(Staging(IDS_RIGHTS_NOT_GIVEN), ERROR_CANCELLED);
    }
    if (!wait(copy->get(), std::chrono::minutes(5))) return os::SystemFailure(action, WAIT_TIMEOUT);
    DWORD status = ERROR_GEN_FAILURE;
    GetExitCodeProcess(copy->get(), &status);
    if (status == kElevationRequired) return NoAdministratorRights();
    if (status != 0) return os::SystemFailure(action, status);
    return {};
}

std::optional<os::Failure> Preparation::Aside(os::Worker::Work work, const Wait& wait,
                                              const std::function<void()>& meanwhile) {
    auto worker = os::Worker::Start(std::move(work));
    if (!worker) return worker.error();
    worker_.emplace(std::move(*worker));
    while (!wait(worker_->Thread(), std::chrono::milliseconds(100)))
        if (meanwhile) meanwhile();
    auto outcome = worker_->Outcome();
    worker_.reset();
    return outcome;
}

std::optional<os::Failure> Preparation::Start(const medium::List& list, const Wait& wait) {
    list_ = list;
    // Its name without ".\\", as the list names it.
    const std::string script(std::string_view(kCopyScript).substr(2));
    return Aside(
        [&]() -> std::optional<os::Failure> {
            auto check = medium::Check::Open(list_, NoteChecked());
            if (!check) return NotAsShipped(check.error());
            if (!list_.empty()) Tell("The medium's files opened and held, each of its listed size.");
            if (auto failure = check->CheckNow(script)) return NotAsShipped(*failure);
            medium_ = std::move(*check);
            unsigned removed = 0;
            auto folder = MakeFolder(NoteRemoved([&](const std::string& line) {
                ++removed;
                Tell(line);
            }));
            if (!folder) {
                Tell(std::string("The clean-up of the staging folder ") + kFolder +
                     " stopped: " + folder.error().what());
                return folder.error();
            }
            Tell(std::string("The staging folder ") + kFolder + " made private and emptied: " +
                 (removed ? std::to_string(removed) + (removed == 1 ? " thing" : " things") + " removed."
                          : "it held nothing."));
            folder_ = std::move(*folder);
            // Here too: cmd takes a while to start, and the window answers meanwhile.
            auto copy = StartCopyScript();
            // Without the copy script there is nothing to install from.
            if (!copy) return copy.error();
            copy_ = std::move(*copy);
            return {};
        },
        wait, {});
}

void Preparation::Cancel() {
    if (worker_) {
        worker_->CancelRead();
        // What the worker starts is its own until it ends: a script started but not yet in its job
        // would outlive this program. A worker held in a read by a slow disc has started nothing.
        if (WaitForSingleObject(worker_->Thread(), 500) != WAIT_OBJECT_0) return;
    }
    if (copy_) copy_->End();
}

std::optional<os::Failure> Preparation::Finish(const Wait& wait, const Progress& progress,
                                               std::chrono::milliseconds least) {
    auto start = std::chrono::steady_clock::now();
    if (!wait(copy_->Process(), kCopyTimeBound)) {
        copy_->End();
        return os::Failure(
            texts::Named(IDS_COPY_TIMEOUT, kCopyScript, std::to_string(kCopyTimeBound.count())));
    }
    if (unsigned long status = copy_->ExitStatus(); status != 0)
        return os::Failure(texts::Named(IDS_COPY_STATUS, kCopyScript, std::to_string(status), kFolder));
    copy_->Release();
    if (auto failure = CheckFolder(wait, progress)) return failure;
    auto waited = std::chrono::steady_clock::now() - start;
    if (waited < least) wait(nullptr, std::chrono::ceil<std::chrono::milliseconds>(least - waited));
    return {};
}

std::optional<os::Failure> Preparation::Resume(const medium::List& list, const Wait& wait) {
    list_ = list;
    auto folder = Hold::Open();
    if (!folder) return folder.error();
    if (folder->Missing()) return os::SystemFailure(Staging(IDS_OPEN_STAGING), ERROR_PATH_NOT_FOUND);
    folder_ = std::move(*folder);
    return CheckFolder(wait, {});
}

void Preparation::Tell(const std::string& line) const {
    if (note_) note_(line);
}

medium::Verdict Preparation::NoteChecked() const {
    if (!note_) return {};
    return [this](const std::string& path, const os::Failure* failure) {
        note_(failure ? path + " failed the check: " + failure->what()
                      : path + " passed the check: its size and SHA-256 are the listed ones.");
    };
}

std::optional<os::Failure> Preparation::CheckFolder(const Wait& wait, const Progress& progress) {
    auto open = [&]() -> std::optional<os::Failure> {
        // The copy script has read what it copies; the copies are what is checked from now on.
        // Let go here: closing a file on a slow disc can take as long as reading it.
        medium_.reset();
        auto check = medium::Check::OpenStaged(list_, folder_->Handle(), Itself(),
                                               answerfile::kAnswerFileName, NoteChecked());
        if (!check) return check.error();
        staged_ = std::move(*check);
        total_ = staged_->Total();
        return staged_->Finish([&] { checked_ = staged_->Checked(); });
    };
    // Only the counts cross from the worker while it runs.
    auto failure = Aside(open, wait, [&] {
        if (total_ && progress) progress(checked_, total_);
    });
    if (failure) return NotAsShipped(*failure);
    return {};
}

os::Result<os::UniqueHandle> Preparation::HandOver(answerfile::DriverKind kind,
                                                   const answerfile::LineSettings& settings,
                                                   const std::wstring& arguments, os::Asking asking) {
    const std::string folder = kFolder;
    const std::string answers = folder + answerfile::kAnswerFileName;
    os::UniqueFile made;
    HANDLE file = staged_ ? staged_->Held(answerfile::kAnswerFileName) : nullptr;
    if (!file) {
        // Made in the folder held, new: nothing else can have put it there since the check.
        auto created = os::OpenInside(folder_->Handle(), os::Widen(answerfile::kAnswerFileName),
                                      texts::Named(IDS_WRITE, answers), GENERIC_READ | FILE_APPEND_DATA,
                                      FILE_SHARE_READ, FILE_NON_DIRECTORY_FILE, FILE_CREATE);
        if (!created) return std::unexpected(created.error());
        made = std::move(*created);
        file = made.get();
    }
    // A setup program started without its answers would install the wrong line.
    if (auto failure = answerfile::Append(file, answers, kind, settings)) return std::unexpected(*failure);
    auto started = os::StartProgram(folder + answerfile::kSetupProgramName, arguments, asking);
    staged_.reset();
    folder_.reset();
    return started;
}

} // namespace staging
