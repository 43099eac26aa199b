#pragma once
// Opens registry keys; the open key is closed when the object goes.
#include "os/handles.h"

#include <string_view>

namespace forms {

class TRegistry {
public:
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : access_(access) {}

    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens an existing key; a leading backslash starts at the root key.
    bool OpenKey(std::string_view key);

private:
    REGSAM access_;
    os::UniqueKey key_;
};

} // namespace forms
