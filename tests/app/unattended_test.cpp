// The driver installation as deployment tools start it: /quiet or /passive with the answers on the
// command line, no window but the wait (/passive), a log, and the exit codes those tools know. The
// rig is the Windows parent that reads the whole exit code.
#include "kinds.h"
#include "os/access.h"
#include "os/text.h"
#include "support/accounts.h"
#include "support/batch.h"
#include "support/files.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <commctrl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace welcome;
using namespace std::chrono_literals;
using testing::HasSubstr;

// Each top-level window of the process that was ever visible while it ran, by class.
struct Watched {
    std::optional<DWORD> status;
    std::set<std::wstring> shown;
};

struct Seen {
    DWORD id;
    std::set<std::wstring>* shown;
};

BOOL CALLBACK NoteShown(HWND window, LPARAM data) {
    auto* seen = reinterpret_cast<Seen*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == seen->id && IsWindowVisible(window)) seen->shown->insert(rig::ClassName(window));
    return TRUE;
}

Watched WatchUntilExit(const rig::Process& program, rig::Duration timeout = 60s) {
    Watched run;
    auto deadline = std::chrono::steady_clock::now() + rig::Bound(timeout);
    Seen seen{program.Id(), &run.shown};
    while (std::chrono::steady_clock::now() < deadline) {
        EnumWindows(NoteShown, reinterpret_cast<LPARAM>(&seen));
        if (WaitForSingleObject(program.Handle(), 10) == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(program.Handle(), &status);
            run.status = status;
            break;
        }
    }
    return run;
}

// The log's lines without their time, after checking the form of each: UTF-8 with a byte order
// mark, CR LF, "YYYY-MM-DD hh:mm:ss.mmm  text".
std::vector<std::string> LogLines(const fs::path& log) {
    std::string bytes = files::Read(log);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    std::vector<std::string> lines;
    const std::regex form(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  (.*))");
    size_t start = 3;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF at the end of the log";
            break;
        }
        std::string line = bytes.substr(start, end - start);
        std::smatch match;
        if (std::regex_match(line, match, form))
            lines.push_back(match[1]);
        else
            ADD_FAILURE() << "not a line of the log: " << line;
        start = end + 2;
    }
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class Unattended : public testing::Test {
protected:
    Unattended() {
        staging_folder::Remove();
        // The program in the package's folder, as on a medium.
        fs::copy_file(Program(), package + L"welcome.exe");
        PlaceStub(package, L"stub.exe");
    }
    ~Unattended() override {
        SetEnvironmentVariableW(L"WELCOME_STUB_STATUS", nullptr);
        staging_folder::Remove();
        std::error_code error;
        fs::remove_all(logs, error);
    }

    // A copy script that puts the stub in place of the setup program, after the given lines.
    void WriteCopyScript(const std::string& before = "") const {
        const std::string folder = staging_folder::kPath.string(),
                          setup = staging_folder::kSetupProgram.string();
        files::Write(package + L"fillstage.bat",
                     "@echo off\r\n" + before + "if not exist \"" + folder + "\" mkdir \"" + folder +
                         "\"\r\ncopy /y \"%~dp0stub.exe\" \"" + setup + "\" >nul\r\n");
    }

    // Started from another folder than the package: the package is the program's own.
    rig::Process StartElsewhere(const std::wstring& arguments) const {
        return rig::Process(package + L"welcome.exe", elsewhere, {}, arguments);
    }

    std::wstring LogSwitch() const { return L" \"/log=" + log.wstring() + L"\""; }

    StartLog starts;
    const std::wstring package = NewPackageFolder();
    const std::wstring elsewhere = rig::MakeTempFolder(L"elsewhere_");
    // Two folders made, the first in the drive's root, as for C:\Logs\Quarlo5\setup.log.
    const fs::path logs = L"C:\\welcome logs " + std::to_wstring(GetCurrentProcessId());
    const fs::path log = logs / L"a folder made" / L"setup log.txt";
};

class EachKind : public Unattended, public testing::WithParamInterface<KindFacts> {};

