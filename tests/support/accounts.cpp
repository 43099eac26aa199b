/*
 * Reads and changes the Windows security data that tests depend on: who owns a file, who may
 * change it, and whether the running thread holds Administrators' rights. Accounts are compared as
 * SID text or as binary SIDs, not by display name, which varies with the system's language. The
 * functions that hand a file over read the owner back from the file, so their answer rests on what
 * the file shows. A thread can also give up Administrators for a scope, and the check for that
 * group sees this because it asks the thread's token before the process's.
 */
#include "support/accounts.h"

#include "support/rig.h"
#include "support/wine.h"

#include <aclapi.h>
#include <sddl.h>
#include <stdexcept>
#include <vector>

namespace rig {

// The system allocates the text, so it is copied into a string and released with LocalFree here;
// callers own only the copy.
std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) throw std::runtime_error("could not read an account");
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

std::wstring UserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    // TOKEN_USER holds a pointer to a SID stored behind it in the same buffer. A SID takes at most
    // 68 bytes, so 256 bytes hold both, and the SID must be turned into text before the buffer
    // goes.
    alignas(TOKEN_USER) BYTE user[256] = {};
    DWORD size = 0;
    bool read = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    CloseHandle(token);
    if (!read) throw std::runtime_error("could not read this user");
    return SidText(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
}

bool GiveToAnotherUser(const std::wstring& path) {
    auto ownedByUser = [&] {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // An owner that can't be read counts as still this user, so a failed read keeps the wait
        // going and never passes for a successful hand-over.
        if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                  nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
            return true;
        bool same = SidText(owner) == UserSid();
        LocalFree(descriptor);
        return same;
    };
    RunOnUnixSide("/bin/chown", L"nobody", {path});
    return WaitUntil([&] { return !ownedByUser(); }, 5s);
}

bool AdministratorsEnabled() {
    HANDLE token = nullptr;
    // A thread that impersonates nobody has no token of its own, so the first call fails and the
    // process's token is used. TRUE makes the process's identity, not the impersonated one, open
    // the thread's token.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) &&
        !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        throw std::runtime_error("could not open this thread's token");
    DWORD size = 0;
    // The first call only yields the size, as the list of groups varies in length.
    GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    bool read = GetTokenInformation(token, TokenGroups, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read) throw std::runtime_error("could not read this thread's groups");
    const auto& groups = *reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    // Being listed is not enough: a restricted or unelevated token still lists Administrators, but
    // marked for denial only, which grants nothing.
    for (DWORD i = 0; i < groups.GroupCount; ++i)
        if (IsWellKnownSid(groups.Groups[i].Sid, WinBuiltinAdministratorsSid))
            return (groups.Groups[i].Attributes & SE_GROUP_ENABLED) &&
                   !(groups.Groups[i].Attributes & SE_GROUP_USE_FOR_DENY_ONLY);
    return false;
}

bool GiveToAdministrators(const std::wstring& path) {
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return false;
    if (SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                              administrators, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool given = EqualSid(owner, administrators);
    LocalFree(descriptor);
    return given;
}

// The chain stops at the first failure, and its order matters: denied points at the buffer that
// CreateWellKnownSid fills before CreateRestrictedToken reads it. The process's own token stays
// unchanged; the caller owns the restricted copy.
os::UniqueHandle TokenWithoutAdministrators() {
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    HANDLE token = nullptr, restricted = nullptr;
    SID_AND_ATTRIBUTES denied{administrators, 0};
    bool made =
        CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
        OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &token) &&
        CreateRestrictedToken(token, DISABLE_MAX_PRIVILEGE, 1, &denied, 0, nullptr, 0, nullptr, &restricted);
    if (token) CloseHandle(token);
    if (!made) throw std::runtime_error("could not make a token without Administrators");
    return os::UniqueHandle(restricted);
}

WithoutAdministrators::WithoutAdministrators() : token_(TokenWithoutAdministrators()) {
    if (!ImpersonateLoggedOnUser(token_.get()))
        throw std::runtime_error("could not run this thread without Administrators");
}

// This acts on the calling thread, so the object must end on the thread that made it. It returns
// to the process's identity, not to an enclosing impersonation.
WithoutAdministrators::~WithoutAdministrators() { RevertToSelf(); }

Access ReadAccess(const std::filesystem::path& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        throw std::runtime_error("could not read who may change " + path.string());
    Access access;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    access.isProtected = control & SE_DACL_PROTECTED;
    // One of these bits is enough to count as a writer. Read and execute, 0x1200A9, shares none of
    // them, while modify, 0x1301BF, shares several. The generic rights are listed because
    // inheritable entries can hold them unmapped.
    constexpr ACCESS_MASK kChanges = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_ATTRIBUTES |
                                     FILE_WRITE_EA | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER |
                                     GENERIC_WRITE | GENERIC_ALL;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        GetAce(dacl, i, reinterpret_cast<void**>(&header));
        access.inherits |= (header->AceFlags & INHERITED_ACE) != 0;
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        // Only plain allow entries add a writer, and deny entries take none away. The SID lies
        // inside the entry, starting at SidStart.
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE && (allowed->Mask & kChanges))
            access.writers.insert(SidText(&allowed->SidStart));
    }
    LocalFree(descriptor);
    return access;
}

// Gives owner and access list as one SDDL string, so comparing the text from before and after an
// action shows a change in either.
std::wstring OwnerAndAccess(const std::filesystem::path& path) {
    constexpr SECURITY_INFORMATION kParts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    wchar_t* text = nullptr;
    bool read = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kParts, nullptr, nullptr, nullptr,
                                      nullptr, &descriptor) == ERROR_SUCCESS &&
                ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, kParts,
                                                                     &text, nullptr);
    LocalFree(descriptor);
    if (!read) throw std::runtime_error("could not read who owns and may change " + path.string());
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

} // namespace rig
