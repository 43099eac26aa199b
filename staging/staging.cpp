#include "staging/staging.h"

#include "os/files.h"
#include "os/shell.h"

#include <string>

namespace staging {

const std::array<const char*, 24> kLeftovers = {
    "Answer.ini",   "DISCPLAY.INF",  "welcome.exe",  "fillstage.bat", "DRVSET16.DLL",  "DRVSET32.dll",
    "modemport.inf", "pack1.cab",    "pack1.hdr",    "pack2.cab",     "brand.bmp",     "brand.ico",
    "firm.ico",     "panel.ini",     "LINECHECK.INI", "engine.ex_",   "catalog.bin",   "Install.exe",
    "script.inx",   "toolbox.exe",   "handbook.pdf", "booklet_a.pdf", "booklet_b.pdf", "readerkit.exe",
};

void Clean() {
    // One delete per name and no search: only what we know we put there goes.
    for (const char* name : kLeftovers) os::RemoveFile(std::string(kFolder) + name);
    os::RemoveFolder(kFolder);
}

std::optional<os::Failure> StartCopyScript() { return os::Start(kCopyScript, os::Show::Hidden); }

} // namespace staging
