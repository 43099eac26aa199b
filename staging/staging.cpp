#include "staging/staging.h"

#include "os/text.h"

#include <windows.h>

namespace staging {

const std::array<const char*, 24> kLeftovers = {
    "Answer.ini",   "DISCPLAY.INF",  "welcome.exe",  "fillstage.bat", "DRVSET16.DLL",  "DRVSET32.dll",
    "modemport.inf", "pack1.cab",    "pack1.hdr",    "pack2.cab",     "brand.bmp",     "brand.ico",
    "firm.ico",     "panel.ini",     "LINECHECK.INI", "engine.ex_",   "catalog.bin",   "Install.exe",
    "script.inx",   "toolbox.exe",   "handbook.pdf", "booklet_a.pdf", "booklet_b.pdf", "readerkit.exe",
};

Hold::Hold() {
    // Without the final backslash, which would name what a link leads to.
    std::wstring path = os::Widen(std::string_view(kFolder).substr(0, std::string_view(kFolder).size() - 1));
    // The link itself, not where it leads. Without delete sharing the folder cannot be renamed or
    // removed while held, so no link can take its name.
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        missing_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!missing_)
            refusal_ = std::string("Could not open the staging folder ") + kFolder + ": " + os::SystemErrorText(error);
        return;
    }
    folder_.reset(folder);
    // Asked by name, now that the name can no longer change hands.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        refusal_ = std::string("Could not read the staging folder ") + kFolder + ": " +
                   os::SystemErrorText(GetLastError());
    else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        refusal_ = std::string("The staging folder ") + kFolder +
                   " is a link to another place, not a folder of its own. Nothing was deleted or started there. "
                   "Remove the link and start the installation again.";
}

std::string Clean() {
    {
        Hold folder;
        if (!folder.Refusal().empty()) return folder.Refusal();
        // A missing folder has nothing to clean, and one made from now on is not ours to clean.
        if (folder.Missing()) return {};
        // One delete per name and no search: only what we know we put there goes.
        for (const char* name : kLeftovers) os::RemoveFile(std::string(kFolder) + name);
    }
    os::RemoveFolder(kFolder);
    return {};
}

os::StartResult StartCopyScript() {
    os::StartResult start = os::StartProcess(kCopyScript, os::Show::Hidden);
    if (start.started && !start.process) {
        // Handed to something already running: there would be no telling when it is done.
        start.started = false;
        start.reason = "It did not start as a program of its own.";
    }
    return start;
}

} // namespace staging
