// Emptying a folder held: what goes and what stays; and a tree that another account can still
// change, as an administrator removes it.
#include "os/files.h"

#include "os/handles.h"
#include "support/accounts.h"
#include "support/files.h"
#include "support/links.h"
#include "support/rig.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder, held as the clean-up holds the staging folder.
os::UniqueFile Held(const std::wstring& folder) {
    os::UniqueFile held(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (held.get() == INVALID_HANDLE_VALUE) throw std::runtime_error("could not hold " + rig::Ascii(folder));
    return held;
}

TEST(EmptyFolder, EverythingInsideGoesReadOnlyOrNotAndTheFolderStays) {
    const fs::path folder = rig::MakeTempFolder(L"files_");
    files::Write(folder / L"plain.txt", "x");
    files::Write(folder / L"cd.cab", "x");
    ASSERT_TRUE(SetFileAttributesW((folder / L"cd.cab").c_str(), FILE_ATTRIBUTE_READONLY));
    fs::create_directories(folder / L"old" / L"deeper");
    files::Write(folder / L"old" / L"deeper" / L"setup.dll", "x");
    ASSERT_TRUE(SetFileAttributesW((folder / L"old").c_str(), FILE_ATTRIBUTE_READONLY));

    auto failure = os::EmptyFolder(Held(folder.wstring()).get(), folder.string());
    EXPECT_FALSE(failure) << failure->what();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file that another program holds open stays while it does, whether that program shares its
// deletion or not; with deletion shared it goes once the program lets go.
TEST(EmptyFolder, AFileHeldOpenFailsWithASharingViolation) {
    const std::wstring folder = rig::MakeTempFolder(L"files_");
    for (DWORD sharing : {DWORD(FILE_SHARE_READ), DWORD(FILE_SHARE_READ | FILE_SHARE_DELETE)}) {
        const bool deletionShared = sharing & FILE_SHARE_DELETE;
        SCOPED_TRACE(deletionShared ? "deletion shared" : "deletion not shared");
        const fs::path path = folder + L"held.txt";
        files::Write(path, "x");
        std::optional<os::UniqueFile> held(
            CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held->get(), INVALID_HANDLE_VALUE);

        auto failure = os::EmptyFolder(Held(folder).get(), rig::Ascii(folder.substr(0, folder.size() - 1)));
        ASSERT_TRUE(failure) << "no failure reported";
        EXPECT_EQ(failure->Code(), unsigned(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(std::string(failure->what()).rfind("Could not remove " + path.string() + ":\n", 0), 0u)
            << failure->what();
        EXPECT_TRUE(fs::exists(path));
        held.reset();
        EXPECT_EQ(fs::exists(path), !deletionShared);
        fs::remove(path);
    }
}

// The names are looked up in the folder held: one that was made a link to another folder since it
// was opened (emptied and made a mount point; under Wine replaced) leads nowhere, and the file of
// that name in the other folder stays.
TEST(EmptyFolder, AHeldFolderMadeALinkSinceLeadsNowhere) {
    const std::wstring temp = rig::MakeTempFolder(L"files_");
    const fs::path folder = temp + L"staging", elsewhere = temp + L"elsewhere";
    for (const fs::path& each : {folder, elsewhere}) {
        fs::create_directory(each);
        files::Write(each / "pack1.cab", "x");
    }
    os::UniqueFile held = Held(folder.wstring());
    rig::FolderLink link(folder.wstring(), elsewhere.wstring(), rig::FolderLink::InPlace{});
    os::EmptyFolder(held.get(), folder.string());
    EXPECT_TRUE(fs::exists(elsewhere / "pack1.cab"));
}

// The attack on an administrator's walk: the account that left the tree holds the walk between
// two entries of its folder D (an opportunistic lock would), empties D, which the walk holds open,
// and makes it a mount point to where an administrator keeps the same names. The walk must reach
// nothing there: the names it read in D are looked up in D itself, now empty, and fail. On
// Windows a real mount point; under Wine a Unix symbolic link in D's place.
TEST(RemoveTree, AHeldFolderMadeALinkBetweenTwoEntriesLeadsTheWalkNowhere) {
    const std::wstring temp = rig::MakeTempFolder(L"walk_");
    const fs::path root = temp + L"tree", held = root / "D", outside = temp + L"administrators";
    for (const fs::path& folder : {held, outside}) {
        fs::create_directories(folder / "Documents");
        files::Write(folder / "a.txt", "x");
        files::Write(folder / "Documents" / "kept.txt", "x");
    }
    std::optional<rig::FolderLink> link;
    auto failure = os::RemoveTree(root.string(), [&](const std::wstring& removed) {
        if (!link && fs::path(removed).parent_path() == held)
            link.emplace(held.wstring(), outside.wstring(), rig::FolderLink::InPlace{});
    });
    ASSERT_TRUE(link) << "the walk never removed anything in D";
    EXPECT_TRUE(fs::exists(outside / "a.txt"));
    EXPECT_TRUE(fs::exists(outside / "Documents" / "kept.txt"));
    ASSERT_TRUE(failure) << "a name that went from D was passed over";
    EXPECT_EQ(std::string(failure->what()).rfind("Could not remove " + held.string() + "\\", 0), 0u)
        << failure->what();
}

// A hard link is a name of a file kept elsewhere: its attributes, owner and access list are that
// file's. Removing the name, in place of the walk's folder, below it or from a folder emptied,
// must leave them all as they are: the read-only attribute (which the deletion must get past),
// and the owner and list (which an administrator's walk takes from a folder). On Windows 10 1809
// and later the name goes as it is; under Wine, as on earlier Windows, the attribute is cleared
// while the deletion is asked and put back through the same handle. Only Windows shows the whole
// access list (Wine derives one from the Unix mode).
TEST(RemoveTree, ALinkToAFileElsewhereGoesAsANameAndTheFileStaysAsItWas) {
    const std::wstring temp = rig::MakeTempFolder(L"walk_");
    const fs::path tree = temp + L"tree";
    const struct {
        const char* name;
        fs::path link;
        std::function<std::optional<os::Failure>()> remove;
    } cases[] = {
        {"in the walk's folder's place", tree, [&] { return os::RemoveTree(tree.string()); }},
        {"in a folder below the walk's", tree / "old" / "pack1.cab",
         [&] { return os::RemoveTree(tree.string()); }},
        {"in the folder emptied", tree / "pack1.cab",
         [&] { return os::EmptyFolder(Held(tree.wstring()).get(), tree.string()); }},
    };
    for (const auto& c : cases) {
        for (bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (readOnly ? ", read-only" : ""));
            const fs::path elsewhere = temp + L"elsewhere.cab";
            files::Write(elsewhere, "someone else's");
            if (readOnly) {
                ASSERT_TRUE(SetFileAttributesW(elsewhere.c_str(), FILE_ATTRIBUTE_READONLY));
            }
            const std::wstring ownerAndAccess = rig::OwnerAndAccess(elsewhere);
            fs::create_directories(c.link.parent_path());
            ASSERT_TRUE(CreateHardLinkW(c.link.c_str(), elsewhere.c_str(), nullptr)) << GetLastError();

            auto failure = c.remove();
            EXPECT_FALSE(failure) << failure->what();
            EXPECT_FALSE(fs::exists(c.link));
            EXPECT_EQ(files::IsReadOnly(elsewhere), readOnly);
            EXPECT_EQ(rig::OwnerAndAccess(elsewhere), ownerAndAccess);
            EXPECT_EQ(files::Read(elsewhere), "someone else's");
            SetFileAttributesW(elsewhere.c_str(), FILE_ATTRIBUTE_NORMAL);
            fs::remove(elsewhere);
            fs::remove_all(tree);
        }
    }
}

} // namespace
