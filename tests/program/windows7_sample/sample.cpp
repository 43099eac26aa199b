// What windows7.py must tell apart: it names the three uses that are not guarded, and no other.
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

BOOL DeleteAsItIs(HANDLE file) {
    // Guarded: where Windows refuses the class, what Windows 7 has.
    DWORD flags = 0x11;
    if (SetFileInformationByHandle(file, FileDispositionInfoEx, &flags, sizeof flags)) return TRUE;
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

BOOL DeleteWithoutFallingBack(HANDLE file) {
    DWORD flags = 0x11;
    return SetFileInformationByHandle(file, FileDispositionInfoEx, &flags, sizeof flags);
}
