#include "os/process.h"

#include <cstdlib>
#include <string>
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
    // The update that brings the search flags brings AddDllDirectory with them.
    if (!GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory"))
        return LoadSystemLibraryByPath(name);
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibraryByPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    // Altered search: what the DLL itself imports is looked for beside it, in the system folder,
    // before the program's folder.
    return LoadLibraryExW((std::wstring(folder) + L"\\" + name).c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
}

void Exit(int status) { std::exit(status); }

} // namespace os
