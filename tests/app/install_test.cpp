// The whole driver installation, from the front window through the driver type window, the
// preparation of the staging folder and a configuration window to the setup program.
#include "kinds.h"
#include "os/handles.h"
#include "os/text.h"
#include "support/accounts.h"
#include "support/batch.h"
#include "support/files.h"
#include "support/links.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <aclapi.h>
#include <commctrl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <thread>

namespace {

using namespace welcome;
using namespace std::chrono_literals;
using testing::StartsWith;

const std::filesystem::path& kStaging = staging_folder::kPath;

// What a previous run left: two of its files in other letter cases, and one more of any name.
void Prefill() {
    std::filesystem::create_directory(kStaging);
    files::Write(kStaging / L"ANSWER.INI", "[Startup]\r\nstale=1");
    files::Write(kStaging / L"Pack1.CAB", "old");
    files::Write(kStaging / L"notes.txt", "mine");
}

// A package whose copy script puts the stub in place of the setup program, after the given
// lines.
void WriteCopyScript(const std::wstring& package, const std::string& before = "") {
    PlaceStub(package, L"stub.exe");
    const std::string folder = kStaging.string(), setup = staging_folder::kSetupProgram.string();
    files::Write(package + L"fillstage.bat", "@echo off\r\n" + before + "if not exist \"" + folder +
                                                 "\" mkdir \"" + folder +
                                                 "\"\r\n"
                                                 "copy /y \"%~dp0stub.exe\" \"" +
                                                 setup + "\" >nul\r\n");
}

const std::string kWaitForGo = batch::WaitForFile("go");

// Script lines that start, in the background, a script beside them that waits for the file
// "after" and then leaves the file "late".
std::string StartLateScript(const std::wstring& package) {
    files::Write(package + L"late.bat",
                 "@echo off\r\n" + batch::WaitForFile("after") + "echo late> \"%~dp0late\"\r\n");
    return "start \"\" /b cmd /d /c \"\"%~dp0late.bat\"\"\r\n";
}

class DriverInstallation : public testing::Test {
protected:
    DriverInstallation() {
        staging_folder::Remove();
        Prefill();
    }
    ~DriverInstallation() override { staging_folder::Remove(); }

    // Starts the program and goes from the front window to the driver type window.
    HWND OpenChooser() { return OpenChooser(program); }
    static HWND OpenChooser(const rig::Process& copy) {
        HWND front = copy.WaitForWindow(L"TForm1");
        rig::Click(rig::Child(front, L"Button", L"Driver Install"));
        return copy.WaitForWindow(L"TForm2");
    }

    // Picks a kind and confirms the preparation message.
    void Prepare(const wchar_t* kind) {
        rig::Click(rig::Child(OpenChooser(), L"Button", kind));
        HWND box = program.WaitForMessageBox();
        rig::Answer(box, IDOK);
        ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
    }

    // Next on a configuration window: the answer file for the kind's initial values, and the setup
    // program started once.
    void ExpectHandOff(HWND settings, const KindFacts& kind) {
        rig::Click(rig::Child(settings, L"Button", L"Next"));
        EXPECT_EQ(program.WaitForExit(), 1u);
        EXPECT_EQ(files::Read(staging_folder::kAnswerFile), Answers(kind, kind.initialVci));
        std::vector<Start> starts = log.WaitFor(1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, staging_folder::kSetupProgram);
        EXPECT_EQ(starts[0].folder + L"\\", package);
    }

