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

using LocalMemory = std::unique_ptr<void, LocalDeleter>;
using UserInfo = std::unique_ptr<BYTE[]>;

// The user this process runs as, from its token: an elevated copy still names its user.
Result<UserInfo> ReadUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::unexpected(LastFailure(IDS_READ_TOKEN));
    UniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto user = std::make_unique<BYTE[]>(size);
    if (!GetTokenInformation(token, TokenUser, user.get(), size, &size))
        return std::unexpected(LastFailure(IDS_READ_TOKEN));
    return user;
}

PSID Sid(const UserInfo& user) { return reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid; }

// P: nothing inherited. OICI: the same for every file and folder made inside. The owner given
// in the descriptor's own terms ("O:BA"), or none.
Result<LocalMemory> PrivateDescriptor(const std::wstring& owner = L"") {
    auto user = ReadUser();
    if (!user) return std::unexpected(user.error());
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(Sid(*user), &sid)) return std::unexpected(LastFailure(IDS_MAKE_ACCESS_LIST));
    LocalMemory heldSid(sid);
    std::wstring sddl =
        owner + L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made, nullptr))
        return std::unexpected(LastFailure(IDS_MAKE_ACCESS_LIST));
    return LocalMemory(made);
}

} // namespace

Result<bool> MakePrivateFolder(const std::string& path) {
    auto descriptor = PrivateDescriptor();
    if (!descriptor) return std::unexpected(descriptor.error());
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor->get(), FALSE};
    if (CreateDirectoryW(Widen(path).c_str(), &attributes)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    return std::unexpected(LastFailure(texts::Named(IDS_MAKE_FOLDER, path)));
}

namespace {

// The object's owner, in the descriptor that holds it, and this process's user.
struct Owners {
    LocalMemory descriptor;
    PSID owner;
    UserInfo user;
};

Result<Owners> ReadOwners(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (DWORD error = GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, &descriptor))
        return std::unexpected(SystemFailure(IDS_READ_OWNER, error));
    LocalMemory held(descriptor);
    auto user = ReadUser();
    if (!user) return std::unexpected(user.error());
    return Owners{std::move(held), owner, std::move(*user)};
}

} // namespace

Result<bool> OwnedByUs(HANDLE object) {
    auto owners = ReadOwners(object);
    if (!owners) return std::unexpected(owners.error());
    PSID owner = owners->owner;
    return EqualSid(owner, Sid(owners->user)) || IsWellKnownSid(owner, WinLocalSystemSid) ||
           (IsWellKnownSid(owner, WinBuiltinAdministratorsSid) && AdministratorsEnabled());
}

Result<bool> OwnedByThisUser(HANDLE object) {
    auto owners = ReadOwners(object);
    if (!owners) return std::unexpected(owners.error());
    return EqualSid(owners->owner, Sid(owners->user)) != FALSE;
}

bool RunsAsSystem() {
    auto user = ReadUser();
    return user && IsWellKnownSid(Sid(*user), WinLocalSystemSid);
}

bool AdministratorsEnabled() {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    // A null token: this thread's, which counts only groups enabled in it, as access checks do.
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size) &&
           CheckTokenMembership(nullptr, sid, &member) && member;
}

Result<TOKEN_ELEVATION_TYPE> ReadElevationType() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::unexpected(LastFailure(IDS_READ_TOKEN));
    UniqueHandle owned(token);
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size))
        return std::unexpected(LastFailure(IDS_READ_TOKEN));
    return type;
}

std::optional<Failure> TakeOver(HANDLE object, const std::string& name) {
    const bool administrators = AdministratorsEnabled();
    auto descriptor = PrivateDescriptor(administrators ? L"O:BA" : L"");
    if (!descriptor) return descriptor.error();
    // On the object alone, through the handle held. Its documentation points files to
    // SetSecurityInfo, for inheritance, but that passes the list on by walking names below it,
    // which another account may have made links.
    SECURITY_INFORMATION parts =
        DACL_SECURITY_INFORMATION | (administrators ? OWNER_SECURITY_INFORMATION : 0);
    if (!SetKernelObjectSecurity(object, parts, descriptor->get()))
        return LastFailure(texts::Named(IDS_TAKE_OVER, name));
    return {};
}

void UseBackupRights() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return;
    UniqueHandle owned(token);
    for (const wchar_t* name : {L"SeBackupPrivilege", L"SeRestorePrivilege"}) {
        TOKEN_PRIVILEGES privileges{1, {{{}, SE_PRIVILEGE_ENABLED}}};
        if (LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
}

std::optional<Failure> MakePrivate(HANDLE folder, const std::string& name) {
    auto descriptor = PrivateDescriptor();
    if (!descriptor) return descriptor.error();
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor->get(), &present, &dacl, &defaulted))
        return LastFailure(IDS_MAKE_ACCESS_LIST);
    if (DWORD error = SetSecurityInfo(folder, SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, dacl, nullptr))
        return SystemFailure(texts::Named(IDS_SET_WHO_MAY_CHANGE, name), error);
    return {};
}

} // namespace os
