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

std::wstring ThisProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A name cut to the buffer fills it whole: try again with a larger one.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

namespace {
void (*beforeExit)(int) = nullptr;
} // namespace

void BeforeExit(void (*last)(int status)) { beforeExit = last; }

void Exit(int status) {
    if (beforeExit) beforeExit(status);
    std::exit(status);
}

} // namespace os
