// The whole driver installation, from the front window through the driver type window, the
// preparation of the staging folder and a configuration window to the setup program.
#include "kinds.h"
#include "os/text.h"
#include "support/files.h"
#include "support/staging_folder.h"
#include "support/welcome.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace welcome;
using namespace std::chrono_literals;
using testing::StartsWith;

const std::filesystem::path& kStaging = staging_folder::kPath;

// What a previous run left: two listed names in other letter cases and one file of the user's.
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

// Script lines that wait, a second at a time, until the test puts a file named "go" beside them;
// after a minute they give up and fail.
const std::string kWaitForGo = "set /a waited=0\r\n"
                               ":wait\r\n"
                               "if exist \"%~dp0go\" goto go\r\n"
                               "set /a waited+=1\r\n"
                               "if %waited% geq 60 exit /b 9\r\n"
                               "ping -n 2 127.0.0.1 >nul\r\n"
                               "goto wait\r\n"
                               ":go\r\n";

class DriverInstallation : public testing::Test {
protected:
    DriverInstallation() {
        staging_folder::Remove();
        Prefill();
    }
    ~DriverInstallation() override { staging_folder::Remove(); }

    // Starts the program and goes from the front window to the driver type window.
    HWND OpenChooser() {
        HWND front = program.WaitForWindow(L"TForm1");
        rig::Click(rig::Child(front, L"Button", L"Driver Install"));
        return program.WaitForWindow(L"TForm2");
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
    EXPECT_FALSE(IsWindowVisible(chooser));
    EXPECT_FALSE(std::filesystem::exists(kStaging / L"pack1.cab"));
    EXPECT_TRUE(std::filesystem::exists(kStaging / L"notes.txt"));

    auto ok = std::chrono::steady_clock::now();
    rig::Answer(box, IDOK);
    HWND settings = program.WaitForWindow(GetParam().className, true, 30s);
    EXPECT_GE(std::chrono::steady_clock::now() - ok, 10s);

    ExpectHandOff(settings, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullPath, testing::ValuesIn(kKinds), KindName);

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
// once without disturbing it.
TEST_F(DriverInstallation, ASlowCopyScriptIsWaitedForWhileASecondStartEndsWithOne) {
    WriteCopyScript(package, kWaitForGo);
    Prepare(L"PPPoA");
    std::this_thread::sleep_for(12s);
    HWND front = program.Windows(L"TForm1").at(0);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(front, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_FALSE(IsWindowVisible(program.Windows(L"TForm4").at(0)));

    rig::Process second(Program(), package);
    EXPECT_EQ(second.WaitForExit(), 1u);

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
