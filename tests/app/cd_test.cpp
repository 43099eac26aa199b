// The program as a user meets it: on the installation CD, started as AutoPlay starts it, with the
// drive's root as its current folder, its files read-only as a CD gives them. Two installations
// in a row: the second one cleans up what the first copied from the CD, read-only too.
#include "os/handles.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;

// D:, or the drive that the Windows test kit mounted the medium's image as.
std::wstring CdDrive() {
    wchar_t drive[8] = {};
    return GetEnvironmentVariableW(L"WELCOME_CD_DRIVE", drive, 8) ? drive : L"D:\\";
}
const std::wstring kDrive = CdDrive();

bool ReadOnly(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// The program that the medium's autorun.inf names, read as Windows reads it.
std::wstring AutoRunProgram() {
    wchar_t open[MAX_PATH] = {};
    GetPrivateProfileStringW(L"autorun", L"open", L"", open, MAX_PATH, (kDrive + L"autorun.inf").c_str());
    return kDrive + open;
}

class FromTheCd : public testing::Test {
protected:
    FromTheCd() { staging_folder::Remove(); }
    ~FromTheCd() override { staging_folder::Remove(); }

    // The PPPoE installation with the initial values, through to the setup program that the copy
    // script took from the CD; the setup program's message, once it has ended.
    static std::wstring InstallPppoe() {
        rig::Process program(AutoRunProgram(), kDrive);
        rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
        rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"PPPoE"));
        rig::Answer(program.WaitForMessageBox(), IDOK);
        rig::Click(rig::Child(program.WaitForWindow(L"TForm5", true, 30s), L"Button", L"Next"));
        EXPECT_EQ(program.WaitForExit(), 1u);

        HWND box = rig::WaitForAnyWindow(L"#32770", L"Veltara Quarlo-5 Setup");
        std::wstring message = rig::MessageText(box);
        DWORD id = 0;
        GetWindowThreadProcessId(box, &id);
        os::UniqueHandle setup(OpenProcess(SYNCHRONIZE, FALSE, id));
        rig::Answer(box, IDOK);
        // The next installation empties the folder that the setup program runs from.
        EXPECT_TRUE(setup &&
                    WaitForSingleObject(setup.get(), DWORD(rig::Bound(20s).count())) == WAIT_OBJECT_0);
        return message;
    }
};

TEST_F(FromTheCd, InstallsTwiceInARow) {
    ASSERT_EQ(GetDriveTypeW(kDrive.c_str()), UINT(DRIVE_CDROM));
    ASSERT_EQ(AutoRunProgram(), kDrive + L"welcome.exe");
    ASSERT_TRUE(ReadOnly(AutoRunProgram()));
    for (int run : {1, 2}) {
        SCOPED_TRACE(run == 1 ? "first installation" : "second installation");
        std::wstring message = InstallPppoe();
        EXPECT_NE(message.find(L"Driver type: WAN, PPPoE\nVPI: 0\nVCI: 35\nEncapsulation: PPPoE"),
                  std::wstring::npos)
            << message;
        EXPECT_TRUE(ReadOnly((staging_folder::kPath / L"modemport.inf").wstring()));
    }
}

// The medium with one byte of a file's data changed in the image itself, as a disc that reads
// wrong gives it: tests/release/damaged_cd.sh puts it in the drive and names the file. Found while
// the copy script runs; the setup program does not start.
TEST_F(FromTheCd, ADiscThatReadsWrongStopsTheInstallationNamingTheFile) {
    wchar_t damaged[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"WELCOME_CD_DAMAGED", damaged, MAX_PATH))
        GTEST_SKIP() << "runs on the damaged image only (tests/release/damaged_cd.sh)";
    ASSERT_EQ(GetDriveTypeW(kDrive.c_str()), UINT(DRIVE_CDROM));
    rig::Process program(AutoRunProgram(), kDrive);
    rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
    rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"PPPoE"));
    HWND box = program.WaitForMessageBox();
    rig::Answer(box, IDOK);
    ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
    box = program.WaitForMessageBox(30s);
    EXPECT_EQ(welcome::FailureText(box),
              L"The installation CD is damaged or has been changed: " + std::wstring(damaged) +
                  L" is not the file that was shipped. Clean the disc, or get a new one, and "
                  L"start the installation again. Nothing was installed.");
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_FALSE(std::filesystem::exists(staging_folder::kAnswerFile));
}

} // namespace
