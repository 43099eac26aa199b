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

StartResult Launch(const std::string& name, Show show, bool keepProcess) {
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (keepProcess ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpFile = path.c_str();
    info.nShow = show == Show::Hidden ? SW_HIDE : SW_SHOW;
    StartResult result;
    result.started = ShellExecuteExW(&info);
    if (!result.started) {
        DWORD error = GetLastError();
        result.reason = SystemErrorText(error);
        result.declined = error == ERROR_CANCELLED;
    }
    if (keepProcess) result.process.reset(info.hProcess);
    return result;
}

} // namespace

StartResult Start(const std::string& name, Show show) { return Launch(name, show, false); }

StartResult StartProcess(const std::string& name, Show show) { return Launch(name, show, true); }

unsigned long ExitStatus(const UniqueHandle& process) {
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.get(), &status);
    return status;
}

void RemoveFile(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

void RemoveFolder(const std::string& path) { RemoveDirectoryW(Widen(path).c_str()); }

void Exit(int status) { std::exit(status); }

void RestrictDllSearchToSystemFolder() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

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
