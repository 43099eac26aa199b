// The front window: its buttons, the reader check, the reader installer and the user's guide.
#include "os/text.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "support/welcome.h"
#include "texts/texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace welcome;
using testing::StartsWith;

const wchar_t* const kReaderKey = L"Software\\Adobe\\Acrobat";
const wchar_t* const kGuideMissingReader =
    L"You must install Adobe Acrobat Reader before you open user's guide!";

TEST(FrontWindow, SpeedButtonsSitAtTheirRectsWithTheirNames) {
    const struct {
        const wchar_t* name;
        int top;
    } buttons[] = {{L"Driver Install", 88}, {L"Acrobat Reader", 121}, {L"User's Guide", 155}, {L"Exit", 184}};
    rig::Process program(Program(), NewPackageFolder());
    std::vector<HWND> children = rig::Children(program.WaitForWindow(L"TForm1"));
    ASSERT_EQ(children.size(), std::size(buttons));
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(rig::ClassName(children[i]), L"Button");
        EXPECT_EQ(rig::Text(children[i]), buttons[i].name);
        RECT rect = rig::RectInParent(children[i]);
        EXPECT_EQ(rect.left, 408);
        EXPECT_EQ(rect.top, buttons[i].top);
        EXPECT_EQ(rect.right - rect.left, 22);
        EXPECT_EQ(rect.bottom - rect.top, 21);
    }
}

// Started with /lang, the windows speak that language, the accessible names of the buttons too,
// and a message is said in it; a language /lang does not know is a bad command line.
TEST(FrontWindow, LangChoosesTheLanguageOfTheWindowsAndTheirMessages) {
    const texts::Language& japanese = *texts::OfTag(L"ja");
    auto in = [&](texts::Id id) { return os::Widen(texts::Load(id, japanese)); };
    {
        rig::Process program(Program(), NewPackageFolder(), {}, L"/lang=ja-JP");
        HWND front = program.WaitForWindow(L"TForm1");
        EXPECT_EQ(rig::Text(front), in(IDS_APPLICATION_CAPTION));
        std::vector<HWND> children = rig::Children(front);
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(rig::Text(children[0]), in(IDS_DRIVER_INSTALL));
        EXPECT_EQ(rig::Text(children[3]), in(IDS_EXIT));
        // No reader here: the user's guide says it needs one first.
        rig::Click(children[2]);
        HWND box = program.WaitForMessageBox();
        EXPECT_EQ(rig::MessageText(box), in(IDS_READER_FIRST));
        rig::Answer(box, IDOK);
        ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
        rig::Click(children[3]);
        EXPECT_EQ(program.WaitForExit(), 1u);
    }
    rig::Process program(Program(), NewPackageFolder(), {}, L"/lang=Klingon");
    HWND box = program.WaitForMessageBox();
    EXPECT_THAT(rig::MessageText(box), testing::HasSubstr(L"Japanese (ja), Korean (ko)"));
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1639u);
}

// A program of this name on the search path must never stand in for the package's own.
class DecoyOnPath {
public:
    DecoyOnPath() {
        PlaceStub(folder_, L"readerkit.exe");
        path_.resize(GetEnvironmentVariableW(L"PATH", path_.data(), DWORD(path_.size())));
        SetEnvironmentVariableW(L"PATH", (folder_ + L";" + path_).c_str());
    }
    ~DecoyOnPath() { SetEnvironmentVariableW(L"PATH", path_.c_str()); }

private:
    std::wstring folder_ = rig::MakeTempFolder(L"welcome_path_");
    std::wstring path_ = std::wstring(32767, L'\0');
};

// The front window of a program started in its own package folder, with a log of what it
// starts and a decoy installer on its search path.
class Front : public testing::Test {
protected:
    HWND Button(const wchar_t* name) { return rig::Child(front, L"Button", name); }

    // Clicks a button and returns the message box it brings up.
    HWND Press(const wchar_t* name) {
        rig::Click(Button(name));
        return program.WaitForMessageBox();
    }

    void Answer(HWND box, int button) {
        rig::Answer(box, button);
        ASSERT_TRUE(rig::WaitUntil([&] { return !IsWindow(box); }));
    }

    // Nothing started, the front window still there and the buttons still working.
    void ExpectFrontStaysAndNothingStarted() {
        EXPECT_TRUE(log.Read().empty());
        EXPECT_TRUE(IsWindowVisible(front));
        rig::Click(Button(L"Exit"));
        EXPECT_EQ(program.WaitForExit(), 1u);
    }

