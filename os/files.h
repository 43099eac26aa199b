#pragma once
// Deleting what a previous run left behind.
#include <string>

namespace os {

// Both are best effort: a missing, busy or non-empty target is left as it is.
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);

} // namespace os
