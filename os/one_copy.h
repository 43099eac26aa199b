#pragma once
// Tells whether another copy of the program already runs: in the user's session, or elsewhere on
// the machine.
#include "os/handles.h"

#include <string>

namespace os {

class OneCopy {
public:
    // Takes the name for as long as the object lives, in the session and machine-wide; throws a
    // Failure when the system cannot tell.
    explicit OneCopy(const char* name);
    // Another copy runs in this session.
    bool Another() const { return another_; }
    // Another copy runs in another session: another user's, as with fast user switching or a
    // remote desktop. Only asked when none runs in this one.
    bool Elsewhere() const { return elsewhere_; }

private:
    UniqueHandle session_;
    UniqueHandle machine_;
    bool another_ = false;
    bool elsewhere_ = false;
};

} // namespace os