    StartLog log;
    DecoyOnPath decoy;
    std::wstring package = NewPackageFolder();
    rig::Process program{Program(), package};
    HWND front = program.WaitForWindow(L"TForm1");
};

TEST_F(Front, WithoutReaderTheGuideAsksForItAndTheInstallerStartsOnlyOnYes) {
    PlaceStub(package, L"readerkit.exe");

    HWND box = Press(L"User's Guide");
    EXPECT_EQ(rig::MessageText(box), kGuideMissingReader);
    EXPECT_EQ(rig::Text(box), L"welcome");
    EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
    RECT rect{};
    GetWindowRect(box, &rect);
    EXPECT_NEAR((rect.left + rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    Answer(box, IDOK);

    box = Press(L"Acrobat Reader");
    EXPECT_EQ(rig::MessageText(box), std::wstring(kGuideMissingReader) + L"\nDo you want to install now?");
    EXPECT_EQ(rig::Text(box), L"Install Adobe Acrobat Reader");
    EXPECT_FALSE(GetDlgItem(box, IDOK));
    Answer(box, IDNO);
    EXPECT_TRUE(log.Read().empty());

    Answer(Press(L"Acrobat Reader"), IDYES);
    std::vector<Start> starts = log.WaitFor(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, package + L"readerkit.exe");
    EXPECT_EQ(starts[0].folder + L"\\", package);
    EXPECT_TRUE(IsWindowVisible(front));
}

// The second click of a double click, handled while the first one's question waits: dropped,
// so the installer starts once.
TEST_F(Front, AClickWhileTheButtonsHandlerRunsIsDropped) {
    PlaceStub(package, L"readerkit.exe");
    HWND box = Press(L"Acrobat Reader");
    HWND button = Button(L"Acrobat Reader");
    DWORD_PTR result = 0;
    // Sent as the button sends it; a handler run by it would wait in a second box, and time out.
    EXPECT_TRUE(SendMessageTimeoutW(front, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                                    reinterpret_cast<LPARAM>(button), SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(program.Windows(L"#32770").size(), 1u);
    Answer(box, IDYES);
    log.WaitFor(1);
    rig::Click(Button(L"Exit"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_EQ(log.Read().size(), 1u);
}

TEST_F(Front, WithReaderTheInstallerIsNotOfferedAndTheGuideOpensThroughItsAssociation) {
    ScopedKey reader(HKEY_CURRENT_USER, kReaderKey);
    ScopedKey type(HKEY_CLASSES_ROOT, L".pdf", L"WelcomeTest.Document");
    ScopedKey command(HKEY_CLASSES_ROOT, L"WelcomeTest.Document\\shell\\open\\command",
                      L"\"" + StubProgram() + L"\" \"%1\"");
    CloseHandle(
        CreateFileW((package + L"handbook.pdf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));

    HWND box = Press(L"Acrobat Reader");
    EXPECT_EQ(rig::MessageText(box), L"You have installed Adobe Acrobat Reader already!");
    Answer(box, IDOK);

    rig::Click(Button(L"User's Guide"));
    std::vector<Start> starts = log.WaitFor(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, StubProgram());
    EXPECT_NE(starts[0].commandLine.find(package + L"handbook.pdf"), std::wstring::npos)
        << starts[0].commandLine;
}

TEST_F(Front, AMissingInstallerIsReportedAndNotLookedForElsewhere) {
    Answer(Press(L"Acrobat Reader"), IDYES);
    HWND box = program.WaitForMessageBox();
    std::wstring text = rig::MessageText(box);
    EXPECT_THAT(text, StartsWith(L"Could not start readerkit.exe:\n"));
    EXPECT_GT(text.size(), std::wstring(L"Could not start readerkit.exe:\n").size());
    Answer(box, IDOK);
    ExpectFrontStaysAndNothingStarted();
}

TEST_F(Front, AMissingGuideIsReported) {
    ScopedKey reader(HKEY_CURRENT_USER, kReaderKey);
    HWND box = Press(L"User's Guide");
    std::wstring text = rig::MessageText(box);
    EXPECT_THAT(text, StartsWith(L"Could not open handbook.pdf:\n"));
    EXPECT_GT(text.size(), std::wstring(L"Could not open handbook.pdf:\n").size());
    Answer(box, IDOK);
    ExpectFrontStaysAndNothingStarted();
}

} // namespace
