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

// Opens the name itself, a link rather than what it leads to, with the given access besides, and
// clears its read-only attribute. Empty when it cannot be opened.
UniqueFile OpenWritable(const std::wstring& path, DWORD access, DWORD share, DWORD flags) {
    HANDLE handle = CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, share,
                                nullptr, OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    UniqueFile file(handle);
    ClearReadOnly(handle);
    return file;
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
        if (!MarkForDeletion(item)) return LastFailure("remove " + path);
        return {};
    }
    if (MarkForDeletion(item, true)) return {};
    DWORD error = GetLastError();
    auto before = ClearReadOnly(item);
    if (!before) return SystemFailure("remove " + path, error);
    const bool marked = MarkForDeletion(item);
    error = GetLastError();
    if (!SetAttributes(item, *before)) return LastFailure("keep " + path + " read-only for its other names");
    if (!marked) return SystemFailure("remove " + path, error);
    return {};
}

// What the walk needs of everything it removes. Without delete sharing, nothing held can be
// renamed or removed meanwhile, so no link can take its name.
constexpr ACCESS_MASK kRemoval = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr DWORD kShareAllButDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;

// One name inside the folder held, looked up there and nowhere else: no name above it is read
// again, so no link put on the way since can lead elsewhere. The name itself, a link rather than
// what it leads to. Backup intent: with the backup and restore rights enabled, whatever its list.
Result<UniqueFile> OpenInside(HANDLE folder, const std::wstring& name, const std::string& path,
                              ACCESS_MASK access, DWORD share, ULONG options = 0) {
    UNICODE_STRING relative{USHORT(name.size() * sizeof(wchar_t)), USHORT(name.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(name.data())};
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    NTSTATUS result = NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, share, FILE_OPEN,
        options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT,
        nullptr, 0);
    if (result < 0) return std::unexpected(SystemFailure("remove " + path, RtlNtStatusToDosError(result)));
    return UniqueFile(handle);
}

struct Entry {
    std::wstring name;
    bool link;
};

// What the folder held holds, read through its handle. FileIdBothDirectoryInfo: Windows 7 has no
// other directory class here.
Result<std::vector<Entry>> ReadFolder(HANDLE folder, const std::wstring& path) {
    std::vector<Entry> entries;
    std::vector<LONGLONG> buffer(8 * 1024); // aligned as the entries need
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    while (
        GetFileInformationByHandleEx(folder, next, buffer.data(), DWORD(buffer.size() * sizeof(LONGLONG)))) {
        next = FileIdBothDirectoryInfo;
        for (auto entry = reinterpret_cast<const BYTE*>(buffer.data());;) {
            const auto& found = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(entry);
            std::wstring_view name(found.FileName, found.FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back(
                    {std::wstring(name), bool(found.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)});
            if (!found.NextEntryOffset) break;
            entry += found.NextEntryOffset;
        }
    }
    if (GetLastError() != ERROR_NO_MORE_FILES) return std::unexpected(LastFailure("read " + Narrow(path)));
    return entries;
}

// The attributes of what the handle holds. Asked of the handle, never of the name, which someone
// else may have given to a link since.
Result<DWORD> Attributes(HANDLE item, const std::wstring& path) {
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (!GetFileInformationByHandleEx(item, FileAttributeTagInfo, &kind, sizeof kind))
        return std::unexpected(LastFailure("read " + Narrow(path)));
    return kind.FileAttributes;
}

// Removes what the handle holds, and first, for a folder, everything in it. A link goes as a link:
// one that was seen as a link before it was opened, too, whatever its handle says (Wine follows
// its links, even when asked not to).
std::optional<Failure> RemoveHeld(UniqueFile item, const std::wstring& path, bool seenAsLink,
                                  const WalkSeam& seam) {
    auto attributes = Attributes(item.get(), path);
    if (!attributes) return attributes.error();
    const bool link = seenAsLink || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) && !link) {
        auto entries = ReadFolder(item.get(), path);
        if (!entries) return entries.error();
        for (const Entry& entry : *entries) {
            std::wstring inside = path + L"\\" + entry.name;
            // A name that went since the folder was read is a failure too: someone else is at work
            // in it.
            auto child = OpenInside(item.get(), entry.name, Narrow(inside), kRemoval, kShareAllButDeletion);
            if (!child) return child.error();
            if (auto failure = RemoveHeld(std::move(*child), inside, entry.link, seam)) return failure;
            if (seam) seam(inside);
        }
    }
    // A link opened as itself goes as itself, never what it leads to; read-only, it would not go
    // at all. Its attributes are touched only where the handle holds the link itself.
    if (!link || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return Delete(item.get(), Narrow(path));
    if (!MarkForDeletion(item.get())) return LastFailure("remove " + Narrow(path));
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

std::optional<Failure> RemoveFile(HANDLE folder, const std::string& name, const std::string& path) {
    const std::wstring wide = Widen(name);
    auto file = OpenInside(folder, wide, path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           kShareAll, FILE_NON_DIRECTORY_FILE);
    if (!file) return Gone(file.error().Code()) ? std::nullopt : std::optional(file.error());
    if (auto failure = Delete(file->get(), path)) {
        // Opened for deletion, and still refused: a program runs from it (STATUS_CANNOT_DELETE).
        if (failure->Code() != ERROR_ACCESS_DENIED) return failure;
        return SystemFailure("remove " + path, ERROR_SHARING_VIOLATION);
    }
    file->reset();
    // A program that had it open, sharing its deletion, keeps the name until it lets go.
    auto still = OpenInside(folder, wide, path, FILE_READ_ATTRIBUTES, kShareAll);
    if (!still && Gone(still.error().Code())) return {};
    return SystemFailure("remove " + path, ERROR_SHARING_VIOLATION);
}

void RemoveFolder(const std::string& path) {
    if (UniqueFile folder = OpenWritable(Widen(path), DELETE, kShareAll, FILE_FLAG_BACKUP_SEMANTICS))
        MarkForDeletion(folder.get());
}

std::optional<Failure> RemoveTree(const std::string& path, const WalkSeam& seam) {
    UseBackupRights();
    std::wstring name = Widen(path);
    // The only name the walk looks up in full; the folder's owner and access list are then ours
    // alone, so whoever left it may open nothing in it anew.
    HANDLE handle = CreateFileW(name.c_str(), kRemoval | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                kShareAllButDeletion, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return Gone(error) ? std::nullopt : std::optional(SystemFailure("remove " + path, error));
    }
    UniqueFile root(handle);
    auto attributes = Attributes(handle, name);
    if (!attributes) return attributes.error();
    // Asked by name too, for Wine's sake: held without delete sharing, the name cannot have
    // changed hands since it was opened.
    DWORD named = GetFileAttributesW(name.c_str());
    if (named == INVALID_FILE_ATTRIBUTES) return LastFailure("read " + path);
    const bool link = (*attributes | named) & FILE_ATTRIBUTE_REPARSE_POINT;
    // A folder only where the handle says so. A file in its place (a hard link to another's file,
    // say) goes as a name, its owner and access list as they are.
    if (!link && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
        if (auto failure = TakeOver(handle, path)) return failure;
    return RemoveHeld(std::move(root), name, link, seam);
}

void MakeWritable(const std::string& path) { OpenWritable(Widen(path), 0, kShareAll, 0); }

} // namespace os