    StartLog log;
    std::wstring package = NewPackageFolder();
    rig::Process program{Program(), package};
};

class FullPath : public DriverInstallation, public testing::WithParamInterface<KindFacts> {};

TEST_P(FullPath, PreparesPausesConfiguresAndHandsOff) {
    WriteCopyScript(package);
    HWND chooser = OpenChooser();
    rig::Click(rig::Child(chooser, L"Button", os::Widen(GetParam().name)));

    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(rig::MessageText(box), L" Preparing for installation...This may take few minutes!\n"
                                     L" Click OK to continue and please wait...");
    EXPECT_EQ(rig::Text(box), L"welcome");
    // The wait took the driver type window's place first, and owns the box.
    HWND wait = program.WaitForWindow(L"TForm6");
    EXPECT_EQ(GetWindow(box, GW_OWNER), wait);
    EXPECT_FALSE(IsWindowVisible(chooser));
    // Emptied whole: nothing of an earlier run lies beside what the copy script brings.
    EXPECT_FALSE(std::filesystem::exists(kStaging / L"pack1.cab"));
    EXPECT_FALSE(std::filesystem::exists(kStaging / L"notes.txt"));

    auto ok = std::chrono::steady_clock::now();
    rig::Answer(box, IDOK);
    // The wait is in sight, and the configuration window takes its place.
    EXPECT_TRUE(IsWindowVisible(wait));
    EXPECT_EQ(rig::Text(wait), kFrontCaption);
    rig::Child(wait, L"Static", L"Preparing for installation...");
    EXPECT_TRUE(GetWindowLongW(rig::NthChild(wait, L"msctls_progress32"), GWL_STYLE) & PBS_MARQUEE);
    rig::Child(wait, L"Button", L"Cancel");
    HWND settings = program.WaitForWindow(GetParam().className, true, 30s);
    EXPECT_GE(std::chrono::steady_clock::now() - ok, 10s);
    EXPECT_TRUE(rig::WaitUntil([&] { return !IsWindowVisible(wait); }));

    ExpectHandOff(settings, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullPath, testing::ValuesIn(kKinds), KindName);

std::set<std::wstring> Contents(const std::filesystem::path& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().wstring());
    return names;
}

// A reinstall from a CD: the demo package with every file read-only, an answer file among its
// driver files, and the stub for the setup program. Each run cleans what the last one copied,
// read-only as it is, and appends to a fresh copy of the package's answer file.
TEST_F(DriverInstallation, TheWholePathTwiceInARowFromAReadOnlyPackage) {
    const std::filesystem::path demo = rig::ProgramFolder() + L"..\\package";
    const std::filesystem::path driver = package + L"driver";
    std::filesystem::copy(demo / L"driver", driver);
    std::filesystem::copy_file(StubProgram(), driver / L"install.exe",
                               std::filesystem::copy_options::overwrite_existing);
    files::Write(driver / L"answer.ini", "[Package]\r\nFrom=CD\r\n");
    files::Write(package + L"fillstage.bat",
                 "@echo off\r\n" + kWaitForGo + files::Read(demo / L"fillstage.bat"));
    files::MakeReadOnly(package);
    const std::string answers = "[Package]\r\nFrom=CD\r\n" + Answers(kPppoa, kPppoa.initialVci);

    for (size_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        std::optional<rig::Process> again;
        if (run == 2) again.emplace(Program(), package);
        const rig::Process& copy = again ? *again : program;
        rig::Click(rig::Child(OpenChooser(copy), L"Button", L"PPPoA"));
        HWND box = copy.WaitForMessageBox();
        // The copy script waits: nothing of the last run is left.
        EXPECT_EQ(Contents(kStaging), std::set<std::wstring>{});
        rig::Answer(box, IDOK);
        files::Write(package + L"go", "");
        rig::Click(rig::Child(copy.WaitForWindow(L"TForm4", true, 30s), L"Button", L"Next"));
        EXPECT_EQ(copy.WaitForExit(), 1u);
        EXPECT_TRUE(files::IsReadOnly(kStaging / L"modemport.inf"));
        EXPECT_EQ(files::Read(staging_folder::kAnswerFile), answers);
        std::vector<Start> starts = log.WaitFor(run);
        ASSERT_EQ(starts.size(), run);
        EXPECT_EQ(starts.back().program, staging_folder::kSetupProgram);
        std::filesystem::remove(package + L"go");
    }
}

// Started as a program, not through the association for scripts, without the user's AutoRun or
// delayed expansion; and
// once it ended well, what it left running is not ended with the program.
TEST_F(DriverInstallation, TheCopyScriptRunsInCmdInThePackageFolderAndWhatItLeftRunningOutlivesTheProgram) {
    WriteCopyScript(package, "cd> \"%~dp0folder\"\r\n" + StartLateScript(package) + kWaitForGo);
    Prepare(L"PPPoE");
    ASSERT_TRUE(rig::WaitUntil([&] {
        std::error_code error;
        auto size = std::filesystem::file_size(package + L"folder", error);
        return !error && size > 0;
    }));
    EXPECT_EQ(files::Read(package + L"folder"), rig::Ascii(package.substr(0, package.size() - 1) + L"\r\n"));
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(rig::ChildCommandLines(program.Id()),
              std::vector<std::wstring>{L"\"" + std::wstring(system) +
                                        L"\\cmd.exe\" /d /e:on /v:off /c \"\"" + package +
                                        L"fillstage.bat\"\""});

    files::Write(package + L"go", "");
    ExpectHandOff(program.WaitForWindow(kPppoe.className, true, 30s), kPppoe);
    files::Write(package + L"after", "");
    EXPECT_TRUE(rig::WaitUntil([&] { return std::filesystem::exists(package + L"late"); }));
}

// Lets the copy script (waiting for "go", then leaving "early") and the script it started (see
// StartLateScript) go on, and sees that neither did: both would leave their files within about a
// second.
void ExpectScriptsEnded(const std::wstring& package) {
    files::Write(package + L"go", "");
    files::Write(package + L"after", "");
    std::this_thread::sleep_for(4s);
    EXPECT_FALSE(std::filesystem::exists(package + L"early"));
    EXPECT_FALSE(std::filesystem::exists(package + L"late"));
}

// The script, and what it started, end with the program.
TEST_F(DriverInstallation, TheCopyScriptAndWhatItStartedEndWhenTheProgramEndsFirst) {
    WriteCopyScript(package, StartLateScript(package) + kWaitForGo + "echo early> \"%~dp0early\"\r\n");
    Prepare(L"PPPoA");
    TerminateProcess(program.Handle(), 7);
    ASSERT_EQ(program.WaitForExit(), 7u);
    ExpectScriptsEnded(package);
}

// Cancel, Esc or the close box ends the copy script with all it started, and the program with 1:
// nothing is written or started.
TEST_F(DriverInstallation, CancellingTheWaitEndsTheScriptAndTheProgramWithOneAndHandsNothingOff) {
    WriteCopyScript(package, StartLateScript(package) + kWaitForGo + "echo early> \"%~dp0early\"\r\n");
    for (const wchar_t* way : {L"Cancel", L"Esc", L"close box"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(way)));
        std::optional<rig::Process> again;
        if (way != std::wstring(L"Cancel")) again.emplace(Program(), package);
        const rig::Process& copy = again ? *again : program;
        rig::Click(rig::Child(OpenChooser(copy), L"Button", L"LAN"));
        rig::Answer(copy.WaitForMessageBox(), IDOK);
        HWND wait = copy.WaitForWindow(L"TForm6");
        HWND cancel = rig::Child(wait, L"Button", L"Cancel");
        if (way == std::wstring(L"Cancel"))
            rig::Click(cancel);
        else if (way == std::wstring(L"Esc"))
            // Through the program's loop, where the dialog keys are read.
            PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
        else
            rig::CloseThroughFrame(wait);
        EXPECT_EQ(copy.WaitForExit(), 1u);
        ExpectScriptsEnded(package);
        EXPECT_FALSE(std::filesystem::exists(staging_folder::kAnswerFile));
        EXPECT_FALSE(std::filesystem::exists(staging_folder::kSetupProgram));
        EXPECT_TRUE(log.Read().empty());
        std::filesystem::remove(package + L"go");
        std::filesystem::remove(package + L"after");
    }
}

