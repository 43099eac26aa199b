// The program on its medium, made as the test medium is made (tests/kit/test_medium.sh), with the
// list of the medium's files that it carries: a copy of the medium's tree, each case changing one
// thing as a damaged disc, a half-updated share or an altered download would.
#include "os/failure.h"
#include "os/handles.h"
#include "os/text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace welcome;

const std::wstring kDamaged = L"The installation CD is damaged or has been changed: ";
const std::wstring kInstallAgain =
    L" Clean the disc, or get a new one, and start the installation again. Nothing was installed.";
const std::wstring kPreparing =
    L" Preparing for installation...This may take few minutes!\n Click OK to continue and please wait...";

// One byte of the file changed, its size kept.
void ChangeOneByte(const fs::path& file, size_t at) {
    std::string bytes = files::Read(file);
    bytes.at(at) ^= 0x20;
    files::Write(file, bytes);
}

class OnTheMedium : public testing::Test {
protected:
    OnTheMedium() { Copy(); }
    ~OnTheMedium() override { staging_folder::Remove(); }

    // A fresh copy of the medium's tree, and no staging folder.
    void Copy() const {
        staging_folder::Remove();
        fs::remove_all(medium);
        fs::copy(rig::ProgramFolder() + L"..\\medium\\tree", medium, fs::copy_options::recursive);
    }

    // The program started from the medium's root, as AutoPlay starts it.
    rig::Process StartProgram() const { return rig::Process(medium + L"welcome.exe", medium); }

    const std::wstring medium = rig::MakeTempFolder(L"welcome_medium_");
    StartLog log;
};

// A damaged file stops the driver installation with one message naming it: found on opening, before
// the copy script starts, or in what the copy script put in the staging folder, after the
// preparation message. Nothing
// more starts, nothing of the copy script is left running, no answer file is written and the
// program ends with 1.
TEST_F(OnTheMedium, AFileThatFailsTheCheckStopsTheDriverInstallationNamingIt) {
    const struct {
        const char* name;
        std::function<os::UniqueFile(const fs::path&)> change;
        bool whileCopying;
        std::wstring message;
    } cases[] = {
        {"one byte changed in a driver file",
         [](const fs::path& root) {
             ChangeOneByte(root / L"driver" / L"modemport.inf", 30);
             return os::UniqueFile();
         },
         true, kDamaged + L"driver\\modemport.inf is not the file that was shipped." + kInstallAgain},
        {"the copy script changed",
         [](const fs::path& root) {
             files::Write(root / L"fillstage.bat",
                          files::Read(root / L"fillstage.bat") + "echo ran> \"%~dp0ran.txt\"\r\n");
             return os::UniqueFile();
         },
         false, kDamaged + L"fillstage.bat is not the file that was shipped." + kInstallAgain},
        // On a writable copy of the package: the copy script takes driver\*.*, and the setup
        // program would load the DLL from beside itself.
        {"a DLL put beside the setup program",
         [](const fs::path& root) {
             files::Write(root / L"driver" / L"version.dll", "MZ");
             return os::UniqueFile();
         },
         true, kDamaged + L"C:\\dsl_tmp\\version.dll is not a file that was shipped." + kInstallAgain},
        {"a file missing",
         [](const fs::path& root) {
             fs::remove(root / L"driver" / L"install.exe");
             return os::UniqueFile();
         },
         false, kDamaged + L"driver\\install.exe is missing." + kInstallAgain},
        {"a folder in a listed file's place",
         [](const fs::path& root) {
             fs::remove(root / L"handbook.pdf");
             fs::create_directory(root / L"handbook.pdf");
             return os::UniqueFile();
         },
         false, kDamaged + L"handbook.pdf is a folder, not the file that was shipped." + kInstallAgain},
        {"a file another program holds without read sharing",
         [](const fs::path& root) {
             return os::UniqueFile(CreateFileW((root / L"driver" / L"modemport.inf").c_str(), GENERIC_READ, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
         },
         false,
         L"The installation CD could not be read: driver\\modemport.inf: " +
             std::wstring(os::Widen(os::SystemErrorText(ERROR_SHARING_VIOLATION))) + kInstallAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Copy();
        os::UniqueFile held = c.change(medium);

        rig::Process program = StartProgram();
        rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
        rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"PPPoE"));
        HWND box = program.WaitForMessageBox();
        if (c.whileCopying) {
            ASSERT_EQ(rig::MessageText(box), kPreparing);
            rig::Answer(box, IDOK);
            ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
            box = program.WaitForMessageBox(30s);
        }
        EXPECT_EQ(FailureText(box), c.message);
        EXPECT_TRUE(rig::ChildCommandLines(program.Id()).empty());
        rig::Answer(box, IDOK);
        EXPECT_EQ(program.WaitForExit(), 1u);
        EXPECT_FALSE(fs::exists(staging_folder::kAnswerFile));
        EXPECT_FALSE(fs::exists(medium + L"ran.txt"));
        if (!c.whileCopying) {
            EXPECT_FALSE(fs::exists(staging_folder::kPath));
        }
    }
}

// The reader's installer and the user's guide are checked before they start or open; one that
// fails is named, and the front window takes the next click.
TEST_F(OnTheMedium, AChangedReaderInstallerOrGuideIsNotStartedAndTheFrontWindowStays) {
    ScopedKey type(HKEY_CLASSES_ROOT, L".pdf", L"WelcomeTest.Document");
    ScopedKey command(HKEY_CLASSES_ROOT, L"WelcomeTest.Document\\shell\\open\\command",
                      L"\"" + StubProgram() + L"\" \"%1\"");
    const struct {
        const wchar_t* file;
        const wchar_t* button;
        bool readerInstalled;
        std::wstring message;
    } cases[] = {
        {L"readerkit.exe", L"Acrobat Reader", false,
         kDamaged + L"readerkit.exe is not the file that was shipped." + kInstallAgain},
        {L"handbook.pdf", L"User's Guide", true,
         kDamaged +
             L"handbook.pdf is not the file that was shipped. Clean the disc, or get a new one, and try "
             L"again. The user's guide was not opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::optional<ScopedKey> reader;
        if (c.readerInstalled) reader.emplace(HKEY_CURRENT_USER, L"Software\\Adobe\\Acrobat");
        ChangeOneByte(medium + c.file, 100);
        rig::Process program = StartProgram();
        HWND front = program.WaitForWindow(L"TForm1");
        rig::Click(rig::Child(front, L"Button", c.button));
        if (!c.readerInstalled) {
            HWND question = program.WaitForMessageBox();
            rig::Answer(question, IDYES);
            ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(question); }));
        }
        HWND box = program.WaitForMessageBox();
        EXPECT_EQ(rig::MessageText(box), c.message);
        rig::Answer(box, IDOK);
        ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_TRUE(IsWindowVisible(front));
        EXPECT_TRUE(IsWindowEnabled(front));
        rig::Click(rig::Child(front, L"Button", L"Exit"));
        EXPECT_EQ(program.WaitForExit(), 1u);
        EXPECT_TRUE(log.Read().empty());
        ChangeOneByte(medium + c.file, 100);
    }
}

