#pragma once
// Folders of a test's own, under the temporary folder.
#include <string>

namespace rig {

// A new empty folder under the temporary folder, with a trailing backslash.
std::wstring MakeTempFolder(const std::wstring& prefix);

} // namespace rig