// With only the type given, the window's start values; the same answer file as the window's Next
// writes for them, and the setup program started once, from the package's folder.
TEST_P(EachKind, QuietInstallsWithNoWindowAndEndsWithZero) {
    WriteCopyScript();
    rig::Process program = StartElsewhere(L"/quiet /type=" + os::Widen(GetParam().name) + LogSwitch());
    Watched run = WatchUntilExit(program);
    EXPECT_EQ(run.status, 0u);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    EXPECT_EQ(files::Read(staging_folder::kAnswerFile), Answers(GetParam(), GetParam().initialVci));
    std::vector<welcome::Start> started = starts.WaitFor(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, staging_folder::kSetupProgram);
    EXPECT_EQ(started[0].folder + L"\\", package);

    std::vector<std::string> lines = LogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(Veltara Quarlo-5 Setup [0-9.]+, (32|64)-bit build)")))
        << lines[0];
    EXPECT_THAT(lines[1], testing::StartsWith("Windows "));
    EXPECT_THAT(lines[2], testing::StartsWith("Command line: "));
    EXPECT_THAT(lines[2], HasSubstr("/quiet /type="));
    EXPECT_THAT(lines[3], testing::StartsWith("Account: "));
    EXPECT_THAT(lines[4], testing::StartsWith("Program folder: " + rig::Ascii(package)));
    EXPECT_TRUE(
        Holds(lines, std::string("VCI not given: the window's start value, ") + GetParam().initialVci + "."));
    EXPECT_TRUE(Holds(lines, "VPI not given: the window's start value, 0."));
    EXPECT_TRUE(Holds(lines, "The copy script ended with status 0"));
    EXPECT_TRUE(Holds(lines, "Name=Veltara "));
    EXPECT_TRUE(Holds(lines, "The setup program ended with status 0."));
    EXPECT_EQ(lines.back(), "Exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, testing::ValuesIn(kKinds), KindName);

// Every answer given, in other letter cases and the other prefix; and twice in a row, each run
// ending with 0, writing its own answer file and adding to the log that the first made, its own.
TEST_F(Unattended, GivenAnswersAreWrittenAndASecondRunEndsWithZeroToo) {
    WriteCopyScript();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        rig::Process program =
            StartElsewhere(L"-QN -Type:pppoa /VPI=8 /vci:100 \"/encapsulation=llc\"" + LogSwitch());
        Watched run = WatchUntilExit(program);
        EXPECT_EQ(run.status, 0u);
        EXPECT_THAT(run.shown, testing::IsEmpty());
        EXPECT_EQ(files::Read(staging_folder::kAnswerFile),
                  answer_file::kHead +
                      std::string("DriverType=WAN\r\n[WANATM]\r\nName=Veltara WAN\r\nVCI=100\r\n"
                                  "VPI=8\r\nENCAP=0\r\nCreateShortcut=1\r\nConnection=Quarlo-5 "
                                  "Connection\r\nShortcut=Quarlo-5 Connection\r\n[BKCOLOR]\r\nRed=0\r\n"
                                  "Green=128\r\nBlue=128"));
        EXPECT_EQ(starts.WaitFor(round).size(), size_t(round));
        std::vector<std::string> lines = LogLines(log);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Exit code 0"), round);
        EXPECT_FALSE(Holds(lines, "not given"));
        // The second run's clean-up names what the first left.
        EXPECT_EQ(Holds(lines, "Removed " + staging_folder::kAnswerFile.string()), round == 2)
            << testing::PrintToString(lines);
    }
}

// The setup program's own codes for a restart are passed on, and its arguments given as they
// stand; any other status is a failure.
TEST_F(Unattended, TheSetupProgramsStatusIsPassedOnOrCountsAsFailure) {
    WriteCopyScript();
    const struct {
        const wchar_t* status;
        DWORD exit;
    } cases[] = {{L"3010", 3010}, {L"1641", 1641}, {L"5", 1603}};
    size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(rig::Ascii(c.status));
        SetEnvironmentVariableW(L"WELCOME_STUB_STATUS", c.status);
        rig::Process program = StartElsewhere(L"/quiet /type=LAN \"/setupargs=/s /v x\"");
        Watched run = WatchUntilExit(program);
        EXPECT_EQ(run.status, c.exit);
        EXPECT_THAT(run.shown, testing::IsEmpty());
        std::vector<welcome::Start> started = starts.WaitFor(++count);
        ASSERT_EQ(started.size(), count);
        EXPECT_THAT(started.back().commandLine, testing::EndsWith(L"install.exe\" /s /v x"));
    }
}

