// The program's window set and the ways it ends.
#include "support/welcome.h"

#include "os/handles.h"
#include "support/process.h"
#include "support/ui.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace welcome;

struct WindowFacts {
    const wchar_t* className;
    const wchar_t* caption;
    SIZE client;
    bool dialog = false; // no sizing border, no maximize box
};

const WindowFacts kWindows[] = {
    {L"TForm1", kFrontCaption, {448, 335}},
    {L"TForm2", kFrontCaption, {312, 109}},
    {L"TForm3", L"Lan (RFC1483) Driver Configuration", {289, 147}},
    {L"TForm4", L"PPPoA Driver Configuration", {287, 148}},
    {L"TForm5", L"PPPoE Driver Configuration", {286, 108}},
    {L"TForm6", kFrontCaption, {384, 97}, true},
};

TEST(Frame, StartsWithSixWindowsAndOnlyTheFrontOneShows) {
    rig::Process program(Program(), NewPackageFolder());
    program.WaitForWindow(L"TForm1");
    ASSERT_TRUE(program.WaitForIdle());
    for (const WindowFacts& facts : kWindows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(facts.className)));
        std::vector<HWND> windows = program.Windows(facts.className);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(rig::Text(windows[0]), facts.caption);
        SIZE client = rig::ClientSize(windows[0]);
        EXPECT_EQ(client.cx, facts.client.cx);
        EXPECT_EQ(client.cy, facts.client.cy);
        EXPECT_EQ(bool(IsWindowVisible(windows[0])), std::wstring(facts.className) == L"TForm1");
        LONG style = GetWindowLongW(windows[0], GWL_STYLE);
        EXPECT_EQ(bool(style & WS_THICKFRAME), !facts.dialog);
        EXPECT_EQ(bool(style & WS_MAXIMIZEBOX), !facts.dialog);
        RECT frame{};
        GetWindowRect(windows[0], &frame);
        EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    }
}

// The wait's whole caption shows: its text in the system's caption font fits between the icon and
// the close box, as wide as Windows 10 and 11 draw them (the widest). The frame and its caption
// scale with the window, so what fits at 96 dpi fits at every scale.
TEST(Frame, TheWaitsWholeCaptionShows) {
    rig::Process program(Program(), NewPackageFolder());
    program.WaitForWindow(L"TForm1");
    HWND wait = program.Windows(L"TForm6").at(0);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    os::UniqueFont font(CreateFontIndirectW(&metrics.lfCaptionFont));
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font.get());
    SIZE text{};
    GetTextExtentPoint32W(screen, kFrontCaption, lstrlenW(kFrontCaption), &text);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);

    constexpr int kBorders = 2 * 8, kIcon = 8 + 16 + 8, kGap = 8, kCloseBox = 46;
    RECT frame{};
    GetWindowRect(wait, &frame);
    EXPECT_GE(frame.right - frame.left,
              kBorders + kIcon + text.cx + kGap + std::max(kCloseBox, int(metrics.iCaptionWidth)))
        << "caption text " << text.cx << " pixels wide";
}

// The system picks the image nearest the size it draws: for the small and the large icon at
// 100 %, 125 %, 150 % and 200 %, one drawn at that size, none stretched.
TEST(Frame, ProgramFileCarriesItsIconDrawnAt16To48PixelsIn256Colours) {
    HMODULE file =
        LoadLibraryExW(Program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(file);
    HRSRC group = FindResourceW(file, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_TRUE(group);
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(file, group)));
    for (int size : {16, 20, 24, 32, 48}) {
        SCOPED_TRACE(size);
        int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        HRSRC image = FindResourceW(file, MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_TRUE(image);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(file, image)));
        EXPECT_EQ(header->biWidth, size);
        EXPECT_EQ(header->biHeight, 2 * size); // the colours, then the mask
        EXPECT_EQ(header->biBitCount, 8);
    }
    FreeLibrary(file);
}

