#pragma once
// Files by name: their full path, deleting what a previous run left behind, and making a file
// writable again.
#include "os/failure.h"

#include <optional>
#include <string>

namespace os {

// The name made absolute against the current folder; as given when the system cannot.
std::wstring FullPath(const std::wstring& name);

// A read-only file goes too: files copied from a CD keep the attribute. A link goes itself, never
// what it leads to. A name that is not there is no failure; one that another program holds
// open, and so stays, fails with ERROR_SHARING_VIOLATION.
std::optional<Failure> RemoveFile(const std::string& path);
// Best effort: a missing, busy or non-empty folder is left as it is.
void RemoveFolder(const std::string& path);
// The folder with everything in it. A link, in it or in its place, goes as a link: nothing it
// leads to is touched.
std::optional<Failure> RemoveTree(const std::string& path);

// Clears the read-only attribute of the file itself (of a link, not of what it leads to); best
// effort, since whatever opens the file next reports what still stands in its way.
void MakeWritable(const std::string& path);

} // namespace os
