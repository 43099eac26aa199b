#include "os/shell.h"

#include "os/files.h"
#include "os/process.h"
#include "os/text.h"

#include <windows.h>

#include <shellapi.h>

namespace os {

namespace {

bool Execute(SHELLEXECUTEINFOW& info) {
    // Loaded at the first start, not with the program: the shell's DLLs are a large part of a
    // start's memory, and most runs start nothing through the shell.
    // Looked up at each start, so that a failure leaves its own reason.
    auto shellExecuteEx =
        Lookup<decltype(ShellExecuteExW)>(LoadSystemLibrary(L"shell32.dll"), "ShellExecuteExW");
    if (!shellExecuteEx) return false;
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask |= SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.nShow = SW_SHOW;
    return shellExecuteEx(&info);
}

bool ShellStart(const std::string& name, const std::wstring& parameters = {}, HANDLE* process = nullptr) {
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.lpFile = path.c_str();
    if (!parameters.empty()) info.lpParameters = parameters.c_str();
    if (process) info.fMask = SEE_MASK_NOCLOSEPROCESS;
    if (!Execute(info)) return false;
    if (process) *process = info.hProcess;
    return true;
}

} // namespace

std::optional<Failure> Start(const std::string& program) {
    if (ShellStart(program) || GetLastError() == ERROR_CANCELLED) return {};
    return LastFailure(texts::Named(IDS_START, program));
}

Result<UniqueHandle> StartProgram(const std::string& program, const std::wstring& arguments, Asking asking) {
    if (asking == Asking::Allowed) {
        HANDLE process = nullptr;
        if (ShellStart(program, arguments, &process) || GetLastError() == ERROR_CANCELLED)
            return UniqueHandle(process);
        return std::unexpected(LastFailure(texts::Named(IDS_START, program)));
    }
    // CreateProcess never asks: where the program needs rights this one lacks, it fails.
    std::wstring line = L"\"" + FullPath(Widen(program)) + L"\"";
    if (!arguments.empty()) line += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return std::unexpected(LastFailure(texts::Named(IDS_START, program)));
    CloseHandle(info.hThread);
    return UniqueHandle(info.hProcess);
}

std::optional<Failure> Open(const std::string& document) {
    if (ShellStart(document)) return {};
    return LastFailure(texts::Named(IDS_OPEN, document));
}

Result<UniqueHandle> StartThisProgramElevated(const std::string& arguments, HWND owner) {
    std::wstring self = ThisProgramFile();
    if (self.empty()) return std::unexpected(LastFailure(IDS_FIND_THIS_PROGRAM));
    std::wstring parameters = Widen(arguments);
    SHELLEXECUTEINFOW info{};
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = self.c_str();
    info.lpParameters = parameters.c_str();
    const texts::Message action(IDS_START_ELEVATED);
    if (!Execute(info)) return std::unexpected(LastFailure(action));
    if (!info.hProcess) return std::unexpected(SystemFailure(action, ERROR_INVALID_HANDLE));
    return UniqueHandle(info.hProcess);
}

} // namespace os
