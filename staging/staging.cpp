#include "staging/staging.h"

#include "os/access.h"
#include "os/files.h"
#include "os/shell.h"
#include "os/text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace staging {

const std::array<const char*, 24> kLeftovers = {
    "Answer.ini",    "DISCPLAY.INF", "welcome.exe",   "fillstage.bat", "DRVSET16.DLL",  "DRVSET32.dll",
    "modemport.inf", "pack1.cab",    "pack1.hdr",     "pack2.cab",     "brand.bmp",     "brand.ico",
    "firm.ico",      "panel.ini",    "LINECHECK.INI", "engine.ex_",    "catalog.bin",   "Install.exe",
    "script.inx",    "toolbox.exe",  "handbook.pdf",  "booklet_a.pdf", "booklet_b.pdf", "readerkit.exe",
};

namespace {

// The folder itself: without the final backslash, which would name what a link leads to.
std::string Itself() {
    std::string_view folder = kFolder;
    return std::string(folder.substr(0, folder.size() - 1));
}

} // namespace

os::Result<Hold> Hold::Open() {
    std::wstring path = os::Widen(Itself());
    // The link itself, not where it leads. Without delete sharing the folder cannot be renamed or
    // removed while held, so no link can take its name.
    // FILE_LIST_DIRECTORY: an open for attributes alone takes part in no sharing check, and
    // would hold nothing.
    HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Hold(os::UniqueFile());
        return std::unexpected(os::SystemFailure(std::string("open the staging folder ") + kFolder, error));
    }
    Hold held{os::UniqueFile(handle)};
    // Asked by name, now that the name can no longer change hands.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(os::LastFailure(std::string("read the staging folder ") + kFolder));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return std::unexpected(
            os::Failure(std::string("The staging folder ") + kFolder +
                        " is a link to another place, not a folder of its own. Nothing was deleted or "
                        "started there. Remove the link and start the installation again."));
    return held;
}

std::optional<os::Failure> Clean() {
    {
        auto folder = Hold::Open();
        if (!folder) return folder.error();
        // A missing folder has nothing to clean, and one made from now on is not ours to clean.
        if (folder->Missing()) return {};
        // One delete per name and no search: only what we know we put there goes.
        std::optional<os::Failure> first;
        for (const char* name : kLeftovers) {
            std::string path = std::string(kFolder) + name;
            auto failure = os::RemoveFile(folder->Handle(), name, path);
            if (!failure || first) continue;
            // The copy script would write into it, or the setup program run what another program
            // can still change.
            if (failure->Code() == ERROR_SHARING_VIOLATION || failure->Code() == ERROR_LOCK_VIOLATION)
                first =
                    os::Failure(path + " is in use by another program: close it and start the installation "
                                       "again. Nothing was started.");
            else
                first = os::Failure(std::string(failure->what()) + "\nNothing was started.");
        }
        if (first) return first;
    }
    os::RemoveFolder(Itself());
    return {};
}

