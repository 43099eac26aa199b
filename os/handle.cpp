#include "os/handle.h"

#include <windows.h>

namespace os {

void HandleCloser::operator()(void* handle) const { CloseHandle(handle); }

} // namespace os
