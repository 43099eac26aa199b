// The staging folder's clean-up and the copy script, against the real C:\dsl_tmp.
#include "os/text.h"
#include "staging/staging.h"

#include "support/accounts.h"
#include "support/files.h"
#include "support/links.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/temp_folder.h"
#include "support/wine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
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

// Whatever an earlier installation, or anyone, left in the folder goes: files of any name,
// folders, read-only ones as copied from a CD; the folder stays, empty, held.
TEST_F(Staging, MakeFolderEmptiesWhateverIsThere) {
    struct Case {
        const char* name;
        bool exists, readOnly;
    };
    const Case cases[] = {
        {"no folder yet", false, false},
        {"files and folders left", true, false},
        {"read-only, as copied from a CD", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exists) {
            fs::create_directories(kStaging / "old" / "deeper");
            for (const char* name : {"Answer.ini", "PACK1.CAB", "notes.txt", "version.dll"})
                std::ofstream(kStaging / name) << "x";
            std::ofstream(kStaging / "old" / "deeper" / "setup.dll") << "x";
            if (c.readOnly) files::MakeReadOnly(kStaging);
        }

        {
            auto held = staging::MakeFolder();
            ASSERT_TRUE(held) << held.error().what();
            EXPECT_FALSE(held->Missing());
            EXPECT_TRUE(fs::is_directory(kStaging));
            EXPECT_EQ(Contents(kStaging), std::set<std::string>{});
        }
        staging_folder::Remove();
    }
}

