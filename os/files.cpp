#include "os/files.h"

#include "os/handles.h"
#include "os/text.h"

#include <windows.h>

namespace os {

namespace {

// Opens the name itself, a link rather than what it leads to, with the given access besides, and
// clears its read-only attribute. Empty when it cannot be opened.
UniqueFile OpenWritable(const std::string& path, DWORD access, DWORD flags) {
    HANDLE handle = CreateFileW(Widen(path).c_str(), access | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    UniqueFile file(handle);
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // Times left at zero stay as they are; attributes of zero would mean the same.
        FILE_BASIC_INFO writable{};
        writable.FileAttributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
        if (!writable.FileAttributes) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(handle, FileBasicInfo, &writable, sizeof writable);
    }
    return file;
}

// Through the handle that cleared the attribute, so the name cannot change hands in between.
void Remove(const std::string& path, DWORD flags) {
    UniqueFile file = OpenWritable(path, DELETE, flags);
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (file) SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace

std::wstring FullPath(const std::wstring& name) {
    DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) return name;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

void RemoveFile(const std::string& path) { Remove(path, 0); }

void RemoveFolder(const std::string& path) { Remove(path, FILE_FLAG_BACKUP_SEMANTICS); }

void MakeWritable(const std::string& path) { OpenWritable(path, 0, 0); }

} // namespace os
