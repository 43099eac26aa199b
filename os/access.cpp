#include "os/access.h"

#include "os/handles.h"
#include "os/text.h"

#include <aclapi.h>
#include <memory>
#include <sddl.h>

namespace os {

namespace {

struct LocalDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// The user this process runs as, from its token: an elevated copy still names its user.
std::optional<Failure> ReadUser(std::unique_ptr<BYTE[]>& user) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return LastFailure("read the user's token");
    UniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user = std::make_unique<BYTE[]>(size);
    if (!GetTokenInformation(token, TokenUser, user.get(), size, &size))
        return LastFailure("read the user's token");
    return {};
}

PSID Sid(const std::unique_ptr<BYTE[]>& user) { return reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid; }

// P: nothing inherited. OICI: the same for every file and folder made inside.
std::optional<Failure> PrivateDescriptor(std::unique_ptr<void, LocalDeleter>& descriptor) {
    std::unique_ptr<BYTE[]> user;
    if (auto failure = ReadUser(user)) return failure;
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(Sid(user), &sid)) return LastFailure("make an access list");
    std::unique_ptr<void, LocalDeleter> heldSid(sid);
    std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made, nullptr))
        return LastFailure("make an access list");
    descriptor.reset(made);
    return {};
}

} // namespace

std::optional<Failure> MakePrivateFolder(const std::string& path, bool& made) {
    std::unique_ptr<void, LocalDeleter> descriptor;
    if (auto failure = PrivateDescriptor(descriptor)) return failure;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    made = CreateDirectoryW(Widen(path).c_str(), &attributes);
    if (made || GetLastError() == ERROR_ALREADY_EXISTS) return {};
    return LastFailure("make the folder " + path);
}

std::optional<Failure> OwnedByUs(HANDLE object, bool& ours) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (DWORD error = GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, &descriptor))
        return SystemFailure("read who owns a folder", error);
    std::unique_ptr<void, LocalDeleter> held(descriptor);
    std::unique_ptr<BYTE[]> user;
    if (auto failure = ReadUser(user)) return failure;
    ours = EqualSid(owner, Sid(user)) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
           IsWellKnownSid(owner, WinLocalSystemSid);
    return {};
}

std::optional<Failure> MakePrivate(const std::string& path) {
    std::unique_ptr<void, LocalDeleter> descriptor;
    if (auto failure = PrivateDescriptor(descriptor)) return failure;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted))
        return LastFailure("make an access list");
    std::wstring name = Widen(path);
    if (DWORD error = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, dacl, nullptr))
        return SystemFailure("set who may change " + path, error);
    return {};
}

} // namespace os
