#pragma once
// The user's own settings, changed by a test for as long as it needs them.
#include "support/rig.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace rig {

// A number under HKEY_CURRENT_USER, set for as long as the object lives; then what was there
// before comes back, or nothing. Throws when it cannot be set.
class UserNumber {
public:
    UserNumber(const wchar_t* key, const wchar_t* name, DWORD value) : name_(name) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("could not open " + Ascii(key));
        // What was there, of whatever type and size, to put back as it was.
        DWORD size = 0;
        if (RegQueryValueExW(key_, name, nullptr, &oldType_, nullptr, &size) == ERROR_SUCCESS) {
            old_.resize(size);
            had_ = RegQueryValueExW(key_, name, nullptr, &oldType_, old_.data(), &size) == ERROR_SUCCESS;
            old_.resize(size);
        }
        if (RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value)) {
            RegCloseKey(key_);
            throw std::runtime_error("could not set " + Ascii(name));
        }
    }
    ~UserNumber() {
        if (had_)
            RegSetValueExW(key_, name_, 0, oldType_, old_.data(), DWORD(old_.size()));
        else
            RegDeleteValueW(key_, name_);
        RegCloseKey(key_);
    }
    UserNumber(const UserNumber&) = delete;
    UserNumber& operator=(const UserNumber&) = delete;

private:
    const wchar_t* name_;
    HKEY key_ = nullptr;
    DWORD oldType_ = REG_NONE;
    std::vector<BYTE> old_;
    bool had_ = false;
};

} // namespace rig
