#pragma once
// Owning wrappers over Windows handles: closed exactly once, movable, never copied.
#include <utility>
#include <windows.h>

#include <wincrypt.h>

namespace os {

template <class Handle, auto Close> class Unique {
public:
    Unique() = default;
    explicit Unique(Handle handle) : handle_(handle) {}
    Unique(Unique&& other) noexcept : handle_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    Handle release() { return std::exchange(handle_, Handle{}); }
    void reset(Handle handle = Handle{}) {
        if (handle_) Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_{};
};

inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }

// CreateFile's failure value is INVALID_HANDLE_VALUE, not null: keep only handles it opened.
inline void CloseFile(HANDLE file) { CloseHandle(file); }
using UniqueFile = Unique<HANDLE, CloseFile>;
// Processes and mutexes: their failure value is null.
using UniqueHandle = Unique<HANDLE, CloseHandle>;

using UniqueWindow = Unique<HWND, DestroyWindow>;
using UniqueFont = Unique<HFONT, DeleteGdiObject>;
using UniqueBitmap = Unique<HBITMAP, DeleteGdiObject>;
using UniqueIcon = Unique<HICON, DestroyIcon>;
using UniqueKey = Unique<HKEY, RegCloseKey>;

// CryptoAPI's provider contexts and hashes.
inline void ReleaseCryptProvider(HCRYPTPROV provider) { CryptReleaseContext(provider, 0); }
using UniqueCryptProvider = Unique<HCRYPTPROV, ReleaseCryptProvider>;
using UniqueCryptHash = Unique<HCRYPTHASH, CryptDestroyHash>;

} // namespace os
