#pragma once
// Files by name: their full path, deleting what a previous run left behind, and making a file
// writable again.
#include <string>

namespace os {

// The name made absolute against the current folder; as given when the system cannot.
std::wstring FullPath(const std::wstring& name);

// Both are best effort: a missing, busy or non-empty target is left as it is. A read-only one
// goes too: files copied from a CD keep the attribute. A link goes itself, never what it leads to.
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);

// Clears the read-only attribute of the file itself (of a link, not of what it leads to); best
// effort, since whatever opens the file next reports what still stands in its way.
void MakeWritable(const std::string& path);

} // namespace os