TEST(Frame, ClosingTheFrontWindowEndsWithZero) {
    rig::Process program(Program(), NewPackageFolder());
    rig::CloseThroughFrame(program.WaitForWindow(L"TForm1"));
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST(Frame, QuitEndsWithOne) {
    rig::Process program(Program(), NewPackageFolder());
    rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Exit"));
    EXPECT_EQ(program.WaitForExit(), 1u);
}

TEST(Frame, DriverInstallTradesTheFrontWindowForTheDriverTypeWindowForGood) {
    rig::Process program(Program(), NewPackageFolder());
    HWND front = program.WaitForWindow(L"TForm1");
    rig::Click(rig::Child(front, L"Button", L"Driver Install"));
    HWND chooser = program.WaitForWindow(L"TForm2");
    EXPECT_FALSE(IsWindowVisible(front));
    rig::CloseThroughFrame(chooser);
    EXPECT_EQ(program.WaitForExit(), 1u);
}

TEST(Frame, FirstShowHonoursMaximisedAndMinimisedWithoutActivationAndShowsAnyOtherStateNormally) {
    struct Case {
        WORD showState;
        bool zoomed, iconic;
    } cases[] = {{SW_SHOWMAXIMIZED, true, false},
                 {SW_SHOWMINNOACTIVE, false, true},
                 {SW_HIDE, false, false},
                 {SW_SHOWMINIMIZED, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showState);
        rig::Process program(Program(), NewPackageFolder(), c.showState);
        HWND front = program.WaitForWindow(L"TForm1");
        ASSERT_TRUE(program.WaitForIdle());
        EXPECT_TRUE(IsWindowVisible(front));
        EXPECT_EQ(bool(IsZoomed(front)), c.zoomed);
        EXPECT_EQ(bool(IsIconic(front)), c.iconic);
    }
}

// A second start ends by itself, before any window or input, and puts the first copy in front.
void StartASecondCopy(const std::wstring& package) {
    rig::Process second(Program(), package);
    EXPECT_EQ(second.WaitForExit(), 1u);
}

TEST(Frame, ASecondStartRestoresTheFirstCopysMinimisedWindowAndEndsWithOne) {
    std::wstring package = NewPackageFolder();
    rig::Process first(Program(), package, SW_SHOWMINNOACTIVE);
    HWND front = first.WaitForWindow(L"TForm1");
    ASSERT_TRUE(first.WaitForIdle());
    ASSERT_TRUE(IsIconic(front));

    StartASecondCopy(package);
    EXPECT_TRUE(rig::WaitUntil([&] { return !IsIconic(front); }));
    EXPECT_TRUE(rig::InFront(front));
    rig::CloseThroughFrame(front);
    EXPECT_EQ(first.WaitForExit(), 0u);
}

// The box has no owner; closing it must not leave another program in front.
TEST(Frame, ASecondStartBringsTheFirstCopysBoxBeforeAnotherProgramAndTheBoxHandsActivationBack) {
    std::wstring package = NewPackageFolder();
    rig::Process first(Program(), package);
    HWND front = first.WaitForWindow(L"TForm1");
    // Active, as it is when a user clicks it.
    ASSERT_TRUE(rig::InFront(front));
    rig::Click(rig::Child(front, L"Button", L"User's Guide"));
    HWND box = first.WaitForMessageBox();
    rig::Process other(rig::ProgramFolder() + L"forms_demo.exe", package);
    HWND otherWindow = other.WaitForWindow(L"DemoForm");
    SetForegroundWindow(otherWindow);
    ASSERT_TRUE(rig::InFront(otherWindow));

    StartASecondCopy(package);
    EXPECT_TRUE(rig::InFront(box));
    rig::Answer(box, IDOK);
    EXPECT_TRUE(rig::InFront(front));
}

// Another user's copy, in another session, holds the machine-wide name: this one says so and
// ends, before any window of its own.
TEST(Frame, AStartWhileAnotherUsersCopyRunsSaysSoAndEndsWithOne) {
    HANDLE elsewhere = CreateMutexW(nullptr, FALSE, L"Global\\Veltara.Quarlo-5.Welcome.Machine");
    ASSERT_TRUE(elsewhere);
    rig::Process program(Program(), NewPackageFolder());
    HWND box = program.WaitForMessageBox();
    EXPECT_EQ(rig::MessageText(box),
              L"The installation already runs for another user of this computer. Only one "
              L"installation at a time can prepare C:\\dsl_tmp\\: start it again once "
              L"the other has ended.");
    EXPECT_TRUE(program.Windows(L"TForm1").empty());
    rig::Answer(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1u);
    CloseHandle(elsewhere);

    // Once it has ended, the program starts.
    rig::Process later(Program(), NewPackageFolder());
    rig::CloseThroughFrame(later.WaitForWindow(L"TForm1"));
    EXPECT_EQ(later.WaitForExit(), 0u);
}

} // namespace