// A file that another program holds open would be written into by the copy script, or changed
// under the setup program: it is named as the folder lists it, and nothing is started, the copy
// script least.
TEST_F(DriverInstallation, AFileInUseIsNamedAndNothingIsStarted) {
    WriteCopyScript(package, "echo ran> \"%~dp0ran\"\r\n");
    os::UniqueFile held(CreateFileW((kStaging / L"Pack1.CAB").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    rig::Click(rig::Child(OpenChooser(), L"Button", L"PPPoE"));
    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(FailureText(box),
              L"C:\\dsl_tmp\\Pack1.CAB is in use by another program: close it and start the "
              L"installation again. Nothing was started.");
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_FALSE(std::filesystem::exists(package + L"ran"));
    EXPECT_TRUE(log.Read().empty());
}

// Only the user, Administrators and SYSTEM may change the folder, whether the program made it
// or took over what the clean-up left: an unlisted file in a folder that let everyone in.
// Wine keeps no access list of its own: it derives one from the folder's Unix mode, where who may
// write survives. Only Windows shows the rest, which the program asks for as well: the list is
// protected, inherits nothing, and has entries for Administrators (BA) and SYSTEM (SY).
TEST_F(DriverInstallation, OnlyTheUserAdministratorsAndSystemMayChangeTheStagingFolder) {
    WriteCopyScript(package);
    const std::set<std::wstring> allowed = {rig::UserSid(), L"S-1-5-32-544", L"S-1-5-18"};
    for (bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "left over, open to everyone" : "made anew");
        staging_folder::Remove();
        if (leftover) {
            Prefill();
            ASSERT_EQ(SetNamedSecurityInfoW(kStaging.wstring().data(), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, nullptr, nullptr),
                      DWORD(ERROR_SUCCESS));
            // A null list lets everyone in: Wine shows that as World (WD).
            ASSERT_TRUE(rig::ReadAccess(kStaging).writers.contains(L"S-1-1-0"));
        }
        std::optional<rig::Process> again;
        if (leftover) again.emplace(Program(), package);
        const rig::Process& copy = again ? *again : program;
        rig::Click(rig::Child(OpenChooser(copy), L"Button", L"PPPoE"));
        rig::Answer(copy.WaitForMessageBox(), IDOK);
        HWND settings = copy.WaitForWindow(kPppoe.className, true, 30s);

        rig::Access access = rig::ReadAccess(kStaging);
        EXPECT_TRUE(access.writers.contains(rig::UserSid()));
        for (const std::wstring& writer : access.writers) EXPECT_TRUE(allowed.contains(writer)) << writer;
        EXPECT_FALSE(std::filesystem::exists(kStaging / L"notes.txt"));
        rig::CloseThroughFrame(settings);
        EXPECT_EQ(copy.WaitForExit(), 1u);
    }
}

// Another user could change the installation files in a folder of theirs: it is not taken over.
// The user is asked whether to remove it with administrator rights: No ends the program with
// nothing started and the folder as it was; Yes has a copy of the program remove it, elevated,
// and the installation goes on, the wait in sight meanwhile. Where the system gives no such rights
// (user account control off, where the copy starts as the user; the program runs here with
// Administrators only to deny, as a standard user's does), the user is told what to do instead,
// and the folder stays. (Wine runs that copy with the program's own token, who as root may remove
// it; only Windows asks for the rights, and only there does a refusal show.)
TEST_F(DriverInstallation, AStagingFolderLeftByAnotherAccountIsRemovedOnlyWithAdministratorRights) {
    WriteCopyScript(package);
    const struct {
        const char* name;
        int answer;
        bool rightsToBeHad;
    } cases[] = {{"No", IDNO, true}, {"Yes", IDYES, true}, {"Yes, and no rights to be had", IDYES, false}};
    std::optional<rig::Process> again;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer == IDYES) {
            again.reset();
            staging_folder::Remove();
            Prefill();
            os::UniqueHandle token;
            if (!c.rightsToBeHad) token = rig::TokenWithoutAdministrators();
            again.emplace(Program(), package, std::nullopt, L"", L"", 0, token.get());
        }
        const rig::Process& copy = again ? *again : program;
        // The user's own file keeps it past the clean-up.
        if (!rig::GiveToAnotherUser(kStaging.wstring())) GTEST_SKIP() << rig::kNoOtherOwner;
        rig::Click(rig::Child(OpenChooser(copy), L"Button", L"LAN"));
        HWND box = copy.WaitForMessageBox();
        EXPECT_THAT(
            rig::MessageText(box),
            StartsWith(L"An earlier installation by another account of this computer left the folder "
                       L"C:\\dsl_tmp\\, and this account may not change it.\n\nRemove C:\\dsl_tmp\\ with "
                       L"administrator rights and go on with the installation?"));
        rig::Answer(box, c.answer);
        ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
        if (c.answer == IDNO) {
            EXPECT_EQ(copy.WaitForExit(), 1u);
            EXPECT_TRUE(std::filesystem::exists(kStaging / L"notes.txt"));
            EXPECT_TRUE(std::filesystem::exists(kStaging / L"pack1.cab"));
            continue;
        }
        HWND next = copy.WaitForMessageBox();
        // The wait, not the driver type window whose buttons would do nothing.
        EXPECT_TRUE(IsWindowVisible(copy.WaitForWindow(L"TForm6")));
        EXPECT_FALSE(IsWindowVisible(copy.WaitForWindow(L"TForm2", false)));
        if (!c.rightsToBeHad) {
            EXPECT_EQ(
                FailureText(next),
                L"The staging folder C:\\dsl_tmp\\ stays as it is and nothing was installed. This account "
                L"cannot get administrator rights on this computer (user account control is off, or a "
                L"policy refuses them to standard users). Install from an administrator's account, or have "
                L"an administrator remove C:\\dsl_tmp\\ and start the installation again.");
            rig::Answer(next, IDOK);
            EXPECT_EQ(copy.WaitForExit(), 1u);
            EXPECT_TRUE(std::filesystem::exists(kStaging / L"notes.txt"));
            continue;
        }
        EXPECT_THAT(rig::MessageText(next), StartsWith(L" Preparing for installation..."));
        EXPECT_FALSE(std::filesystem::exists(kStaging / L"notes.txt"));
        rig::Answer(next, IDOK);
        rig::CloseThroughFrame(copy.WaitForWindow(kLan.className, true, 30s));
        EXPECT_EQ(copy.WaitForExit(), 1u);
    }
    EXPECT_TRUE(log.Read().empty());
}

