#include "os/one_copy.h"

#include "os/failure.h"
#include "os/text.h"

namespace os {

namespace {

// Whether the name was taken already.
bool Take(UniqueHandle& mutex, const std::string& name) {
    mutex.reset(CreateMutexW(nullptr, FALSE, Widen(name).c_str()));
    DWORD error = GetLastError();
    // A copy started by another user or elevated holds the name with rights we do not have.
    bool taken = mutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    if (!mutex && !taken) throw SystemFailure(IDS_CHECK_ALREADY_RUNS, error);
    return taken;
}

} // namespace

OneCopy::OneCopy(const char* name) {
    // "Local\": one copy per session, so that a second start can show the user the first.
    another_ = Take(session_, std::string("Local\\") + name);
    if (another_) return;
    // The staging folder is one for the whole machine. A name of its own: in session 0 the two
    // namespaces are one, and the session's name would be found taken, by ourselves.
    elsewhere_ = Take(machine_, std::string("Global\\") + name + ".Machine");
}

} // namespace os
