// What windows7.py must tell apart: it names the two uses that are not guarded, and no other.
#include <windows.h>

HMODULE LoadFromSystemFolder(const wchar_t* name) {
    // Guarded: the update that brings the flag brings AddDllDirectory.
    if (!GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory")) return nullptr;
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

BOOL ReadFolder(HANDLE folder, void* buffer, DWORD size) {
    // FileFullDirectoryInfo in a comment is no use, nor "FileFullDirectoryRestartInfo" in a string.
    return GetFileInformationByHandleEx(folder, FileFullDirectoryInfo, buffer, size);
}

HMODULE LoadUnguarded(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