TEST_F(DriverInstallation, CancelAndTheFrameEndWithOneAndLeaveTheStagingFolderAlone) {
    rig::Click(rig::Child(OpenChooser(), L"Button", L"Cancel"));
    EXPECT_EQ(program.WaitForExit(), 1u);

    rig::Process again(Program(), package);
    HWND front = again.WaitForWindow(L"TForm1");
    rig::Click(rig::Child(front, L"Button", L"Driver Install"));
    HWND chooser = again.WaitForWindow(L"TForm2");
    EXPECT_FALSE(IsWindowVisible(front));
    rig::CloseThroughFrame(chooser);
    EXPECT_EQ(again.WaitForExit(), 1u);

    EXPECT_EQ(files::Read(kStaging / L"ANSWER.INI"), "[Startup]\r\nstale=1");
    EXPECT_TRUE(std::filesystem::exists(kStaging / L"pack1.cab"));
}

TEST_F(DriverInstallation, ClosingTheConfigurationWindowThroughItsFrameEndsWithOneAndHandsNothingOff) {
    WriteCopyScript(package);
    Prepare(L"PPPoE");
    rig::CloseThroughFrame(program.WaitForWindow(L"TForm5", true, 30s));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_FALSE(std::filesystem::exists(staging_folder::kAnswerFile));
    EXPECT_TRUE(log.Read().empty());
}

