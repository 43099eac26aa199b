#include "os/files.h"

#include "os/text.h"

#include <windows.h>

namespace os {

void RemoveFile(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

void RemoveFolder(const std::string& path) { RemoveDirectoryW(Widen(path).c_str()); }

} // namespace os
