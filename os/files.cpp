#include "os/files.h"

#include "os/handles.h"
#include "os/text.h"

#include <string_view>
#include <windows.h>

namespace os {

namespace {

// Opens the name itself, a link rather than what it leads to, with the given access besides, and
// clears its read-only attribute. Empty when it cannot be opened.
UniqueFile OpenWritable(const std::wstring& path, DWORD access, DWORD share, DWORD flags) {
    HANDLE handle = CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, share,
                                nullptr, OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Through the handle that cleared the attribute, so the name cannot change hands in between.
bool MarkForDeletion(const UniqueFile& file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

std::optional<Failure> RemoveWithContents(const std::wstring& path) {
    // Held without delete sharing while its contents go, so that its name, and the names below
    // it, cannot be taken by a link meanwhile.
    UniqueFile item = OpenWritable(path, DELETE | FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   FILE_FLAG_BACKUP_SEMANTICS);
    if (!item) {
        DWORD error = GetLastError();
        return Gone(error) ? std::nullopt : std::optional(SystemFailure("remove " + Narrow(path), error));
    }
    // Asked by name, now that the name can no longer change hands.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastFailure("read " + Narrow(path));
    constexpr DWORD kFolderItself = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((attributes & kFolderItself) == FILE_ATTRIBUTE_DIRECTORY) {
        // Read through the handle held, not by name again.
        alignas(8) BYTE buffer[16 * 1024];
        FILE_INFO_BY_HANDLE_CLASS next = FileFullDirectoryRestartInfo;
        while (GetFileInformationByHandleEx(item.get(), next, buffer, sizeof buffer)) {
            next = FileFullDirectoryInfo;
            for (BYTE* entry = buffer;;) {
                const auto& found = *reinterpret_cast<const FILE_FULL_DIR_INFO*>(entry);
                std::wstring_view name(found.FileName, found.FileNameLength / sizeof(wchar_t));
                if (name != L"." && name != L"..")
                    if (auto failure = RemoveWithContents(path + L"\\" + std::wstring(name))) return failure;
                if (!found.NextEntryOffset) break;
                entry += found.NextEntryOffset;
            }
        }
        if (GetLastError() != ERROR_NO_MORE_FILES) return LastFailure("read " + Narrow(path));
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // By name, which the system documents as removing the link and never what it leads to.
        item.reset();
        bool removed = attributes & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryW(path.c_str())
                                                             : DeleteFileW(path.c_str());
        if (!removed) return LastFailure("remove the link " + Narrow(path));
    } else if (!MarkForDeletion(item)) {
        return LastFailure("remove " + Narrow(path));
    }
    return {};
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

std::optional<Failure> RemoveFile(const std::string& path) {
    std::wstring name = Widen(path);
    if (UniqueFile file = OpenWritable(name, DELETE, kShareAll, 0); !file || !MarkForDeletion(file)) {
        DWORD error = GetLastError();
        return Gone(error) ? std::nullopt : std::optional(SystemFailure("remove " + path, error));
    }
    // A program that had it open, sharing its deletion, keeps the name until it lets go.
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && Gone(GetLastError())) return {};
    return SystemFailure("remove " + path, ERROR_SHARING_VIOLATION);
}

void RemoveFolder(const std::string& path) {
    if (UniqueFile folder = OpenWritable(Widen(path), DELETE, kShareAll, FILE_FLAG_BACKUP_SEMANTICS))
        MarkForDeletion(folder);
}

std::optional<Failure> RemoveTree(const std::string& path) { return RemoveWithContents(Widen(path)); }

void MakeWritable(const std::string& path) { OpenWritable(Widen(path), 0, kShareAll, 0); }

} // namespace os