// A medium shipped without a reader's installer (the demo package's): one put beside it since, as
// an altered download would have it, is not started.
TEST_F(OnTheMedium, AReaderInstallerTheMediumWasShippedWithoutIsNotStarted) {
    const std::wstring package = rig::MakeTempFolder(L"welcome_demo_");
    fs::remove_all(package);
    fs::copy(rig::ProgramFolder() + L"..\\package", package, fs::copy_options::recursive);
    fs::copy_file(StubProgram(), package + L"readerkit.exe");
    rig::Process program(package + L"welcome.exe", package);
    HWND front = program.WaitForWindow(L"TForm1");
    rig::Click(rig::Child(front, L"Button", L"Acrobat Reader"));
    HWND question = program.WaitForMessageBox();
    rig::Answer(question, IDYES);
    ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(question); }));
    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(rig::MessageText(box),
              L"This installation CD was shipped without readerkit.exe, so none is used.");
    rig::Answer(box, IDOK);
    ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindowVisible(front));
    rig::Click(rig::Child(front, L"Button", L"Exit"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_TRUE(log.Read().empty());
}

// A whole medium: every path as it always was. The reader's installer and the guide start, and
// the driver installation reaches the setup program, which the copy script took from the medium.
TEST_F(OnTheMedium, AWholeMediumInstallsAsAlways) {
    ScopedKey type(HKEY_CLASSES_ROOT, L".pdf", L"WelcomeTest.Document");
    ScopedKey command(HKEY_CLASSES_ROOT, L"WelcomeTest.Document\\shell\\open\\command",
                      L"\"" + StubProgram() + L"\" \"%1\"");
    {
        rig::Process program = StartProgram();
        HWND front = program.WaitForWindow(L"TForm1");
        rig::Click(rig::Child(front, L"Button", L"Acrobat Reader"));
        rig::Answer(program.WaitForMessageBox(), IDYES);
        std::vector<Start> starts = log.WaitFor(1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, medium + L"readerkit.exe");
        ScopedKey reader(HKEY_CURRENT_USER, L"Software\\Adobe\\Acrobat");
        rig::Click(rig::Child(front, L"Button", L"User's Guide"));
        starts = log.WaitFor(2);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_NE(starts[1].commandLine.find(medium + L"handbook.pdf"), std::wstring::npos);
        rig::Click(rig::Child(front, L"Button", L"Exit"));
        EXPECT_EQ(program.WaitForExit(), 1u);
    }

    rig::Process program = StartProgram();
    rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
    rig::Click(rig::Child(program.WaitForWindow(L"TForm2"), L"Button", L"PPPoE"));
    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(rig::MessageText(box), kPreparing);
    rig::Answer(box, IDOK);
    rig::Click(rig::Child(program.WaitForWindow(L"TForm5", true, 30s), L"Button", L"Next"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    HWND setup = rig::WaitForAnyWindow(L"#32770", L"Veltara Quarlo-5 Setup");
    EXPECT_NE(rig::MessageText(setup).find(L"Driver type: WAN, PPPoE"), std::wstring::npos);
    DWORD id = 0;
    GetWindowThreadProcessId(setup, &id);
    os::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    rig::Answer(setup, IDOK);
    EXPECT_TRUE(process && WaitForSingleObject(process.get(), 20000) == WAIT_OBJECT_0);
}

} // namespace
