// Stands for an outside program (installer, setup program, document viewer): records how it
// was started, one line per start, and ends: with the status WELCOME_STUB_STATUS names, where it
// is set, as a setup program asking for a restart would.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::wstring LogPath() {
    wchar_t fromEnvironment[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"WELCOME_STUB_LOG", fromEnvironment, MAX_PATH)) return fromEnvironment;
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"starts.log";
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), DWORD(program.size())));
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetCurrentDirectoryW(DWORD(folder.size()), folder.data()));
    std::wstring line = program + L"\t" + folder + L"\t" + GetCommandLineW() + L"\n";

    FILE* log = _wfopen(LogPath().c_str(), L"ab");
    if (!log) return 2;
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), utf8.data(), int(utf8.size()), nullptr,
                        nullptr);
    bool written = fwrite(utf8.data(), 1, utf8.size(), log) == utf8.size();
    if (fclose(log) != 0 || !written) return 2;
    wchar_t status[16] = {};
    return GetEnvironmentVariableW(L"WELCOME_STUB_STATUS", status, 16) ? _wtoi(status) : 0;
}
