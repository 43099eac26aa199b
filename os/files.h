#pragma once
// Files: their full path, deleting what a previous run left behind, and making a file writable
// again.
#include "os/failure.h"

#include <functional>
#include <optional>
#include <string>
#include <windows.h>

namespace os {

// The name made absolute against the current folder; as given when the system cannot.
std::wstring FullPath(const std::wstring& name);

// The file of that name in the folder held, looked up there and nowhere else: a link put on the
// way since the folder was opened leads nowhere. A read-only file goes too: files copied from a
// CD keep the attribute. A link goes itself, never what it leads to; a folder of that name stays.
// A name that is not there is no failure; one that another program holds open or runs from, and
// so stays, fails with ERROR_SHARING_VIOLATION. The path names it in the failure.
std::optional<Failure> RemoveFile(HANDLE folder, const std::string& name, const std::string& path);
// Best effort: a missing, busy or non-empty folder is left as it is.
void RemoveFolder(const std::string& path);
// The folder with everything in it, as an administrator may remove a folder that another account
// can still change: a link, in it or in its place, goes as a link, nothing it leads to is touched,
// and nothing is reached by a name that another account could have changed. The folder is taken
// from every other account first (TakeOver). Each thing inside is looked up in its folder held
// open, and a name that went meanwhile is a failure. The seam, for tests, is called after each thing inside
// has gone, with its path.
using WalkSeam = std::function<void(const std::wstring& removed)>;
std::optional<Failure> RemoveTree(const std::string& path, const WalkSeam& seam = {});

// Clears the read-only attribute of the file itself (of a link, not of what it leads to); best
// effort, since whatever opens the file next reports what still stands in its way.
void MakeWritable(const std::string& path);

} // namespace os
