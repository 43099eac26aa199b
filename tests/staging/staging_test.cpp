// The staging folder's clean-up and the copy script, against the real C:\dsl_tmp.
#include "staging/staging.h"

#include "support/files.h"
#include "support/rig.h"
#include "support/staging_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path& kStaging = staging_folder::kPath;

std::set<std::string> Contents(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Each test starts and ends without a staging folder.
class Staging : public testing::Test {
protected:
    void SetUp() override { staging_folder::Remove(); }
    void TearDown() override { staging_folder::Remove(); }
};

TEST_F(Staging, CleanDeletesListedNamesInAnyCaseAndKeepsTheFolderOnlyForWhatIsLeft) {
    // The list as another program might have cased it.
    const std::vector<std::string> leftovers = {
        "ANSWER.INI",    "discplay.inf", "WELCOME.EXE",   "FillStage.Bat", "drvset16.dll",  "drvset32.DLL",
        "MODEMPORT.INF", "PACK1.CAB",    "Pack1.Hdr",     "PACK2.CAB",     "BRAND.BMP",     "Brand.Ico",
        "FIRM.ICO",      "PANEL.INI",    "linecheck.ini", "ENGINE.EX_",    "CATALOG.BIN",   "install.EXE",
        "SCRIPT.INX",    "TOOLBOX.EXE",  "HANDBOOK.PDF",  "BOOKLET_A.PDF", "BOOKLET_B.PDF", "ReaderKit.exe",
    };
    struct Case {
        const char* name;
        const char* extra; // not on the list
        bool isFolder;
        bool readOnly; // the leftovers and the folder, as copied from a CD
    };
    const Case cases[] = {
        {"nothing else", nullptr, false, false},
        {"an unlisted file", "notes.txt", false, false},
        {"a subfolder", "old", true, false},
        {"read-only, nothing else", nullptr, false, true},
        {"read-only, and an unlisted read-only file", "notes.txt", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(kStaging);
        for (const std::string& name : leftovers) std::ofstream(kStaging / name) << "x";
        if (c.extra && c.isFolder) fs::create_directory(kStaging / c.extra);
        if (c.extra && !c.isFolder) std::ofstream(kStaging / c.extra) << "x";
        if (c.readOnly) {
            files::MakeReadOnly(kStaging);
            ASSERT_TRUE(SetFileAttributesW(kStaging.c_str(), FILE_ATTRIBUTE_READONLY));
        }

        staging::Clean();

        if (c.extra) {
            EXPECT_EQ(Contents(kStaging), std::set<std::string>{c.extra});
            // Only what is deleted is made writable.
            EXPECT_EQ(files::IsReadOnly(kStaging / c.extra), c.readOnly);
        } else {
            EXPECT_FALSE(fs::exists(kStaging));
        }
        staging_folder::Remove();
    }
}

// While held, the folder can be neither renamed nor removed, so no link can take its name.
TEST_F(Staging, AHeldFolderKeepsItsName) {
    fs::create_directory(kStaging);
    staging::Hold held;
    ASSERT_FALSE(held.Refusal());
    const fs::path moved = kStaging.string() + "_moved";
    EXPECT_FALSE(MoveFileW(kStaging.c_str(), moved.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(RemoveDirectoryW(kStaging.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(fs::exists(kStaging));
    fs::remove(moved);
}

TEST_F(Staging, CleanWithoutTheFolderCreatesNothing) {
    auto failure = staging::Clean();
    EXPECT_FALSE(failure) << failure->what();
    EXPECT_FALSE(fs::exists(kStaging));
}

// The copy script is found in the current folder, as the program is started from its package.
class InFolder {
public:
    explicit InFolder(const std::wstring& folder) {
        wchar_t previous[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, previous);
        previous_ = previous;
        if (!SetCurrentDirectoryW(folder.c_str())) throw std::runtime_error("no such folder");
    }
    ~InFolder() { SetCurrentDirectoryW(previous_.c_str()); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::wstring previous_;
};

TEST_F(Staging, CopyScriptOfTheDemoPackageFillsTheFolderAndEndsWithZero) {
    const fs::path driver = rig::ProgramFolder() + L"..\\package\\driver";
    std::set<std::string> payload = Contents(driver);
    ASSERT_TRUE(payload.contains("install.exe"));

    InFolder inPackage(driver.parent_path().wstring());
    os::Script script;
    auto failure = staging::StartCopyScript(script);
    ASSERT_FALSE(failure) << failure->what();
    ASSERT_EQ(WaitForSingleObject(script.Process(), DWORD(rig::kTimeout.count())), WAIT_OBJECT_0);
    EXPECT_EQ(script.ExitStatus(), 0u);
    for (const std::string& name : payload) {
        std::error_code error;
        EXPECT_EQ(fs::file_size(kStaging / name, error), fs::file_size(driver / name)) << name;
    }
}

TEST_F(Staging, MissingCopyScriptIsReportedWithTheSystemsReason) {
    InFolder inEmptyFolder(rig::MakeTempFolder(L"staging_"));
    os::Script script;
    auto failure = staging::StartCopyScript(script);
    EXPECT_FALSE(script.Process());
    ASSERT_TRUE(failure) << "no failure reported";
    EXPECT_EQ(failure->what(), "Could not start " + std::string(staging::kCopyScript) + ":\n" +
                                   os::SystemErrorText(ERROR_FILE_NOT_FOUND));
}

} // namespace
