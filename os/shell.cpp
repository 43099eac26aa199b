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

bool ShellStart(const std::string& name, Show show) {
    std::wstring path = FullPath(Widen(name));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No shell error dialogs of its own: the caller reports. NOASYNC because callers may end
    // the process right after the start.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = path.c_str();
    info.nShow = show == Show::Hidden ? SW_HIDE : SW_SHOW;
    return ShellExecuteExW(&info);
}

} // namespace

std::optional<Failure> Start(const std::string& program, Show show) {
    if (ShellStart(program, show)) return {};
    return LastFailure("start " + program);
}

std::optional<Failure> Open(const std::string& document) {
    if (ShellStart(document, Show::Normal)) return {};
    return LastFailure("open " + document);
}

} // namespace os
