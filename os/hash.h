#pragma once
// SHA-256 from the system's own provider: CryptoAPI's AES provider (PROV_RSA_AES), in advapi32,
// which has it on every Windows from Vista on (its algorithms' page: "Windows XP: This algorithm
// is not supported"), and so on every Windows this program runs on. CNG's would take bcrypt.dll,
// which is not among the known DLLs of Windows 7.
#include "os/failure.h"
#include "os/handles.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace os {

using Sha256Digest = std::array<unsigned char, 32>;

class Sha256 {
public:
    static Result<Sha256> Start();
    std::optional<Failure> Add(std::span<const std::byte> bytes);
    // The digest of all that was added; nothing can be added after it.
    Result<Sha256Digest> Finish();

private:
    Sha256(UniqueCryptProvider provider, UniqueCryptHash hash)
        : provider_(std::move(provider)), hash_(std::move(hash)) {}
    UniqueCryptProvider provider_;
    UniqueCryptHash hash_;
};

} // namespace os
