#include "os/one_copy.h"

#include "os/failure.h"
#include "os/text.h"

#include <string>

namespace os {

OneCopy::OneCopy(const char* name) {
    // "Local\": one copy per session, so users of other sessions do not shut each other out.
    mutex_.reset(CreateMutexW(nullptr, FALSE, Widen(std::string("Local\\") + name).c_str()));
    DWORD error = GetLastError();
    // A copy started by another user or elevated holds the name with rights we do not have.
    another_ = mutex_ ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    if (!mutex_ && !another_) throw SystemFailure("check whether the program already runs", error);
}

} // namespace os