// Each failure ends with its code, a line in the log that says which, and no window.
TEST_F(Unattended, FailuresEndWithTheirCodeAndALogLineAndNoWindow) {
    const struct {
        const char* name;
        std::string script; // before the copy
        std::wstring arguments;
        DWORD exit;
        std::string line;
    } cases[] = {
        {"a failing copy script", "exit /b 3\r\n", L"/quiet /type=LAN", 1603,
         "The copy script .\\fillstage.bat ended with status 3"},
        {"an unknown type", "", L"/quiet /type=ATM", 1639, "The switch /type needs one of LAN, PPPoA, PPPoE"},
        {"an unknown switch", "", L"/passive /type=LAN /fast", 1639, "The switch /fast is not known."},
        {"an unreadable answers file", "", L"/quiet /answers=nowhere.ini", 1639,
         "nowhere.ini, which is no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        staging_folder::Remove();
        fs::remove(log);
        WriteCopyScript(c.script);
        rig::Process program = StartElsewhere(c.arguments + LogSwitch());
        Watched run = WatchUntilExit(program);
        EXPECT_EQ(run.status, c.exit);
        EXPECT_THAT(run.shown, testing::IsEmpty());
        std::vector<std::string> lines = LogLines(log);
        EXPECT_TRUE(Holds(lines, c.line)) << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "Exit code " + std::to_string(c.exit));
        // A refused line changes nothing on disk but its log.
        if (c.exit == 1639) {
            EXPECT_FALSE(fs::exists(staging_folder::kPath));
        }
    }
    EXPECT_TRUE(starts.Read().empty());
}

// A second copy, while one runs by clicks, ends with 1618; a log that cannot be made with 1622.
TEST_F(Unattended, AnotherCopyRunningOrALogThatCannotBeWrittenEndTheRunBeforeAnythingChanges) {
    WriteCopyScript();
    {
        rig::Process first(package + L"welcome.exe", package);
        first.WaitForWindow(L"TForm1");
        rig::Process second = StartElsewhere(L"/quiet /type=LAN" + LogSwitch());
        Watched run = WatchUntilExit(second);
        EXPECT_EQ(run.status, 1618u);
        EXPECT_THAT(run.shown, testing::IsEmpty());
        std::vector<std::string> lines = LogLines(log);
        EXPECT_TRUE(Holds(lines, "The installation already runs")) << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "Exit code 1618");
    }
    // A folder where the log should be.
    rig::Process program =
        StartElsewhere(L"/quiet /type=LAN \"/log=" + elsewhere.substr(0, elsewhere.size() - 1) + L"\"");
    Watched run = WatchUntilExit(program);
    EXPECT_EQ(run.status, 1622u);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    EXPECT_FALSE(fs::exists(staging_folder::kPath));
    EXPECT_TRUE(starts.Read().empty());
}

// A log that /log names and that another account owns is never written into: 1622, and the
// file as it was.
TEST_F(Unattended, ALogOfAnotherAccountIsRefusedWith1622) {
    WriteCopyScript();
    fs::create_directories(log.parent_path());
    files::Write(log, "another account's\r\n");
    if (!rig::GiveToAnotherUser(log.wstring())) GTEST_SKIP() << rig::kNoOtherOwner;
    rig::Process program = StartElsewhere(L"/quiet /type=LAN" + LogSwitch());
    Watched run = WatchUntilExit(program);
    EXPECT_EQ(run.status, 1622u);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    EXPECT_EQ(files::Read(log), "another account's\r\n");
    EXPECT_FALSE(fs::exists(staging_folder::kPath));
}

// A fatal error while the copy script runs ends an unattended run with 1603 and its line in the
// log, with no box of the system's: a thread started at an address where nothing lies.
TEST_F(Unattended, AFatalErrorEndsWith1603AndALogLine) {
    WriteCopyScript("echo started> \"%~dp0started\"\r\n" + batch::WaitForFile("go"));
    rig::Process program = StartElsewhere(L"/quiet /type=LAN" + LogSwitch());
    ASSERT_TRUE(rig::WaitUntil([&] { return fs::exists(package + L"started"); }));
    HANDLE thread = CreateRemoteThread(program.Handle(), nullptr, 0,
                                       reinterpret_cast<LPTHREAD_START_ROUTINE>(16), nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr) << GetLastError();
    CloseHandle(thread);
    Watched run = WatchUntilExit(program);
    EXPECT_EQ(run.status, 1603u);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    std::vector<std::string> lines = LogLines(log);
    // An access violation; through an emulator, an illegal instruction: whichever, with its code.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return std::regex_match(line,
                                std::regex("A fatal error ended the program: exception 0xC00000(05|1D)\\."));
    })) << testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "Exit code 1603");
    EXPECT_FALSE(fs::exists(staging_folder::kAnswerFile));
}

