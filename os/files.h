#pragma once
// Files: their full path, names looked up in a folder held, emptying a folder and removing a
// tree by handle, and making a file writable again.
#include "os/failure.h"
#include "os/handles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

#include <winternl.h>

namespace os {

// The name made absolute against the current folder; as given when the system cannot.
std::wstring FullPath(const std::wstring& name);

// One name inside the folder held, looked up there and nowhere else: no name above it is read
// again, so no link put on the way since can lead elsewhere. The name itself, a link rather than
// what it leads to. Backup intent: with the backup and restore rights enabled, whatever its list.
// NtCreateFile's options and disposition; a failure says it could not do the action.
Result<UniqueFile> OpenInside(HANDLE folder, const std::wstring& name, const texts::Message& action,
                              ACCESS_MASK access, DWORD share, ULONG options = 0,
                              ULONG disposition = FILE_OPEN);

// A thing in a folder, as the folder lists it.
struct Entry {
    std::wstring name;
    DWORD attributes;
    bool Link() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    bool Folder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
};
// What the folder held holds, read through its handle (which needs FILE_LIST_DIRECTORY).
Result<std::vector<Entry>> ReadFolder(HANDLE folder, const std::wstring& path);

// Told of each thing a walk removed, by its path, once it has gone: for the log, and for tests.
using Removed = std::function<void(const std::wstring& path)>;

// Everything inside the folder held, by RemoveTree's walk; the folder itself stays. A read-only
// file goes too: files copied from a CD keep the attribute. A file of other names (hard links)
// goes as a name, its attributes kept for the others. A thing that another program holds
// open or runs from, and so stays, fails with ERROR_SHARING_VIOLATION, naming it.
std::optional<Failure> EmptyFolder(HANDLE folder, const std::string& path, const Removed& removed = {});

// The folder with everything in it, as an administrator may remove a folder that another account
// can still change: a link, in it or in its place, goes as a link, nothing it leads to is touched,
// and nothing is reached by a name that another account could have changed. The folder is taken
// from every other account first (TakeOver); a file in its place is not a folder, and goes as a
// name, its owner and access list as they were. Each thing inside is looked up in its folder held
// open, and a name that went meanwhile is a failure. `removed` is told of each thing inside.
std::optional<Failure> RemoveTree(const std::string& path, const Removed& removed = {});

// Clears the read-only attribute of the file held, which needs FILE_READ_ATTRIBUTES and
// FILE_WRITE_ATTRIBUTES; best effort, since whatever opens the file next reports what still stands
// in its way.
void MakeWritable(HANDLE file);

} // namespace os
