#include "os/process.h"

#include <cstdlib>
#include <windows.h>

namespace os {

void RestrictDllSearchToSystemFolder() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

void Pause(unsigned milliseconds) { Sleep(milliseconds); }

void Exit(int status) { std::exit(status); }

} // namespace os
