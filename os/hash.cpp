#include "os/hash.h"

#include <algorithm>

namespace os {

Result<Sha256> Sha256::Start() {
    HCRYPTPROV provider = 0;
    // No key container, no user interface: hashing needs neither. PROV_RSA_AES's default provider
    // (the Enhanced RSA and AES one) is the first with SHA-256.
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return std::unexpected(LastFailure(IDS_START_SHA256));
    UniqueCryptProvider held(provider);
    HCRYPTHASH hash = 0;
    if (!CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash))
        return std::unexpected(LastFailure(IDS_START_SHA256));
    return Sha256(std::move(held), UniqueCryptHash(hash));
}

std::optional<Failure> Sha256::Add(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        auto part = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
        if (!CryptHashData(hash_.get(), reinterpret_cast<const BYTE*>(bytes.data()), part, 0))
            return LastFailure(IDS_COMPUTE_SHA256);
        bytes = bytes.subspan(part);
    }
    return {};
}

Result<Sha256Digest> Sha256::Finish() {
    Sha256Digest digest{};
    DWORD size = DWORD(digest.size());
    if (!CryptGetHashParam(hash_.get(), HP_HASHVAL, digest.data(), &size, 0))
        return std::unexpected(LastFailure(IDS_COMPUTE_SHA256));
    if (size != digest.size()) return std::unexpected(SystemFailure(IDS_COMPUTE_SHA256, NTE_BAD_LEN));
    return digest;
}

} // namespace os
