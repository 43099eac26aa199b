#pragma once
// A kernel object's handle (process, file, mutex), closed exactly once when it goes.
#include <memory>

namespace os {

struct HandleCloser {
    void operator()(void* handle) const;
};
// Holds no INVALID_HANDLE_VALUE: callers turn a failed open into an empty handle.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

} // namespace os
