// The answer file's exact bytes, how it is appended to, and the hand-off to the setup program.
#include "support/files.h"

#include "answerfile/answerfile.h"
#include "support/answer_file.h"
#include "support/links.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;
using answerfile::DriverKind;
using answerfile::LineSettings;
using testing::HasSubstr;

using answer_file::kHead;

struct Example {
    const char* name;
    DriverKind kind;
    LineSettings settings;
    std::string fromLine29;
};

const Example kExamples[] = {
    {"PPPoA, initial values",
     DriverKind::PPPoA,
     {0, 36, {1}},
     "DriverType=WAN\r\n[WANATM]\r\nName=Veltara WAN\r\nVCI=36\r\nVPI=0\r\nENCAP=1\r\n"
     "CreateShortcut=1\r\nConnection=Quarlo-5 Connection\r\nShortcut=Quarlo-5 Connection\r\n"
     "[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"},
    {"LAN, initial values",
     DriverKind::LAN,
     {0, 35, {0}},
     "DriverType=LAN\r\n[LANATM]\r\nName=Veltara LAN\r\nVCI=35\r\nVPI=0\r\nENCAP=0\r\n"
     "[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"},
    // The windows hand over the spin controls' positions: a VCI their fields show as "1,000" is
    // written in plain digits. PPPoE's code is 2 whatever it is handed.
    {"PPPoE",
     DriverKind::PPPoE,
     {8, 1000, {0}},
     "DriverType=WAN\r\n[WANATM]\r\nName=Veltara WAN\r\nVCI=1000\r\nVPI=8\r\nENCAP=2\r\n"
     "CreateShortcut=1\r\nConnection=Quarlo-5 Connection\r\nShortcut=Quarlo-5 Connection\r\n"
     "[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"},
    {"LAN, the largest values",
     DriverKind::LAN,
     {255, 32676, {3}},
     "DriverType=LAN\r\n[LANATM]\r\nName=Veltara LAN\r\nVCI=32676\r\nVPI=255\r\nENCAP=3\r\n"
     "[BKCOLOR]\r\nRed=0\r\nGreen=128\r\nBlue=128"},
};

std::string TempFolder() { return fs::path(rig::MakeTempFolder(L"answerfile_")).string(); }

void ExpectWritten(const std::optional<os::Failure>& failure) { EXPECT_FALSE(failure) << failure->what(); }

TEST(AnswerFile, NewFileHoldsExactlyTheKindsText) {
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.name);
        std::string path = TempFolder() + answerfile::kAnswerFileName;
        ExpectWritten(answerfile::Append(path, example.kind, example.settings));
        EXPECT_EQ(files::Read(path), kHead + example.fromLine29);
    }
}

TEST(AnswerFile, AppendsAfterOldContentOnALineOfItsOwn) {
    struct Case {
        const char* old;
        const char* keptAs;
    };
    const Case cases[] = {
        {"", ""},
        {"[Old]\r\nKey=1\r\n", "[Old]\r\nKey=1\r\n"},
        {"[Old]\r\nKey=1", "[Old]\r\nKey=1\r\n"},
        {"[Old]\nKey=1\n", "[Old]\nKey=1\n"},
    };
    const Example& example = kExamples[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.old)));
        std::string path = TempFolder() + answerfile::kAnswerFileName;
        files::Write(path, c.old);
        ExpectWritten(answerfile::Append(path, example.kind, example.settings));
        EXPECT_EQ(files::Read(path), c.keptAs + kHead + example.fromLine29);
    }
}