// The copy script outlasts the pause; meanwhile the program answers, and a second start ends at
// once without disturbing it, and brings the wait before another program.
TEST_F(DriverInstallation, ASlowCopyScriptIsWaitedForWhileASecondStartEndsWithOne) {
    WriteCopyScript(package, kWaitForGo);
    Prepare(L"PPPoA");
    std::this_thread::sleep_for(12s);
    HWND front = program.Windows(L"TForm1").at(0);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(front, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_FALSE(IsWindowVisible(program.Windows(L"TForm4").at(0)));
    HWND wait = program.WaitForWindow(L"TForm6");
    rig::Process other(rig::ProgramFolder() + L"forms_demo.exe", package);
    HWND otherWindow = other.WaitForWindow(L"DemoForm");
    SetForegroundWindow(otherWindow);
    ASSERT_TRUE(rig::InFront(otherWindow));

    rig::Process second(Program(), package);
    EXPECT_EQ(second.WaitForExit(), 1u);
    EXPECT_TRUE(rig::InFront(wait));

    files::Write(package + L"go", "");
    HWND settings = program.WaitForWindow(L"TForm4", true, 30s);
    EXPECT_TRUE(std::filesystem::exists(staging_folder::kSetupProgram));
    ExpectHandOff(settings, kPppoa);
}

TEST_F(DriverInstallation, AFailedCopyScriptIsReportedWithItsStatusAndEnds) {
    WriteCopyScript(package, "exit /b 3\r\n");
    Prepare(L"LAN");
    HWND box = program.WaitForMessageBox();
    std::wstring text = rig::MessageText(box);
    EXPECT_NE(text.find(L"fillstage.bat ended with status 3"), std::wstring::npos) << text;
    rig::Answer(box, IDOK);
    // Without the configuration window: the program ends by itself.
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_TRUE(log.Read().empty());
}

// Any local user can put a link where the staging folder goes; nothing is deleted or started
// through it.
TEST_F(DriverInstallation, AStagingFolderThatIsALinkIsRefused) {
    WriteCopyScript(package);
    std::wstring elsewhere = rig::MakeTempFolder(L"elsewhere_");
    files::Write(elsewhere + L"pack1.cab", "someone else's");
    staging_folder::Remove();
    rig::FolderLink link(kStaging.wstring(), elsewhere);

    rig::Click(rig::Child(OpenChooser(), L"Button", L"PPPoA"));
    HWND box = program.WaitForMessageBox();
    std::wstring text = rig::MessageText(box);
    EXPECT_NE(text.find(L"C:\\dsl_tmp\\ is a link"), std::wstring::npos) << text;
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_TRUE(std::filesystem::exists(elsewhere + L"pack1.cab"));
}

TEST_F(DriverInstallation, AMissingCopyScriptIsReportedAndEnds) {
    rig::Click(rig::Child(OpenChooser(), L"Button", L"PPPoA"));
    HWND box = program.WaitForMessageBox();
    EXPECT_THAT(rig::MessageText(box), StartsWith(L"Could not start .\\fillstage.bat:\n"));
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_TRUE(log.Read().empty());
}

} // namespace
