#include "forms/registry.h"

#include "os/text.h"

namespace forms {

bool TRegistry::OpenKey(std::string_view key) {
    if (key.starts_with('\\')) key.remove_prefix(1);
    std::wstring path = os::Widen(key);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(RootKey, path.c_str(), 0, access_, &opened) != ERROR_SUCCESS) return false;
    key_.reset(opened);
    return true;
}

} // namespace forms
