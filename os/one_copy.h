#pragma once
// Tells whether another copy of the program already runs in the user's session.
#include "os/handles.h"

namespace os {

class OneCopy {
public:
    // Takes the name for as long as the object lives; throws a Failure when the system cannot
    // tell.
    explicit OneCopy(const char* name);
    bool Another() const { return another_; }

private:
    UniqueHandle mutex_;
    bool another_ = false;
};

} // namespace os
