// The three configuration windows, each shown on its own: values, spin controls and the
// hand-off to the setup program.
#include "answerfile/answerfile.h"
#include "kinds.h"
#include "os/text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/staging_folder.h"
#include "support/ui.h"
#include "support/welcome.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"

#include <commctrl.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using answerfile::DriverKind;
using namespace welcome;

const std::filesystem::path& kStaging = staging_folder::kPath;

// One configuration window, shown from a package folder, with a staging folder holding a stub
// for the setup program.
class ConfigWindow : public testing::TestWithParam<KindFacts> {
protected:
    HWND Control(const wchar_t* className, int index = 0) { return rig::NthChild(window, className, index); }
    HWND VpiField() { return Control(L"Edit", 0); }
    HWND VciField() { return Control(L"Edit", 1); }
    HWND VpiSpin() { return Control(L"msctls_updown32", 0); }
    HWND VciSpin() { return Control(L"msctls_updown32", 1); }

    // Sets a spin control's position, then steps it once with an arrow key in its field. Sent,
    // not posted, so the step is done when this returns.
    void SetThenStep(HWND spin, HWND field, int position, WORD key) {
        SendMessageW(spin, UDM_SETPOS32, 0, position);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(field, WM_KEYDOWN, key, 1, SMTO_NORMAL, 5000, &result);
        SendMessageTimeoutW(field, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, 5000, &result);
    }

    // Made before the window starts, which takes the folder as it finds it and holds it; removed
    // once the window's program has ended.
    struct Staged {
        Staged() {
            staging_folder::Remove();
            std::filesystem::create_directory(kStaging);
            PlaceStub(kStaging.wstring() + L"\\", staging_folder::kSetupProgram.filename());
        }
        ~Staged() { staging_folder::Remove(); }
        Staged(const Staged&) = delete;
        Staged& operator=(const Staged&) = delete;
    } staged;
    StartLog log;
    std::wstring package = NewPackageFolder();
    rig::Process program{rig::ProgramFolder() + L"window_host.exe", package, {}, GetParam().host};
    HWND window = program.WaitForWindow(GetParam().className);
};

TEST_P(ConfigWindow, StartsFromTheInitialValues) {
    EXPECT_EQ(rig::Text(VpiField()), L"0");
    EXPECT_EQ(rig::Text(VciField()), os::Widen(GetParam().initialVci));
    EXPECT_TRUE(GetWindowLongW(VpiField(), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongW(VciField(), GWL_STYLE) & ES_READONLY);
    if (GetParam().items.empty()) {
        EXPECT_EQ(rig::Children(window).size(), 9u);
        return;
    }
    HWND combo = Control(L"ComboBox");
    EXPECT_EQ(rig::Text(combo), GetParam().initialEncapsulation);
    ASSERT_EQ(size_t(SendMessageW(combo, CB_GETCOUNT, 0, 0)), GetParam().items.size());
    for (size_t i = 0; i < GetParam().items.size(); ++i) {
        wchar_t item[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(item, GetParam().items[i]);
    }
}

TEST_P(ConfigWindow, SpinControlsStopAtBothEnds) {
    const struct {
        HWND spin, field;
        int set;
        WORD key;
        const wchar_t* shown;
    } cases[] = {
        {VpiSpin(), VpiField(), 0, VK_DOWN, L"0"},        {VpiSpin(), VpiField(), 254, VK_UP, L"255"},
        {VpiSpin(), VpiField(), 255, VK_UP, L"255"},      {VciSpin(), VciField(), 0, VK_DOWN, L"0"},
        {VciSpin(), VciField(), 32675, VK_UP, L"32,676"}, {VciSpin(), VciField(), 32676, VK_UP, L"32,676"},
    };
    for (const auto& c : cases) {
        SetThenStep(c.spin, c.field, c.set, c.key);
        EXPECT_EQ(rig::Text(c.field), c.shown) << c.set;
    }
}

TEST_P(ConfigWindow, NextWritesTheAnswerFileStartsTheSetupProgramAndEnds) {
    rig::Click(rig::Child(window, L"Button", L"Next"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_EQ(files::Read(staging_folder::kAnswerFile), Answers(GetParam(), GetParam().initialVci));
    std::vector<Start> starts = log.WaitFor(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, staging_folder::kSetupProgram);
    EXPECT_EQ(starts[0].folder + L"\\", package);
}

TEST_P(ConfigWindow, AThousandShowsGroupedButIsWrittenAsPlainDigitsEvenOnceItsFieldNoLongerParses) {
    SetThenStep(VciSpin(), VciField(), 999, VK_UP);
    EXPECT_EQ(rig::Text(VciField()), L"1,000");
    // As the field reads once the digit-group separator is changed to a point while it shows.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(VciField(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1.000"), SMTO_NORMAL, 5000,
                        &result);
    rig::Click(rig::Child(window, L"Button", L"Next"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_EQ(files::Read(staging_folder::kAnswerFile), Answers(GetParam(), "1000"));
}

// Closing through the frame is the driver type window's to handle: the installation tests cover it.
TEST_P(ConfigWindow, CancelEndsWithOneAndLeavesNothingBehind) {
    rig::Click(rig::Child(window, L"Button", L"Cancel"));
    EXPECT_EQ(program.WaitForExit(), 1u);
    EXPECT_FALSE(std::filesystem::exists(staging_folder::kAnswerFile));
    EXPECT_TRUE(log.Read().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigWindow, testing::ValuesIn(kKinds), KindName);

// The code each kind's window writes for a drop-down text.
int EncapsulationCode(DriverKind kind, std::string_view text) {
    switch (kind) {
    case DriverKind::LAN:
        return TForm3::EncapsulationCode(text).code;
    case DriverKind::PPPoA:
        return TForm4::EncapsulationCode(text).code;
    case DriverKind::PPPoE:
        break;
    }
    return answerfile::kPppoeEncapsulation.code;
}

TEST(EncapsulationCode, ExactFirstMatchOrTheKindsDefault) {
    const struct {
        DriverKind kind;
        const char* text;
        int code;
    } cases[] = {
        {DriverKind::LAN, "Bridged LLC", 0}, {DriverKind::LAN, "Bridged VC MUX", 1},
        {DriverKind::LAN, "Routed LLC", 2},  {DriverKind::LAN, "Routed VC MUX", 3},
        {DriverKind::LAN, " ", 0},           {DriverKind::LAN, "bridged llc", 0},
        {DriverKind::LAN, "Routed LLC ", 0}, {DriverKind::LAN, "", 0},
        {DriverKind::PPPoA, "LLC", 0},       {DriverKind::PPPoA, "VC MUX", 1},
        {DriverKind::PPPoA, "llc", 1},       {DriverKind::PPPoA, "LLC ", 1},
        {DriverKind::PPPoA, "", 1},          {DriverKind::PPPoA, "Routed LLC", 1},
        {DriverKind::PPPoE, "", 2},          {DriverKind::PPPoE, "LLC", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(EncapsulationCode(c.kind, c.text), c.code) << c.text;
}

} // namespace
