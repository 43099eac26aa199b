#include "staging/staging.h"

#include "os/access.h"
#include "os/files.h"
#include "os/text.h"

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

Hold::Hold() {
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
        missing_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!missing_) refusal_ = os::SystemFailure(std::string("open the staging folder ") + kFolder, error);
        return;
    }
    folder_.reset(handle);
    // Asked by name, now that the name can no longer change hands.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        refusal_ = os::LastFailure(std::string("read the staging folder ") + kFolder);
    else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        refusal_ = os::Failure(std::string("The staging folder ") + kFolder +
                               " is a link to another place, not a folder of its own. Nothing was deleted or "
                               "started there. Remove the link and start the installation again.");
}

std::optional<os::Failure> Clean() {
    {
        Hold folder;
        if (folder.Refusal()) return folder.Refusal();
        // A missing folder has nothing to clean, and one made from now on is not ours to clean.
        if (folder.Missing()) return {};
        // One delete per name and no search: only what we know we put there goes.
        for (const char* name : kLeftovers) os::RemoveFile(std::string(kFolder) + name);
    }
    os::RemoveFolder(Itself());
    return {};
}

std::optional<os::Failure> MakeFolder(std::optional<Hold>& held) {
    bool made = false;
    if (auto failure = os::MakePrivateFolder(Itself(), made)) return failure;
    held.emplace();
    if (held->Refusal()) return held->Refusal();
    if (held->Missing())
        return os::SystemFailure(std::string("make the staging folder ") + kFolder, ERROR_FILE_NOT_FOUND);
    if (made) return {};
    bool ours = false;
    if (auto failure = os::OwnedByUs(held->Handle(), ours)) return failure;
    if (!ours)
        return os::Failure(
            std::string("The staging folder ") + kFolder +
            " belongs to another user of this computer, who could change the installation files "
            "in it. Nothing was started. Have the folder removed and start the installation again.");
    return os::MakePrivate(Itself());
}

std::optional<os::Failure> StartCopyScript(os::Script& script) { return script.Start(kCopyScript); }

} // namespace staging
