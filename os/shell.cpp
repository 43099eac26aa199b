#include "os/shell.h"

#include "os/files.h"
#include "os/process.h"
#include "os/text.h"

#include <windows.h>

#include <shellapi.h>

namespace os {

namespace {

bool ShellStart(const std::string& name) {
    // Loaded at the first start, not with the program: the shell's DLLs are a large part of a
    // start's memory, and most runs start nothing through the shell.
    // Looked up at each start, so that a failure leaves its own reason.
    auto shellExecuteEx =
        Lookup<decltype(ShellExecuteExW)>(LoadSystemLibrary(L"shell32.dll"), "ShellExecuteExW");
    if (!shellExecuteEx) return false;
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    return shellExecuteEx(&info);
}

} // namespace

std::optional<Failure> Start(const std::string& program) {
    if (ShellStart(program) || GetLastError() == ERROR_CANCELLED) return {};
    return LastFailure("start " + program);
}

std::optional<Failure> Open(const std::string& document) {
    if (ShellStart(document)) return {};
    return LastFailure("open " + document);
}

} // namespace os
