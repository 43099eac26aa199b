#include "support/temp_folder.h"

#include <stdexcept>
#include <windows.h>

namespace rig {

std::wstring MakeTempFolder(const std::wstring& prefix) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    for (unsigned attempt = GetTickCount();; ++attempt) {
        std::wstring folder =
            temp + prefix + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder + L"\\";
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("could not make a temporary folder, error " +
                                     std::to_string(GetLastError()));
    }
}

} // namespace rig