os::Result<Hold> MakeFolder() {
    auto made = os::MakePrivateFolder(Itself());
    if (!made) return std::unexpected(made.error());
    auto held = Hold::Open();
    if (!held) return held;
    if (held->Missing())
        return std::unexpected(
            os::SystemFailure(std::string("make the staging folder ") + kFolder, ERROR_FILE_NOT_FOUND));
    if (*made) return held;
    auto ours = os::OwnedByUs(held->Handle());
    if (!ours) return std::unexpected(ours.error());
    if (!*ours)
        return std::unexpected(os::Failure(
            std::string("The staging folder ") + kFolder +
            " belongs to another user of this computer, who could change the installation files "
            "in it. Nothing was started. Have the folder removed and start the installation again."));
    if (auto failure = os::MakePrivate(Itself())) return std::unexpected(*failure);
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

unsigned long RemoveFolderAsAdministrator() {
    // Without them (user account control off starts this copy as the user) it could do no more
    // than the user, and its refusal would read as a bare "Access is denied".
    if (!os::AdministratorsEnabled()) return kElevationRequired;
    auto failure = os::RemoveTree(Itself());
    if (!failure) return 0;
    return failure->Code() ? failure->Code() : ERROR_GEN_FAILURE;
}

namespace {

// The system gives this program no administrator rights: worded for who the user is.
os::Failure NoAdministratorRights() {
    const std::string folder = kFolder;
    auto type = os::ReadElevationType();
    const std::string why =
        type && *type == TokenElevationTypeLimited
            ? "Windows refused administrator rights to this program, although this account is an "
              "administrator's. Have an administrator remove "
            : "This account cannot get administrator rights on this computer (user account control is "
              "off, or a policy refuses them to standard users). Install from an administrator's account, "
              "or have an administrator remove ";
    return os::Failure("The staging folder " + folder + " stays as it is and nothing was installed. " + why +
                           folder + " and start the installation again.",
                       ERROR_ACCESS_DENIED);
}

} // namespace

std::optional<os::Failure> RemoveWithAdministratorRights(HWND owner, const Wait& wait) {
    const std::string action =
        std::string("remove the staging folder ") + kFolder + " with administrator rights";
    auto copy = os::StartThisProgramElevated(kRemoveArgument, owner);
    if (!copy) {
        // A policy that refuses standard users' requests refuses the start itself.
        if (copy.error().Code() == ERROR_ACCESS_DENIED) return NoAdministratorRights();
        if (copy.error().Code() != ERROR_CANCELLED) return copy.error();
        return os::Failure(
            std::string("Administrator rights were not given, so the staging folder ") + kFolder +
                " stays as it is and nothing was installed. Have an administrator remove it, or "
                "install from the account that installed before.",
            ERROR_CANCELLED);
    }
    if (!wait(copy->get(), std::chrono::minutes(5))) return os::SystemFailure(action, WAIT_TIMEOUT);
    DWORD status = ERROR_GEN_FAILURE;
    GetExitCodeProcess(copy->get(), &status);
    if (status == kElevationRequired) return NoAdministratorRights();
    if (status != 0) return os::SystemFailure(action, status);
    return {};
}

std::optional<os::Failure> Preparation::Start(const medium::List& list) {
    auto check = medium::Check::Open(list);
    if (!check) return os::Failure(std::string(check.error().what()) + " " + medium::kInstallAgain);
    // Its name without ".\\", as the list names it.
    if (auto failure = check->CheckNow(std::string_view(kCopyScript).substr(2)))
        return os::Failure(std::string(failure->what()) + " " + medium::kInstallAgain);
    medium_ = std::move(*check);
    if (auto refusal = Clean()) return refusal;
    auto folder = MakeFolder();
    if (!folder) return folder.error();
    folder_ = std::move(*folder);
    // Without the copy script there is nothing to install from.
    auto copy = StartCopyScript();
    if (!copy) return copy.error();
    copy_ = std::move(*copy);
    return {};
}

void Preparation::Cancel() {
    if (copy_) copy_->End();
}

std::optional<os::Failure> Preparation::Finish(const Wait& wait, const Progress& progress) {
    auto start = std::chrono::steady_clock::now();
    std::chrono::milliseconds bound = kCopyTimeBound;
    if (!medium_->Done()) {
        progress(medium_->Checked(), medium_->Total());
        if (auto failure = medium_->Finish([&] {
                progress(medium_->Checked(), medium_->Total());
                wait(nullptr, std::chrono::milliseconds(0));
            })) {
            copy_->End();
            return os::Failure(std::string(failure->what()) + " " + medium::kInstallAgain);
        }
        bound = std::max(
            bound - std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start),
            std::chrono::milliseconds(0));
    }
    if (!wait(copy_->Process(), bound)) {
        copy_->End();
        return os::Failure(std::string("The copy script ") + kCopyScript + " did not finish within " +
                           std::to_string(kCopyTimeBound.count()) + " minutes. The installation stops.");
    }
    if (unsigned long status = copy_->ExitStatus(); status != 0)
        return os::Failure(std::string("The copy script ") + kCopyScript + " ended with status " +
                           std::to_string(status) + ", so the installation files in " + kFolder +
                           " may be incomplete. The installation stops.");
    copy_->Release();
    auto waited = std::chrono::steady_clock::now() - start;
    if (waited < kLeastCopyTime)
        wait(nullptr, std::chrono::ceil<std::chrono::milliseconds>(kLeastCopyTime - waited));
    return {};
}

} // namespace staging
