#include "os/shell.h"

#include "os/text.h"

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

bool ShellStart(const std::string& name, Show show, UniqueHandle* process = nullptr) {
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (process ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpFile = path.c_str();
    info.nShow = show == Show::Hidden ? SW_HIDE : SW_SHOW;
    bool started = ShellExecuteExW(&info);
    if (process) process->reset(info.hProcess);
    return started;
}

} // namespace

std::optional<Failure> Start(const std::string& program, Show show) {
    if (ShellStart(program, show) || GetLastError() == ERROR_CANCELLED) return {};
    return LastFailure("start " + program);
}

std::optional<Failure> Start(const std::string& program, Show show, UniqueHandle& process) {
    if (!ShellStart(program, show, &process)) return LastFailure("start " + program);
    if (!process)
        return Failure("Could not start " + program + ":\nIt was not started as a program of its own.");
    return {};
}

unsigned long ExitStatus(const UniqueHandle& process) {
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.get(), &status);
    return status;
}

std::optional<Failure> Open(const std::string& document) {
    if (ShellStart(document, Show::Normal)) return {};
    return LastFailure("open " + document);
}

} // namespace os
