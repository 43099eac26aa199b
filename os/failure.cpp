#include "os/failure.h"

#include "os/text.h"

#include <windows.h>

namespace os {

Failure SystemFailure(std::string_view action, unsigned long code) {
    return Failure("Could not " + std::string(action) + ":\n" + SystemErrorText(code), code);
}

Failure LastFailure(std::string_view action) { return SystemFailure(action, GetLastError()); }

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
