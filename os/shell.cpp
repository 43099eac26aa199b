#include "os/shell.h"

#include "os/text.h"

#include <cstdlib>
#include <windows.h>

#include <shellapi.h>

namespace os {

namespace {

std::wstring FullPath(const std::wstring& name) {
    DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) return name;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

} // namespace

StartResult Start(const std::string& name, Show show) {
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = path.c_str();
    info.nShow = show == Show::Hidden ? SW_HIDE : SW_SHOW;
    if (ShellExecuteExW(&info)) return {true, {}};
    return {false, SystemErrorText(GetLastError())};
}

void RemoveFile(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

void RemoveFolder(const std::string& path) { RemoveDirectoryW(Widen(path).c_str()); }

void Pause(unsigned milliseconds) { Sleep(milliseconds); }

void Exit(int status) { std::exit(status); }

void RestrictDllSearchToSystemFolder() {
    // Looked up, not imported: Windows 7 without its update lacks it, and one missing import
    // keeps the whole program from loading.
    using SetDefault = BOOL(WINAPI*)(DWORD);
    auto setDefault = reinterpret_cast<SetDefault>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Takes the current folder out of the search at least.
    SetDllDirectoryW(L"");
}

std::string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "Error " + std::to_string(code) + ".";
    return Narrow(text);
}

} // namespace os