// /passive shows the wait window and nothing else; its Cancel ends the run with 1602.
TEST_F(Unattended, PassiveShowsOnlyTheWaitAndItsCancelEndsWith1602) {
    WriteCopyScript("echo started> \"%~dp0started\"\r\n" + batch::WaitForFile("go"));
    rig::Process program = StartElsewhere(L"/passive /type=PPPoE" + LogSwitch());
    HWND wait = program.WaitForWindow(L"TForm6");
    // Once the copy script runs, in the program's job, so that it ends with the program.
    ASSERT_TRUE(rig::WaitUntil([&] { return fs::exists(package + L"started"); }));
    rig::Click(rig::Child(wait, L"Button", L"Cancel"));
    Watched run = WatchUntilExit(program);
    EXPECT_EQ(run.status, 1602u);
    EXPECT_THAT(run.shown, testing::IsSubsetOf(std::set<std::wstring>{L"TForm6"}));
    EXPECT_FALSE(fs::exists(staging_folder::kAnswerFile));
    std::vector<std::string> lines = LogLines(log);
    EXPECT_TRUE(Holds(lines, "Cancelled on the wait window."));
    EXPECT_EQ(lines.back(), "Exit code 1602");
    EXPECT_TRUE(starts.Read().empty());
}

// A staging folder that another account left: removed by the run itself where it has
// Administrators' rights, with no prompt; otherwise 1603, the log saying what to do.
TEST_F(Unattended, AStagingFolderLeftByAnotherAccountIsRemovedWithoutAPromptOrRefusedWith1603) {
    WriteCopyScript();
    fs::create_directory(staging_folder::kPath);
    files::Write(staging_folder::kPath / L"pack1.cab", "another account's");
    if (!rig::GiveToAnotherUser(staging_folder::kPath.wstring())) GTEST_SKIP() << rig::kNoOtherOwner;
    rig::Process program = StartElsewhere(L"/quiet /type=LAN" + LogSwitch());
    Watched run = WatchUntilExit(program);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    std::vector<std::string> lines = LogLines(log);
    EXPECT_TRUE(Holds(lines, "was left by another account") ||
                Holds(lines, "this account may not change it"));
    if (os::AdministratorsEnabled()) {
        EXPECT_EQ(run.status, 0u) << testing::PrintToString(lines);
        EXPECT_FALSE(fs::exists(staging_folder::kPath / L"pack1.cab"));
    } else {
        EXPECT_EQ(run.status, 1603u);
        EXPECT_TRUE(Holds(lines, "Run the installation with administrator rights"));
        EXPECT_TRUE(starts.Read().empty());
    }
}

// From a copy of the test medium, with its own setup program told to be silent: the whole
// installation with no window; and with one byte of a driver file changed, 1619.
TEST(UnattendedFromTheMedium, InstallsSilentlyAndAChangedFileEndsWith1619) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as shipped");
        staging_folder::Remove();
        const std::wstring folder = rig::MakeTempFolder(L"welcome_medium_");
        fs::remove_all(folder);
        fs::copy(rig::ProgramFolder() + L"..\\medium\\tree", folder, fs::copy_options::recursive);
        const fs::path medium = folder;
        if (changed) {
            std::string bytes = files::Read(medium / L"driver" / L"modemport.inf");
            bytes.at(30) ^= 0x20;
            files::Write(medium / L"driver" / L"modemport.inf", bytes);
        }
        const fs::path log = medium / L"logs" / L"install.log";
        rig::Process program((medium / L"welcome.exe").wstring(), rig::MakeTempFolder(L"elsewhere_"), {},
                             L"/quiet /type=PPPoA /setupargs=/quiet \"/log=" + log.wstring() + L"\"");
        Watched run = WatchUntilExit(program);
        EXPECT_THAT(run.shown, testing::IsEmpty());
        std::vector<std::string> lines = LogLines(log);
        if (changed) {
            EXPECT_EQ(run.status, 1619u);
            EXPECT_TRUE(Holds(lines, staging_folder::kPath.string() +
                                         "\\modemport.inf failed the check: The installation CD is damaged "
                                         "or has been changed: driver\\modemport.inf is not the file that "
                                         "was shipped."))
                << testing::PrintToString(lines);
            EXPECT_FALSE(fs::exists(staging_folder::kAnswerFile));
        } else {
            EXPECT_EQ(run.status, 0u) << testing::PrintToString(lines);
            EXPECT_TRUE(Holds(lines, "The setup program ended with status 0."));
            EXPECT_TRUE(Holds(lines, staging_folder::kPath.string() +
                                         "\\modemport.inf passed the check: its size and SHA-256 are the "
                                         "listed ones."))
                << testing::PrintToString(lines);
        }
    }
    staging_folder::Remove();
}

