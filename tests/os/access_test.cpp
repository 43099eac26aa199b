// Private folders' access lists and owners, read back with the system's own calls.
#include "os/access.h"

#include "os/handles.h"
#include "support/accounts.h"
#include "support/files.h"
#include "support/rig.h"
#include "support/temp_folder.h"
#include "support/wine.h"

#include <aclapi.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;

const wchar_t* const kAdministrators = L"S-1-5-32-544";
const wchar_t* const kSystem = L"S-1-5-18";
const wchar_t* const kEveryone = L"S-1-1-0";

// Only the user, Administrators and SYSTEM may change it. Wine keeps no access list of its own:
// it derives one from the Unix mode, where who may write survives. Only Windows shows the rest:
// an entry for each of the three, and on the folder itself a protected list that inherits
// nothing; what is made inside inherits the same list.
void ExpectPrivate(const fs::path& path, bool madeInside = false) {
    SCOPED_TRACE(path.string());
    const std::set<std::wstring> allowed = {rig::UserSid(), kAdministrators, kSystem};
    rig::Access access = rig::ReadAccess(path);
    EXPECT_TRUE(access.writers.contains(rig::UserSid()));
    for (const std::wstring& writer : access.writers) EXPECT_TRUE(allowed.contains(writer)) << writer;
    if (rig::UnderWine()) return;
    EXPECT_EQ(access.writers, allowed);
    EXPECT_EQ(access.isProtected, !madeInside);
    EXPECT_EQ(access.inherits, madeInside);
}

TEST(PrivateFolder, OnlyTheUserAdministratorsAndSystemMayChangeItAndWhatIsMadeInside) {
    const std::string folder = rig::Ascii(rig::MakeTempFolder(L"access_")) + "private";
    auto made = os::MakePrivateFolder(folder);
    ASSERT_TRUE(made) << made.error().what();
    EXPECT_TRUE(*made);
    ExpectPrivate(folder);
    files::Write(folder + "\\inside.txt", "x");
    fs::create_directory(folder + "\\below");
    ExpectPrivate(folder + "\\inside.txt", true);
    ExpectPrivate(folder + "\\below", true);

    // A name already taken is no failure; what is there is left as it is.
    auto again = os::MakePrivateFolder(folder);
    ASSERT_TRUE(again) << again.error().what();
    EXPECT_FALSE(*again);
    EXPECT_TRUE(fs::exists(folder + "\\inside.txt"));
}

TEST(PrivateFolder, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason) {
    const std::string folder = rig::Ascii(rig::MakeTempFolder(L"access_")) + "missing\\private";
    auto made = os::MakePrivateFolder(folder);
    ASSERT_FALSE(made) << "no failure reported";
    EXPECT_EQ(made.error().Code(), unsigned(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(std::string(made.error().what()).rfind("Could not make the folder " + folder + ":\n", 0), 0u)
        << made.error().what();
}

// What an earlier run left in a folder that let everyone in takes the private list, through the
// handle held (as the staging folder is, once checked).
TEST(PrivateFolder, AFolderOpenToEveryoneIsMadePrivateWithWhatItHolds) {
    const std::wstring folder = rig::MakeTempFolder(L"access_");
    files::Write(folder + L"left.txt", "x");
    // A null list lets everyone in: Wine shows that as Everyone (WD).
    ASSERT_EQ(SetNamedSecurityInfoW(std::wstring(folder).data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, nullptr, nullptr),
              DWORD(ERROR_SUCCESS));
    ASSERT_TRUE(rig::ReadAccess(folder).writers.contains(kEveryone));

    os::UniqueFile handle(CreateFileW(folder.c_str(), READ_CONTROL | WRITE_DAC,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    ASSERT_NE(handle.get(), INVALID_HANDLE_VALUE);
    auto failure = os::MakePrivate(handle.get(), rig::Ascii(folder));
    ASSERT_FALSE(failure) << failure->what();
    ExpectPrivate(folder);
    EXPECT_FALSE(rig::ReadAccess(folder + L"left.txt").writers.contains(kEveryone));
}

bool OwnedByUs(const std::wstring& path) {
    os::UniqueFile object(CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (object.get() == INVALID_HANDLE_VALUE) throw std::runtime_error("could not open " + rig::Ascii(path));
    auto owned = os::OwnedByUs(object.get());
    if (!owned) throw owned.error();
    return *owned;
}

TEST(OwnedByUs, AFolderThisUserMadeIsOursAndOneGivenToAnotherUserIsNot) {
    const std::wstring folder = rig::MakeTempFolder(L"owner_");
    EXPECT_TRUE(OwnedByUs(folder));
    if (!rig::GiveToAnotherUser(folder)) GTEST_SKIP() << rig::kNoOtherOwner;
    EXPECT_FALSE(OwnedByUs(folder));
}

// A folder that an administrator made another way inherits a list that lets this program clean it
// but not change its list: Administrators' ownership makes it ours only while that group is
// enabled in our token, not in an administrator's program without elevation. Wine keeps no owner
// but the Unix one, so only Windows, elevated, shows the folder's part.
TEST(OwnedByUs, AFolderOfAdministratorsIsOursOnlyWhileThatGroupIsEnabled) {
    EXPECT_EQ(os::AdministratorsEnabled(), rig::AdministratorsEnabled());
    const std::wstring folder = rig::MakeTempFolder(L"owner_");
    const bool givenToAdministrators = rig::GiveToAdministrators(folder);
    if (givenToAdministrators) {
        EXPECT_TRUE(OwnedByUs(folder));
    }
    rig::WithoutAdministrators unelevated;
    EXPECT_FALSE(os::AdministratorsEnabled());
    if (givenToAdministrators) {
        EXPECT_FALSE(OwnedByUs(folder));
    }
}

} // namespace
