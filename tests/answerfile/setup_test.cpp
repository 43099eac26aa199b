// The stand-in setup program reads what the writer writes, and says what it cannot use.
#include "support/files.h"

#include "answerfile/answerfile.h"
#include "answerfile/append.h"
#include "support/process.h"
#include "support/temp_folder.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using answerfile::DriverKind;
using testing::HasSubstr;

// What one run of the setup program gave: its exit status and the text of its report. Each test
// makes a SetupCopy for every case, puts an answer file beside it or leaves it out, runs it with
// Report, and compares the status (0 for usable answers, 1 for a problem) and a part of the
// report.
struct Result {
    DWORD status;
    std::string report;
};

// A copy of the setup program in a folder of its own, where it looks for answer.ini.
class SetupCopy {
public:
    SetupCopy() : folder_(rig::MakeTempFolder(L"setup_")) {
        // Without copy options an existing target is an error, and copy_file throws, so a failed
        // copy ends the test here.
        fs::copy_file(rig::ProgramFolder() + L"..\\package\\driver\\install.exe",
                      folder_ / answerfile::kSetupProgramName);
    }

    // Only the path: the file exists once a test has written it.
    std::string AnswerFile() const { return (folder_ / answerfile::kAnswerFileName).string(); }

    // Started from this test's folder, so it has to find its answer file by its own path.
    Result Report() const {
        fs::path program = folder_ / answerfile::kSetupProgramName, report = folder_ / "report.txt";
        // The report's path is quoted, since a temporary folder's path may contain spaces.
        rig::Process setup(program.wstring(), rig::ProgramFolder(), {},
                           L"/report \"" + report.wstring() + L"\"");
        // A wait that gives no status yields STILL_ACTIVE, 259, which matches neither the 0 nor
        // the 1 the tests expect.
        DWORD status = setup.WaitForExit().value_or(STILL_ACTIVE);
        // A report that was not written reads as empty text, so the comparison fails instead of
        // the read.
        return {status, fs::exists(report) ? files::Read(report) : ""};
    }

private:
    fs::path folder_;
};

TEST(SetupProgram, ReportsWhatItWouldInstallForEachKind) {
    struct Case {
        DriverKind kind;
        answerfile::LineSettings settings;
        const char* report;
    };
    // The encapsulation's meaning depends on the kind: 0 reads as LLC for PPPoA, but as PPPoE for
    // PPPoE, where the writer puts 2 whatever it is given.
    const Case cases[] = {
        {DriverKind::LAN,
         {8, 35, {3}},
         "Driver type: LAN (RFC 1483)\r\nVPI: 8\r\nVCI: 35\r\nEncapsulation: Routed VC MUX"},
        {DriverKind::PPPoA,
         {0, 38, {0}},
         "Driver type: WAN, PPPoA\r\nVPI: 0\r\nVCI: 38\r\nEncapsulation: LLC"},
        {DriverKind::PPPoE,
         {1, 32, {0}},
         "Driver type: WAN, PPPoE\r\nVPI: 1\r\nVCI: 32\r\nEncapsulation: PPPoE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // A new copy for each case, because AppendTo would add to the answers of the case before.
        SetupCopy setup;
        auto failure = AppendTo(setup.AnswerFile(), c.kind, c.settings);
        ASSERT_FALSE(failure) << failure->what();
        Result run = setup.Report();
        EXPECT_EQ(run.status, 0u);
        EXPECT_THAT(run.report, HasSubstr(c.report));
    }
}

TEST(SetupProgram, SaysWhatItCannotUseAndFails) {
    struct Case {
        const char* name;
        std::function<void(const std::string& answerFile)> prepare;
        const char* problem;
    };
    const Case cases[] = {
        {"no answer file", [](const std::string&) {}, "is missing, so Setup does not know what to install."},
        {"VCI with a digit-group separator",
         [](const std::string& path) {
             // Written by hand, because the writer gives plain digits; the other keys are usable,
             // so only the VCI can be at fault.
             files::Write(path, "[SetupInfo]\r\nDriverType=WAN\r\n[WANATM]\r\nVCI=1,000\r\nVPI=0\r\nENCAP=1");
         },
         "VCI=1,000 is not a whole number."},
        {"WAN encapsulation out of range",
         [](const std::string& path) {
             // 3 is usable for a LAN line, as the test above shows, but not for a WAN one. Were
             // nothing written, the report would name another problem and the case would fail.
             AppendTo(path, DriverKind::PPPoA, {0, 35, {3}});
         },
         "ENCAP=3 is out of range (0 to 2)."},
        {"no VPI key",
         [](const std::string& path) {
             files::Write(path, "[SetupInfo]\r\nDriverType=WAN\r\n[WANATM]\r\nVCI=35\r\nENCAP=2");
         },
         "The key VPI is missing from section [WANATM]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupCopy setup;
        c.prepare(setup.AnswerFile());
        Result run = setup.Report();
        EXPECT_EQ(run.status, 1u);
        EXPECT_THAT(run.report, HasSubstr(c.problem));
    }
}

} // namespace
