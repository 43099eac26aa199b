// The answer file's exact bytes, how it is appended to, and the hand-off to the setup program.
#include "support/files.h"

#include "answerfile/answerfile.h"
#include "answerfile/append.h"
#include "os/handles.h"
#include "support/answer_file.h"
#include "support/process.h"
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

// One expected answer file: the kind and settings handed to the writer, and the text it has to
// give after the fixed kHead. Two tests walk through or pick from these examples, append to a file
// in a temporary folder and compare the whole file with kHead plus that text. A third hands the
// writer a handle it cannot append through, and looks at the failure and the untouched file.
struct Example {
    const char* name;
    DriverKind kind;
    // In the order VPI, VCI, encapsulation, while the file lists VCI first: {8, 1000, {0}} becomes
    // VCI=1000, then VPI=8.
    LineSettings settings;
    std::string fromLine29;
};

// The first entry also serves the two tests that need just one example, so its place matters.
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

// Callers add the file name with a plain +, so the path has to end with a separator.
std::string TempFolder() { return fs::path(rig::MakeTempFolder(L"answerfile_")).string(); }

// The message is evaluated only when the expectation fails, so an empty failure is never
// dereferenced.
void ExpectWritten(const std::optional<os::Failure>& failure) { EXPECT_FALSE(failure) << failure->what(); }

TEST(AnswerFile, NewFileHoldsExactlyTheKindsText) {
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.name);
        std::string path = TempFolder() + answerfile::kAnswerFileName;
        ExpectWritten(AppendTo(path, example.kind, example.settings));
        // The expected text has no line end after Blue=128, so an added one fails the comparison.
        EXPECT_EQ(files::Read(path), kHead + example.fromLine29);
    }
}

TEST(AnswerFile, AppendsAfterOldContentOnALineOfItsOwn) {
    struct Case {
        const char* old;
        const char* keptAs;
    };
    // Only old content without a final line end gains one: "Key=1" is kept as "Key=1\r\n", while a
    // bare "\n" already ends the line and stays as it is.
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
        ExpectWritten(AppendTo(path, example.kind, example.settings));
        EXPECT_EQ(files::Read(path), c.keptAs + kHead + example.fromLine29);
    }
}

// A failure of the system's is given in its own words.
void ExpectReported(const std::optional<os::Failure>& failure, const std::string& path, DWORD error) {
    // Leaves this helper before the lines below dereference an empty failure; the calling test
    // goes on.
    ASSERT_TRUE(failure) << "no failure reported";
    EXPECT_THAT(failure->what(), HasSubstr(path));
    EXPECT_THAT(failure->what(), HasSubstr(os::SystemErrorText(error)));
}

TEST(AnswerFile, FailureNamesTheFileGivesTheSystemsReasonAndWritesNothing) {
    const Example& example = kExamples[0];
    std::string path = TempFolder() + answerfile::kAnswerFileName;
    // Old content makes both a lost byte and a partly written answer visible at the end.
    files::Write(path, "old\r\n");
    // Held for reading only: the append is refused.
    os::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    ExpectReported(answerfile::Append(file.get(), path, example.kind, example.settings), path,
                   ERROR_ACCESS_DENIED);
    file.reset();
    EXPECT_EQ(files::Read(path), "old\r\n");
}

} // namespace