// Opens the file as another program would that keeps it to itself.
HANDLE Lock(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A failure of the system's is given in its own words; error 0 is one of the program's own.
void ExpectReported(const std::optional<os::Failure>& failure, const std::string& path, DWORD error) {
    ASSERT_TRUE(failure) << "no failure reported";
    EXPECT_THAT(failure->what(), HasSubstr(path));
    if (error) {
        EXPECT_THAT(failure->what(), HasSubstr(os::SystemErrorText(error)));
    }
}

TEST(AnswerFile, FailureNamesTheFileGivesTheSystemsReasonAndWritesNothing) {
    const Example& example = kExamples[0];
    {
        SCOPED_TRACE("no folder");
        std::string folder = TempFolder() + "gone";
        std::string path = folder + "\\" + answerfile::kAnswerFileName;
        ExpectReported(answerfile::Append(path, example.kind, example.settings), path, ERROR_PATH_NOT_FOUND);
        EXPECT_FALSE(fs::exists(folder));
    }
    {
        SCOPED_TRACE("file held open by another program");
        std::string path = TempFolder() + answerfile::kAnswerFileName;
        files::Write(path, "old");
        HANDLE lock = Lock(path);
        auto failure = answerfile::Append(path, example.kind, example.settings);
        CloseHandle(lock);
        ExpectReported(failure, path, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(files::Read(path), "old");
    }
}

// One that the copy script copied from a CD. Under Wine root writes through the attribute, but
// the attribute shows whether it was cleared.
TEST(AnswerFile, ReadOnlyFileIsMadeWritableAndAppendedTo) {
    std::string path = TempFolder() + answerfile::kAnswerFileName;
    files::Write(path, "[Old]\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const Example& example = kExamples[0];
    ExpectWritten(answerfile::Append(path, example.kind, example.settings));
    EXPECT_EQ(files::Read(path), "[Old]\r\n" + kHead + example.fromLine29);
    EXPECT_FALSE(files::IsReadOnly(path));
}

const std::string kStaging = staging_folder::kPath.string();
const std::string kAnswers = staging_folder::kAnswerFile.string(),
                  kSetup = staging_folder::kSetupProgram.string();
const std::string kLinkRefused = std::string(staging::kFolder) + " is a link";

// The answer file and the setup program are in the real staging folder; each test starts and
// ends without one.
class WriteAndStartSetup : public testing::Test {
protected:
    void SetUp() override { staging_folder::Remove(); }
    void TearDown() override { staging_folder::Remove(); }
};

TEST_F(WriteAndStartSetup, WritesTheAnswerFileThenStartsTheSetupProgramOrSaysWhyNot) {
    // The stub stands in for the setup program and logs its start beside itself.
    const fs::path stub = rig::ProgramFolder() + L"stub.exe";
    enum class Staged {
        Nothing,
        FolderOnly,
        SetupProgram,
        SetupProgramAndLockedAnswerFile,
        LinkToSetupProgram,
    };
    struct Case {
        const char* name;
        Staged staged;
        const std::string* named; // in the message, or nothing when all went well
        DWORD error;
        bool started;
    };
    const Case cases[] = {
        {"no staging folder", Staged::Nothing, &kAnswers, ERROR_PATH_NOT_FOUND, false},
        {"answer file held open", Staged::SetupProgramAndLockedAnswerFile, &kAnswers, ERROR_SHARING_VIOLATION,
         false},
        {"no setup program", Staged::FolderOnly, &kSetup, ERROR_FILE_NOT_FOUND, false},
        {"all in place", Staged::SetupProgram, nullptr, 0, true},
        {"a link in the folder's place", Staged::LinkToSetupProgram, &kLinkRefused, 0, false},
    };
    const Example& example = kExamples[2];
    const std::string& answers = kAnswers;
    const std::string log = kStaging + "\\starts.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        staging_folder::Remove();
        if (c.staged != Staged::Nothing && c.staged != Staged::LinkToSetupProgram)
            fs::create_directory(kStaging);
        if (c.staged == Staged::SetupProgram || c.staged == Staged::SetupProgramAndLockedAnswerFile)
            fs::copy_file(stub, kSetup);
        // What the link leads to holds a setup program, which must not start from there.
        std::optional<rig::FolderLink> link;
        const std::wstring elsewhere = rig::MakeTempFolder(L"elsewhere_");
        if (c.staged == Staged::LinkToSetupProgram) {
            fs::copy_file(stub, elsewhere + L"install.exe");
            link.emplace(fs::path(kStaging).wstring(), elsewhere);
        }
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.staged == Staged::SetupProgramAndLockedAnswerFile) {
            files::Write(answers, "old");
            lock = Lock(answers);
        }

        auto failure = answerfile::WriteAndStartSetup(example.kind, example.settings);
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);

        if (c.named) {
            ExpectReported(failure, *c.named, c.error);
        } else {
            ExpectWritten(failure);
        }
        if (c.staged == Staged::FolderOnly || c.staged == Staged::SetupProgram) {
            EXPECT_EQ(files::Read(answers), kHead + example.fromLine29);
        }
        EXPECT_FALSE(fs::exists(elsewhere + L"answer.ini"));
        // A start logs well within this time; waiting it out is what shows that none came. The
        // log is read once its line is whole: the stub may have made the file but not written yet.
        rig::Duration wait = c.started ? rig::kTimeout : rig::Duration(3000);
        bool started =
            fs::exists(kSetup) &&
            rig::WaitUntil([&] { return fs::exists(log) && files::Read(log).ends_with('\n'); }, wait);
        EXPECT_EQ(started, c.started);
        if (started) {
            EXPECT_THAT(files::Read(log), HasSubstr(kSetup));
        }
    }
}

} // namespace
