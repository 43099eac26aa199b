// The form library with real controls, in this process.
#include "demo_form.h"
#include "forms/application.h"
#include "support/ui.h"

#include <chrono>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <thread>

using forms::Application;
using namespace std::chrono_literals;

namespace {

class FormLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() { Application.Initialize(); }
    FormLibrary() { form.CreateContents(); }

    HWND Control(const wchar_t* className, int index = 0) {
        return rig::NthChild(form.Handle(), className, index);
    }

    DemoForm form;
};

struct Expected {
    const wchar_t* className;
    RECT rect;
};

TEST_F(FormLibrary, ControlsAreStandardWindowsAtTheirRectsInTabOrder) {
    const Expected expected[] = {
        {L"ComboBox", {120, 80, 233, 102}},       {L"Edit", {56, 40, 105, 61}},
        {L"Button", {24, 120, 99, 137}},          {L"Button", {200, 120, 222, 141}},
        {L"msctls_updown32", {105, 40, 120, 61}}, {L"Static", {24, 8, 124, 26}},
        {L"Button", {24, 160, 99, 177}},
    };
    std::vector<HWND> children = rig::Children(form.Handle());
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig::ClassName(children[i]), expected[i].className);
        RECT rect = rig::RectInParent(children[i]);
        EXPECT_EQ(rect.left, expected[i].rect.left);
        EXPECT_EQ(rect.top, expected[i].rect.top);
        EXPECT_EQ(rect.right, expected[i].rect.right);
        EXPECT_EQ(rect.bottom, expected[i].rect.bottom);
    }
    SIZE client = rig::ClientSize(form.Handle());
    EXPECT_EQ(client.cx, 300);
    EXPECT_EQ(client.cy, 200);
}

TEST_F(FormLibrary, ControlsTakeTheirRowFontOrTheFormFont) {
    struct Case {
        HWND control;
        const wchar_t* face;
        LONG weight;
    } cases[] = {
        {Control(L"Static"), L"Arial", FW_BOLD},
        {Control(L"ComboBox"), L"Arial", FW_NORMAL},
        {Control(L"Edit"), L"MS Sans Serif", FW_NORMAL},
    };
    for (const Case& c : cases) {
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c.control, WM_GETFONT, 0, 0)),
                               sizeof font, &font));
        EXPECT_STREQ(font.lfFaceName, c.face);
        EXPECT_EQ(font.lfHeight, -11);
        EXPECT_EQ(font.lfWeight, c.weight);
    }
}

TEST_F(FormLibrary, UpDownDrivesItsFieldWithDigitGrouping) {
    HWND field = Control(L"Edit");
    HWND upDown = Control(L"msctls_updown32");
    EXPECT_EQ(rig::Text(field), L"999");
    EXPECT_EQ(SendMessageW(upDown, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(field));
    EXPECT_FALSE(GetWindowLongW(upDown, GWL_STYLE) & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT | UDS_WRAP));

    SendMessageW(upDown, UDM_SETPOS32, 0, 1000);
    EXPECT_EQ(rig::Text(field), L"1,000");
    BOOL failed = TRUE;
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 1000);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_READONLY);

    // A text that no longer parses, as after a change of the digit-group separator: the error
    // flag goes up, but the position is still the control's own, and it is what counts.
    SetWindowTextW(field, L"1.000");
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 1000);
    EXPECT_TRUE(failed);
    const forms::ControlRow row{.kind = forms::Kind::UpDown, .name = "UpDown1", .rect = {}};
    EXPECT_EQ(forms::TUpDown(row, upDown).Position(), 1000);
}

TEST_F(FormLibrary, ComboBoxIsEditableWithItemsInOrder) {
    HWND combo = Control(L"ComboBox");
    EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & 3, CBS_DROPDOWN);
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    wchar_t item[16] = {};
    SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, L"Two");
    EXPECT_EQ(rig::Text(combo), L"Two");
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 14);
}