// While held, the folder can be neither renamed nor removed, so no link can take its name.
TEST_F(Staging, AHeldFolderKeepsItsName) {
    fs::create_directory(kStaging);
    auto held = staging::Hold::Open();
    ASSERT_TRUE(held) << held.error().what();
    const fs::path moved = kStaging.string() + "_moved";
    EXPECT_FALSE(MoveFileW(kStaging.c_str(), moved.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(RemoveDirectoryW(kStaging.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(fs::exists(kStaging));
    fs::remove(moved);
}

// A file that another program holds open stays: it is named, whether that program shares its
// deletion (the name stays until it lets go) or not.
TEST_F(Staging, MakeFolderNamesAFileThatAnotherProgramHoldsOpen) {
    for (DWORD sharing : {DWORD(FILE_SHARE_READ), DWORD(FILE_SHARE_READ | FILE_SHARE_DELETE)}) {
        SCOPED_TRACE(sharing & FILE_SHARE_DELETE ? "deletion shared" : "deletion not shared");
        fs::create_directory(kStaging);
        for (const char* name : {"Answer.ini", "PACK1.CAB", "readerkit.exe"})
            std::ofstream(kStaging / name) << "x";
        os::UniqueFile held(CreateFileW((kStaging / L"PACK1.CAB").c_str(), GENERIC_READ, sharing, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);

        auto failure = staging::MakeFolder();
        ASSERT_FALSE(failure) << "no failure reported";
        EXPECT_EQ(std::string(failure.error().what()),
                  "C:\\dsl_tmp\\PACK1.CAB is in use by another program: close it and "
                  "start the installation again. Nothing was started.");
        held.reset();
        staging_folder::Remove();
    }
}

// A program that still runs from an earlier try opens, but its deletion is refused: it is named as
// in use too, not with the bare refusal.
TEST_F(Staging, MakeFolderNamesAProgramThatStillRuns) {
    fs::create_directory(kStaging);
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_TRUE(
        CopyFileW((std::wstring(system) + L"\\ping.exe").c_str(), (kStaging / "Install.exe").c_str(), TRUE));
    std::optional<rig::Process> running(std::in_place, (kStaging / "Install.exe").wstring(),
                                        kStaging.wstring(), std::nullopt, L"-n 60 127.0.0.1");

    auto failure = staging::MakeFolder();
    ASSERT_FALSE(failure) << "no failure reported";
    EXPECT_EQ(std::string(failure.error().what()),
              "C:\\dsl_tmp\\Install.exe is in use by another program: close it and start the installation "
              "again. Nothing was started.");
    running.reset();
}

// The copy with administrator rights removes the folder with all it holds, read-only files from a
// CD among them; a link in it, or in its place, goes as a link and what it leads to stays. Only
// Windows can remove the link itself. Started without those rights (user account control off
// starts it as the user), it touches nothing and says so.
TEST_F(Staging, RemovalAsAdministratorTakesTheFolderAndNothingALinkLeadsTo) {
    fs::create_directory(kStaging);
    files::Write(kStaging / "Install.exe", "x");
    {
        rig::WithoutAdministrators unelevated;
        EXPECT_EQ(staging::RemoveFolderAsAdministrator(), 740u); // ERROR_ELEVATION_REQUIRED
    }
    EXPECT_TRUE(fs::exists(kStaging / "Install.exe"));
    staging_folder::Remove();
    if (!rig::AdministratorsEnabled())
        GTEST_SKIP() << "the removal itself needs Administrators' rights (elevated)";

    const fs::path elsewhere = rig::MakeTempFolder(L"elsewhere_");
    files::Write(elsewhere / "pack1.cab", "someone else's");
    for (bool folderIsLink : {false, true}) {
        SCOPED_TRACE(folderIsLink ? "the folder is a link" : "a link inside");
        std::optional<rig::FolderLink> link;
        if (folderIsLink) {
            link.emplace(kStaging.wstring(), elsewhere.wstring());
        } else {
            fs::create_directories(kStaging / "old" / "deeper");
            files::Write(kStaging / "Install.exe", "x");
            files::Write(kStaging / "old" / "deeper" / "notes.txt", "x");
            files::MakeReadOnly(kStaging);
            link.emplace((kStaging / "old" / "away").wstring(), elsewhere.wstring());
        }

        unsigned long status = staging::RemoveFolderAsAdministrator();
        EXPECT_EQ(files::Read(elsewhere / "pack1.cab"), "someone else's");
        if (rig::UnderWine()) {
            // The link stays, and so the folder: that is reported, and nothing is followed.
            EXPECT_NE(status, 0u);
        } else {
            EXPECT_EQ(status, 0u);
            EXPECT_FALSE(fs::exists(fs::symlink_status(kStaging)));
        }
        link.reset();
        staging_folder::Remove();
    }
    // Nothing there is nothing to do.
    EXPECT_EQ(staging::RemoveFolderAsAdministrator(), 0u);
}

// A hard link is a name of a file kept elsewhere, whose attributes, owner and access list are that
// file's. In the folder's place or inside it, emptied from the folder as it is made or removed
// with administrator rights, it goes as a name, and the file stays as it was: read-only, with its
// owner and access list (which the removal takes from a folder). On Windows 10 1809 and later the
// name goes as it is; under Wine, as on earlier Windows, the attribute is cleared only while the
// deletion is asked.
TEST_F(Staging, ALinkToAFileElsewhereGoesAsANameAndTheFileStaysAsItWas) {
    // In a folder beside, so on the folder's volume, as a hard link needs; a standard user may make
    // folders in C:\, not files. Emptied of what an interrupted run left.
    const fs::path beside = kStaging.string() + "_elsewhere", elsewhere = beside / "pack1.cab";
    SetFileAttributesW(elsewhere.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(beside);
    fs::create_directory(beside);
    const struct {
        const char* name;
        fs::path link;
        bool asAdministrator;
    } cases[] = {
        {"inside, emptied as the folder is made", kStaging / "pack1.cab", false},
        {"inside, removed with administrator rights", kStaging / "old" / "pack1.cab", true},
        {"in the folder's place, removed with administrator rights", kStaging, true},
        {"in the folder's place, refused as the folder is made", kStaging, false},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asAdministrator && !rig::AdministratorsEnabled()) {
            skipped = true;
            continue;
        }
        files::Write(elsewhere, "someone else's");
        ASSERT_TRUE(SetFileAttributesW(elsewhere.c_str(), FILE_ATTRIBUTE_READONLY));
        const std::wstring ownerAndAccess = rig::OwnerAndAccess(elsewhere);
        fs::create_directories(c.link.parent_path());
        if (!CreateHardLinkW(c.link.c_str(), elsewhere.c_str(), nullptr)) {
            // A standard user may make no file in C:\ itself.
            ASSERT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
            ASSERT_EQ(c.link, kStaging);
            skipped = true;
            continue;
        }

        if (c.asAdministrator) {
            EXPECT_EQ(staging::RemoveFolderAsAdministrator(), 0u);
            EXPECT_FALSE(fs::exists(kStaging));
        } else if (c.link == kStaging) {
            auto held = staging::MakeFolder();
            ASSERT_FALSE(held) << "a file taken for the folder";
            EXPECT_EQ(std::string(held.error().what()),
                      "The staging folder C:\\dsl_tmp\\ is a file, not a folder. Nothing was deleted or "
                      "started there. Remove the file and start the installation again.");
        } else {
            auto held = staging::MakeFolder();
            EXPECT_TRUE(held) << held.error().what();
            EXPECT_FALSE(fs::exists(c.link));
        }
        EXPECT_TRUE(files::IsReadOnly(elsewhere));
        EXPECT_EQ(rig::OwnerAndAccess(elsewhere), ownerAndAccess);
        EXPECT_EQ(files::Read(elsewhere), "someone else's");
        SetFileAttributesW(elsewhere.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(elsewhere);
        staging_folder::Remove();
    }
    fs::remove(beside);
    if (skipped)
        GTEST_SKIP() << "the removal itself, and a file in C:\\, need Administrators' rights (elevated)";
}

// Run by other_account.sh as a second account, beside a folder that the first one's installation
// left: this account may not open it, so it is another account's, and the preparation is refused
// with the system's reason, nothing deleted.
TEST(AnotherAccount, AStagingFolderThisAccountMayNotOpenIsAnotherAccounts) {
    if (!GetEnvironmentVariableW(L"WELCOME_OTHER_ACCOUNT", nullptr, 0))
        GTEST_SKIP() << "runs only as a second account, which the test command starts under Wine as root "
                        "(tests/staging/other_account.sh)";
    EXPECT_TRUE(staging::LeftByAnotherAccount());
    auto refusal = staging::MakeFolder();
    ASSERT_FALSE(refusal) << "no refusal";
    EXPECT_EQ(refusal.error().Code(), unsigned(ERROR_ACCESS_DENIED)) << refusal.error().what();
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

// A wait that serves nobody: the object's end within the time, or the whole time.
bool WaitForReal(HANDLE object, std::chrono::milliseconds timeout) {
    if (!object) {
        Sleep(DWORD(timeout.count()));
        return false;
    }
    return WaitForSingleObject(object, DWORD(timeout.count())) == WAIT_OBJECT_0;
}

TEST_F(Staging, CopyScriptOfTheDemoPackageFillsTheFolderAndEndsWithZero) {
    const fs::path driver = rig::ProgramFolder() + L"..\\package\\driver";
    std::set<std::string> payload = Contents(driver);
    ASSERT_TRUE(payload.contains("install.exe"));

    InFolder inPackage(driver.parent_path().wstring());
    auto script = staging::StartCopyScript();
    ASSERT_TRUE(script) << script.error().what();
    ASSERT_EQ(WaitForSingleObject(script->Process(), DWORD(rig::Bound(rig::kTimeout).count())),
              WAIT_OBJECT_0);
    EXPECT_EQ(script->ExitStatus(), 0u);
    for (const std::string& name : payload) {
        std::error_code error;
        EXPECT_EQ(fs::file_size(kStaging / name, error), fs::file_size(driver / name)) << name;
    }
}

// The preparation's wait for the copy script, through a wait that records what it is asked: the
// script's end, bounded, then the rest of the least time with no object. A wait that runs out
// ends the script; a script that fails is reported with its status.
TEST_F(Staging, PreparationWaitsForTheCopyScriptAtLeastTheLeastTimeAndAtMostTheBound) {
    struct Case {
        const char* name;
        const char* script;
        bool timeUp; // the wait runs out before the script ends
        const char* failure;
    };
    const Case cases[] = {
        {"ends well", "exit /b 0", false, nullptr},
        {"fails", "exit /b 3", false,
         "The copy script .\\fillstage.bat ended with status 3, so the installation files in C:\\dsl_tmp\\ "
         "may be "
         "incomplete. The installation stops."},
        {"never ends", "ping -n 60 127.0.0.1 >nul", true,
         "The copy script .\\fillstage.bat did not finish within 10 minutes. The installation stops."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring package = rig::MakeTempFolder(L"package_");
        files::Write(package + L"fillstage.bat", std::string("@echo off\r\n") + c.script + "\r\n");
        InFolder inPackage(package);
        staging::Preparation preparation;
        auto failure = preparation.Start({}, WaitForReal);
        ASSERT_FALSE(failure) << failure->what();
        EXPECT_TRUE(fs::exists(kStaging));

        struct Asked {
            HANDLE object;
            std::chrono::milliseconds timeout;
        };
        std::vector<Asked> asked;
        HANDLE script = nullptr;
        failure = preparation.Finish(
            [&](HANDLE object, std::chrono::milliseconds timeout) {
                asked.push_back({object, timeout});
                if (!object || c.timeUp) {
                    script = object;
                    return false;
                }
                return WaitForSingleObject(object, DWORD(rig::Bound(rig::kTimeout).count())) == WAIT_OBJECT_0;
            },
            [&](unsigned long long, unsigned long long) {
                ADD_FAILURE() << "a test program has no list to check";
            },
            staging::kLeastCopyTime);

        ASSERT_GE(asked.size(), 1u);
        EXPECT_TRUE(asked[0].object);
        EXPECT_EQ(asked[0].timeout, staging::kCopyTimeBound);
        if (c.failure) {
            ASSERT_TRUE(failure) << "no failure reported";
            EXPECT_EQ(std::string(failure->what()), c.failure);
            EXPECT_EQ(asked.size(), 1u);
        } else {
            // The script's end, then the check of the folder on a worker, then the rest of the time.
            EXPECT_FALSE(failure) << failure->what();
            ASSERT_GE(asked.size(), 3u);
            EXPECT_TRUE(asked[1].object);
            EXPECT_FALSE(asked.back().object);
            EXPECT_LE(asked.back().timeout, staging::kLeastCopyTime);
            EXPECT_GT(asked.back().timeout, staging::kLeastCopyTime - std::chrono::seconds(5));
        }
        if (c.timeUp) {
            EXPECT_EQ(WaitForSingleObject(script, DWORD(rig::Bound(rig::kTimeout).count())), WAIT_OBJECT_0);
        }
    }
}

// The medium's files against a list of sha256sum's digests: a copy script that differs never
// starts and nothing is touched; once the script has ended, a copy that differs from its listed
// file, or one that the list does not name, is found and named, with nothing more started.
TEST_F(Staging, WhatFailsTheCheckIsNamedAndNothingMoreStarts) {
    const std::string script = "@echo off\r\ncopy /y \"%~dp0driver\\*.*\" \"C:\\dsl_tmp\\\" >nul\r\n";
    auto list = medium::ReadList(
        "800cd568773c46ca777352eb66a5fa2e544afe829a1b5436556e01fef77dd38e 57 fillstage.bat\n"
        "4cc9f8acaba459e0f9b468b66822ac9927122a588e9e0758857201cbb8e5054c 12 driver\\modem.inf\n");
    ASSERT_TRUE(list) << list.error().what();
    const std::string damaged = "The installation CD is damaged or has been changed: ";
    const std::string advice =
        " Clean the disc, or get a new one, and start the installation again. Nothing was installed.";
    const struct {
        const char* name;
        std::string script, driver;
        const char* planted; // beside the driver file
        std::string failure; // of Start, or else of Finish
        bool started;
    } cases[] = {
        {"the copy script changed", script + "echo more\r\n", "modem driver", nullptr,
         damaged + "fillstage.bat is not the file that was shipped." + advice, false},
        {"one byte of a driver file changed", script, "modem driveR", nullptr,
         damaged + "driver\\modem.inf is not the file that was shipped." + advice, true},
        {"a DLL planted beside the driver", script, "modem driver", "version.dll",
         damaged + "C:\\dsl_tmp\\version.dll is not a file that was shipped." + advice, true},
        {"all as shipped", script, "modem driver", nullptr, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        staging_folder::Remove();
        std::wstring package = rig::MakeTempFolder(L"package_");
        files::Write(package + L"fillstage.bat", c.script);
        fs::create_directory(package + L"driver");
        files::Write(package + L"driver\\modem.inf", c.driver);
        if (c.planted) files::Write(package + L"driver\\" + os::Widen(c.planted), "MZ");
        InFolder inPackage(package);
        staging::Preparation preparation;
        auto failure = preparation.Start(*list, WaitForReal);
        if (!c.started) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->what(), c.failure);
            EXPECT_FALSE(fs::exists(kStaging));
            EXPECT_TRUE(rig::ChildCommandLines(GetCurrentProcessId()).empty());
            continue;
        }
        ASSERT_FALSE(failure) << failure->what();
        failure = preparation.Finish(WaitForReal, [](unsigned long long, unsigned long long) {}, {});
        if (c.failure.empty()) {
            EXPECT_FALSE(failure) << failure->what();
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->what(), c.failure);
        }
    }
}

// The hand-over appends the answer file in the folder held and starts the setup program there, or
// says why not; a folder that is missing or a link gets neither.
TEST_F(Staging, HandOverWritesTheAnswerFileThenStartsTheSetupProgramOrSaysWhyNot) {
    const fs::path stub = rig::ProgramFolder() + L"stub.exe";
    const std::string setup = (kStaging / "install.exe").string(),
                      answers = (kStaging / "answer.ini").string();
    enum class Staged { Nothing, FolderOnly, SetupProgram, Link };
    const struct {
        const char* name;
        Staged staged;
        std::string named; // in the message, or nothing when all went well
    } cases[] = {
        {"no staging folder", Staged::Nothing, "C:\\dsl_tmp\\"},
        {"a link in the folder's place", Staged::Link, "C:\\dsl_tmp\\ is a link"},
        {"no setup program", Staged::FolderOnly, setup},
        {"all in place", Staged::SetupProgram, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        staging_folder::Remove();
        const std::wstring elsewhere = rig::MakeTempFolder(L"elsewhere_");
        std::optional<rig::FolderLink> link;
        if (c.staged == Staged::Link) {
            fs::copy_file(stub, elsewhere + L"install.exe");
            link.emplace(kStaging.wstring(), elsewhere);
        }
        if (c.staged == Staged::FolderOnly || c.staged == Staged::SetupProgram)
            fs::create_directory(kStaging);
        if (c.staged == Staged::SetupProgram) fs::copy_file(stub, setup);

        staging::Preparation preparation;
        auto failure = preparation.Resume({}, WaitForReal);
        if (!failure) {
            auto started =
                preparation.HandOver(answerfile::DriverKind::PPPoE, {8, 1000, {0}}, L"", os::Asking::Allowed);
            if (!started) failure = started.error();
        }

        if (c.named.empty()) {
            EXPECT_FALSE(failure) << failure->what();
        } else {
            ASSERT_TRUE(failure) << "no failure reported";
            EXPECT_NE(std::string(failure->what()).find(c.named), std::string::npos) << failure->what();
        }
        if (c.staged == Staged::FolderOnly || c.staged == Staged::SetupProgram) {
            EXPECT_EQ(files::Read(answers).find("[Startup]\r\n"), 0u);
            EXPECT_TRUE(
                files::Read(answers).ends_with("VCI=1000\r\nVPI=8\r\nENCAP=2\r\nCreateShortcut=1\r\n"
                                               "Connection=Quarlo-5 Connection\r\nShortcut=Quarlo-5 "
                                               "Connection\r\n[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"));
        }
        EXPECT_FALSE(fs::exists(elsewhere + L"answer.ini"));
        // A start logs well within this time; waiting it out is what shows that none came. The
        // log is read once its line is whole.
        const fs::path log = (c.staged == Staged::Link ? fs::path(elsewhere) : kStaging) / "starts.log";
        const bool expected = c.staged == Staged::SetupProgram;
        bool started = rig::WaitUntil([&] { return fs::exists(log) && files::Read(log).ends_with('\n'); },
                                      expected ? rig::kTimeout : rig::Duration(3000));
        EXPECT_EQ(started, expected);
        link.reset();
    }
}

TEST_F(Staging, MissingCopyScriptIsReportedWithTheSystemsReason) {
    InFolder inEmptyFolder(rig::MakeTempFolder(L"staging_"));
    auto script = staging::StartCopyScript();
    ASSERT_FALSE(script) << "no failure reported";
    EXPECT_EQ(script.error().what(), "Could not start " + std::string(staging::kCopyScript) + ":\n" +
                                         os::SystemErrorText(ERROR_FILE_NOT_FOUND));
}

} // namespace
