#include "support/wine.h"

#include <cstring>
#include <windows.h>

namespace rig {

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"); }

void RunOnUnixSide(const char* program, const wchar_t* options, const std::vector<std::wstring>& paths) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    using DosName = wchar_t*(CDECL*)(const char*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Through void(*)(), the type-erased function pointer, as GetProcAddress results are used.
    using Erased = void (*)();
    auto find = [&](const char* name) { return reinterpret_cast<Erased>(GetProcAddress(kernel, name)); };
    auto unixName = reinterpret_cast<UnixName>(find("wine_get_unix_file_name"));
    auto dosName = reinterpret_cast<DosName>(find("wine_get_dos_file_name"));
    if (!unixName || !dosName) return;
    wchar_t* dosProgram = dosName(program);
    if (!dosProgram) return;
    std::wstring commandLine = L"\"" + std::wstring(dosProgram) + L"\" " + options;
    HeapFree(GetProcessHeap(), 0, dosProgram);
    for (const std::wstring& path : paths) {
        char* name = unixName(path.c_str());
        if (!name) return;
        commandLine += L" \"" + std::wstring(name, name + strlen(name)) + L"\"";
        HeapFree(GetProcessHeap(), 0, name);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

} // namespace rig