TEST_F(FormLibrary, FormCarriesTheProgramIcon) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(forms::kProgramIconId));
    ASSERT_TRUE(icon);
    EXPECT_EQ(SendMessageW(form.Handle(), WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
}

TEST_F(FormLibrary, HintsAndHandCursorFollowTheRows) {
    HWND tooltip = nullptr;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetWindow(window, GW_OWNER) == form.Handle() && rig::ClassName(window) == TOOLTIPS_CLASSW)
            tooltip = window;
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);

    auto setCursor = [&](HWND child) {
        return SendMessageW(form.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(child),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    EXPECT_TRUE(setCursor(Control(L"Button")));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    // The edit box inside the drop-down counts as the drop-down.
    EXPECT_TRUE(setCursor(GetWindow(Control(L"ComboBox"), GW_CHILD)));
    EXPECT_FALSE(setCursor(Control(L"Edit")));
}

TEST_F(FormLibrary, ApplicationGivesTheShellASingleThreadedApartment) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_THAT(type, testing::AnyOf(APTTYPE_MAINSTA, APTTYPE_STA));
}

TEST_F(FormLibrary, TabMovesFocusAmongTabStopsInTabOrder) {
    form.Show();
    SetForegroundWindow(form.Handle());
    ASSERT_TRUE(rig::WaitUntil([&] { return GetActiveWindow() == form.Handle(); }, 5s));
    HWND combo = Control(L"ComboBox");
    const HWND order[] = {Control(L"Edit"), Control(L"Button"), Control(L"Button", 1), Control(L"Button", 2),
                          combo};
    SetFocus(combo);
    for (HWND expected : order) {
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        forms::ProcessMessage(tab);
        HWND focus = GetFocus();
        EXPECT_TRUE(focus == expected || IsChild(expected, focus)) << "focus on " << focus;
    }
    form.Hide();
}

// Wherever a form was moved to, it shows again in the middle of the work area of the screen the
// front window is on; shown already, it stays where it is. Wine knows one screen and gives all
// of it as the work area (SPI_SETWORKAREA does not reach GetMonitorInfo there): another screen,
// or a taskbar's share of one, only Windows shows.
TEST_F(FormLibrary, AHiddenFormShowsCentredOnTheWorkAreaAndAShownOneStaysPut) {
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &screen));
    const RECT& area = screen.rcWork;
    form.Show();
    SetWindowPos(form.Handle(), nullptr, area.left + 5, area.top + 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT moved{}, frame{};
    GetWindowRect(form.Handle(), &moved);
    form.Show();
    GetWindowRect(form.Handle(), &frame);
    EXPECT_TRUE(EqualRect(&frame, &moved));
    form.Hide();
    form.Show();
    GetWindowRect(form.Handle(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (area.top + area.bottom) / 2, 1);
    form.Hide();
}

// The copy script's wait, with bounds short enough for a test.
TEST_F(FormLibrary, WaitServingMessagesServesTheQueueUntilTheSignalOrTheBound) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(event);
    HWND upDown = Control(L"msctls_updown32");
    PostMessageW(upDown, UDM_SETPOS32, 0, 500);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(forms::WaitServingMessages(event, 300ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(rig::Text(Control(L"Edit")), L"500");

    std::thread signal([&] {
        std::this_thread::sleep_for(100ms);
        SetEvent(event);
    });
    EXPECT_TRUE(forms::WaitServingMessages(event, 20s));
    signal.join();

    // A request to quit ends the wait and is left for the loop that follows.
    PostQuitMessage(3);
    EXPECT_FALSE(forms::WaitServingMessages(nullptr, 20s));
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    CloseHandle(event);
}

// No handles or fonts left, say: the failure leaves the program as it was, and the form is made
// anew on the next show rather than shown half-made.
TEST_F(FormLibrary, AFormWhoseFirstShowFailsChangesNothingAndIsNotCountedAsMade) {
    form.Show();
    BrokenForm broken;
    EXPECT_THROW(broken.ShowModal(), std::runtime_error);
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
    EXPECT_FALSE(IsWindowVisible(broken.Handle()));
    EXPECT_TRUE(rig::Children(broken.Handle()).empty());
    EXPECT_THROW(broken.CreateContents(), std::runtime_error);
    form.Hide();
}

} // namespace