// The answers given in the windows, saved and replayed unattended, give the same answer file, byte
// for byte; the saved file is one an administrator can read and write.
TEST_F(Unattended, AnswersSavedByClicksReplayQuietlyToTheSameAnswerFile) {
    WriteCopyScript();
    const fs::path saved = fs::path(elsewhere) / L"r\u00e9ponses enregistr\u00e9es.ini";
    {
        rig::Process program(package + L"welcome.exe", package, {},
                             L"\"/saveanswers=" + saved.wstring() + L"\"");
        rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
        rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"LAN"));
        rig::Answer(program.WaitForMessageBox(), IDOK);
        HWND settings = program.WaitForWindow(L"TForm3", true, 30s);
        // Answers of the user's own: none of them the window's start values.
        SendMessageW(rig::NthChild(settings, L"msctls_updown32", 0), UDM_SETPOS32, 0, 9);
        SendMessageW(rig::NthChild(settings, L"msctls_updown32", 1), UDM_SETPOS32, 0, 1000);
        SendMessageW(rig::NthChild(settings, L"ComboBox"), CB_SETCURSEL, 2, 0);
        rig::Click(rig::Child(settings, L"Button", L"Next"));
        EXPECT_EQ(program.WaitForExit(), 1u);
    }
    EXPECT_EQ(files::Read(saved),
              "[Answers]\r\nType=LAN\r\nVPI=9\r\nVCI=1000\r\nEncapsulation=Routed LLC\r\nLang=0x0009\r\n");
    const std::string clicked = files::Read(staging_folder::kAnswerFile);
    EXPECT_EQ(clicked, answer_file::kHead +
                           std::string("DriverType=LAN\r\n[LANATM]\r\nName=Veltara LAN\r\nVCI=1000\r\n"
                                       "VPI=9\r\nENCAP=2\r\n[BKCOLOR]\r\nRed=0\r\nGreen=128\r\n"
                                       "Blue=128"));
    staging_folder::Remove();

    rig::Process replay = StartElsewhere(L"/quiet \"/answers=" + saved.wstring() + L"\"" + LogSwitch());
    Watched run = WatchUntilExit(replay);
    EXPECT_EQ(run.status, 0u);
    EXPECT_THAT(run.shown, testing::IsEmpty());
    EXPECT_EQ(files::Read(staging_folder::kAnswerFile), clicked);
}

// The language the answers were saved in names the setup program's in the replay, on a computer of
// any language, unless /lang says otherwise.
TEST_F(Unattended, AReplayNamesTheSavedLanguageUnlessLangIsGiven) {
    WriteCopyScript();
    const fs::path saved = fs::path(elsewhere) / L"answers.ini";
    files::Write(saved, "[Answers]\r\nType=PPPoE\r\nLang=0x0007\r\n");
    for (const auto& [lang, id] : {std::pair{L"", "0x0007"}, std::pair{L" /lang=fr-CA", "0x040c"}}) {
        SCOPED_TRACE(id);
        staging_folder::Remove();
        rig::Process replay =
            StartElsewhere(L"/quiet \"/answers=" + saved.wstring() + L"\"" + lang + LogSwitch());
        Watched run = WatchUntilExit(replay);
        EXPECT_EQ(run.status, 0u);
        EXPECT_THAT(files::Read(staging_folder::kAnswerFile),
                    HasSubstr(std::string("\r\nDefault=") + id + "\r\n"));
    }
}

// By clicks, a bad line gets one message naming the switch and ends with 1639.
TEST_F(Unattended, ByClicksABadLineIsOneMessageAndEnds1639) {
    rig::Process program(package + L"welcome.exe", package, {}, L"/timeout=0");
    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(rig::MessageText(box).substr(0, 44), L"The switch /timeout needs at least 1 minute.");
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1639u);
    EXPECT_FALSE(fs::exists(staging_folder::kPath));
}

} // namespace
