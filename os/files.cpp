#include "os/files.h"

#include "os/access.h"
#include "os/handles.h"
#include "os/text.h"

#include <string_view>
#include <vector>
#include <windows.h>

#include <winternl.h>

namespace os {

namespace {

// Gives the object held these attributes. Times left at zero stay as they are; attributes of zero
// would mean the same.
bool SetAttributes(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
}

// Clears the read-only attribute of the object held, which would keep its deletion off. The
// attributes it had, where it cleared it.
std::optional<DWORD> ClearReadOnly(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) &&
        SetAttributes(handle, basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY))
        return basic.FileAttributes;
    return std::nullopt;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Through the handle held, so the name cannot change hands in between. As it is asks Windows to
// delete a read-only file too, its attributes untouched: Windows 10 1809 and later can, earlier
// ones refuse the class (before 1607) or the flag, and so does Wine 8; the plain deletion is then
// tried, which the attribute keeps off.
bool MarkForDeletion(HANDLE item, bool asItIs = false) {
    if (asItIs) {
        // The headers show the class only to programs for Windows 10.
        constexpr auto FileDispositionInfoEx = FILE_INFO_BY_HANDLE_CLASS(21);
        FILE_DISPOSITION_INFO_EX disposition{FILE_DISPOSITION_FLAG_DELETE |
                                             FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
        if (SetFileInformationByHandle(item, FileDispositionInfoEx, &disposition, sizeof disposition))
            return true;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(item, FileDispositionInfo, &disposition, sizeof disposition);
}

// Whether the file held has other names (hard links), elsewhere perhaps: its attributes are
// theirs too. A folder has one name, whatever Wine counts for it.
bool HasOtherNames(HANDLE item) {
    FILE_STANDARD_INFO standard{};
    return GetFileInformationByHandleEx(item, FileStandardInfo, &standard, sizeof standard) &&
           !standard.Directory && standard.NumberOfLinks > 1;
}

// Marks what the handle holds for deletion, read-only or not. A file of other names keeps its
// attributes for them: Windows 10 1809 and later delete it as it is; earlier ones have the
// read-only attribute off only while the deletion is asked, through the same handle.
std::optional<Failure> Delete(HANDLE item, const std::string& path) {
    if (!HasOtherNames(item)) {
        ClearReadOnly(item);
        if (!MarkForDeletion(item)) return LastFailure(texts::Named(IDS_REMOVE, path));
        return {};
    }
    if (MarkForDeletion(item, true)) return {};
    DWORD error = GetLastError();
    auto before = ClearReadOnly(item);
    if (!before) return SystemFailure(texts::Named(IDS_REMOVE, path), error);
    const bool marked = MarkForDeletion(item);
    error = GetLastError();
    if (!SetAttributes(item, *before)) return LastFailure(texts::Named(IDS_KEEP_READ_ONLY, path));
    if (!marked) return SystemFailure(texts::Named(IDS_REMOVE, path), error);
    return {};
}

// What the walk needs of everything it removes. Without delete sharing, nothing held can be
// renamed or removed meanwhile, so no link can take its name.
constexpr ACCESS_MASK kRemoval = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr DWORD kShareAllButDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;

} // namespace

Result<UniqueFile> OpenInside(HANDLE folder, const std::wstring& name, const texts::Message& action,
                              ACCESS_MASK access, DWORD share, ULONG options, ULONG disposition) {
    UNICODE_STRING relative{USHORT(name.size() * sizeof(wchar_t)), USHORT(name.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(name.data())};
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    NTSTATUS result = NtCreateFile(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr,
                                   FILE_ATTRIBUTE_NORMAL, share, disposition,
                                   options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                                       FILE_SYNCHRONOUS_IO_NONALERT,
                                   nullptr, 0);
    if (result < 0) return std::unexpected(SystemFailure(action, RtlNtStatusToDosError(result)));
    return UniqueFile(handle);
}

// FileIdBothDirectoryInfo: Windows 7 has no other directory class here.
Result<std::vector<Entry>> ReadFolder(HANDLE folder, const std::wstring& path) {
    // Through a handle of its own, the folder itself (an empty name relative to it): Wine lists a
    // folder once for each handle, and a listing after a change would show it as it was.
    auto listing = OpenInside(folder, L"", texts::Named(IDS_READ, Narrow(path)), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_DIRECTORY_FILE);
    if (!listing) return std::unexpected(listing.error());
    std::vector<Entry> entries;
    std::vector<LONGLONG> buffer(8 * 1024); // aligned as the entries need
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(listing->get(), next, buffer.data(),
                                        DWORD(buffer.size() * sizeof(LONGLONG)))) {
        next = FileIdBothDirectoryInfo;
        for (auto entry = reinterpret_cast<const BYTE*>(buffer.data());;) {
            const auto& found = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(entry);
            std::wstring_view name(found.FileName, found.FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") entries.push_back({std::wstring(name), found.FileAttributes});
            if (!found.NextEntryOffset) break;
            entry += found.NextEntryOffset;
        }
    }
    if (GetLastError() != ERROR_NO_MORE_FILES)
        return std::unexpected(LastFailure(texts::Named(IDS_READ, Narrow(path))));
    return entries;
}

namespace {

// The attributes of what the handle holds. Asked of the handle, never of the name, which someone
// else may have given to a link since.
Result<DWORD> Attributes(HANDLE item, const std::wstring& path) {
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (!GetFileInformationByHandleEx(item, FileAttributeTagInfo, &kind, sizeof kind))
        return std::unexpected(LastFailure(texts::Named(IDS_READ, Narrow(path))));
    return kind.FileAttributes;
}

// Removes what the handle holds, and first, for a folder, everything in it. A link goes as a link:
// one that was seen as a link before it was opened, too, whatever its handle says (Wine follows
// its links, even when asked not to).
std::optional<Failure> RemoveHeld(UniqueFile item, const std::wstring& path, bool seenAsLink,
                                  const Removed& removed);

// Everything in the folder held, each thing looked up in it.
std::optional<Failure> RemoveInside(HANDLE folder, const std::wstring& path, const Removed& removed) {
    auto entries = ReadFolder(folder, path);
    if (!entries) return entries.error();
    for (const Entry& entry : *entries) {
        std::wstring inside = path + L"\\" + entry.name;
        // A name that went since the folder was read is a failure too: someone else is at work
        // in it.
        auto child = OpenInside(folder, entry.name, texts::Named(IDS_REMOVE, Narrow(inside)), kRemoval,
                                kShareAllButDeletion);
        if (!child) return child.error();
        if (auto failure = RemoveHeld(std::move(*child), inside, entry.Link(), removed)) return failure;
        if (removed) removed(inside);
    }
    return {};
}

std::optional<Failure> RemoveHeld(UniqueFile item, const std::wstring& path, bool seenAsLink,
                                  const Removed& removed) {
    auto attributes = Attributes(item.get(), path);
    if (!attributes) return attributes.error();
    const bool link = seenAsLink || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) && !link)
        if (auto failure = RemoveInside(item.get(), path, removed)) return failure;
    // A link opened as itself goes as itself, never what it leads to; read-only, it would not go
    // at all. Its attributes are touched only where the handle holds the link itself.
    std::optional<Failure> failure;
    if (!link || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        failure = Delete(item.get(), Narrow(path));
    else if (!MarkForDeletion(item.get()))
        failure = LastFailure(texts::Named(IDS_REMOVE, Narrow(path)));
    // Opened for deletion, and still refused: a program runs from it (STATUS_CANNOT_DELETE).
    if (failure && failure->Code() == ERROR_ACCESS_DENIED && !(*attributes & FILE_ATTRIBUTE_DIRECTORY))
        return SystemFailure(texts::Named(IDS_REMOVE, Narrow(path)), ERROR_SHARING_VIOLATION);
    return failure;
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

std::optional<Failure> EmptyFolder(HANDLE folder, const std::string& path, const Removed& removed) {
    const std::wstring wide = Widen(path);
    if (auto failure = RemoveInside(folder, wide, removed)) return failure;
    // A program that had a file open, sharing its deletion, keeps the name until it lets go.
    auto left = ReadFolder(folder, wide);
    if (!left) return left.error();
    if (!left->empty())
        return SystemFailure(texts::Named(IDS_REMOVE, path + "\\" + Narrow(left->front().name)),
                             ERROR_SHARING_VIOLATION);
    return {};
}

std::optional<Failure> RemoveTree(const std::string& path, const Removed& removed) {
    UseBackupRights();
    std::wstring name = Widen(path);
    // The only name the walk looks up in full; the folder's owner and access list are then ours
    // alone, so whoever left it may open nothing in it anew.
    HANDLE handle = CreateFileW(name.c_str(), kRemoval | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                kShareAllButDeletion, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return Gone(error) ? std::nullopt
                           : std::optional(SystemFailure(texts::Named(IDS_REMOVE, path), error));
    }
    UniqueFile root(handle);
    auto attributes = Attributes(handle, name);
    if (!attributes) return attributes.error();
    // Asked by name too, for Wine's sake: held without delete sharing, the name cannot have
    // changed hands since it was opened.
    DWORD named = GetFileAttributesW(name.c_str());
    if (named == INVALID_FILE_ATTRIBUTES) return LastFailure(texts::Named(IDS_READ, path));
    const bool link = (*attributes | named) & FILE_ATTRIBUTE_REPARSE_POINT;
    // A folder only where the handle says so. A file in its place (a hard link to another's file,
    // say) goes as a name, its owner and access list as they are.
    if (!link && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
        if (auto failure = TakeOver(handle, path)) return failure;
    return RemoveHeld(std::move(root), name, link, removed);
}

void MakeWritable(HANDLE file) { ClearReadOnly(file); }

} // namespace os
