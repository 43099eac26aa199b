#include "os/process.h"

#include <cstdlib>
#include <windows.h>

namespace os {

void RestrictDllSearchToSystemFolder() {
    // Looked up, not imported: Windows 7 without its update lacks it, and one missing import
    // keeps the whole program from loading.
    auto setDefault =
        Lookup<BOOL WINAPI(DWORD)>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Takes the current folder out of the search at least.
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    // Windows 7 without its update refuses the flag: then nothing is loaded, never something
    // found elsewhere.
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void Exit(int status) { std::exit(status); }

} // namespace os
