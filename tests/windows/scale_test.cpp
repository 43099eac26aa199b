// The six windows at every common screen scale: made in this process, as the program makes
// them, and checked against their layouts scaled from 96 dpi.
#include "forms/application.h"
#include "forms/picture.h"
#include "os/process.h"
#include "os/text.h"
#include "support/files.h"
#include "support/process.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "texts/texts.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"
#include "windows/all_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <commctrl.h>
#include <cstdint>
#include <exception>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace forms;
using namespace std::chrono_literals;

// Wine reads the screen's scale from LogPixels when a program starts.
const wchar_t* const kScaleKey = L"Control Panel\\Desktop";
const wchar_t* const kScaleValue = L"LogPixels";
// Set for a copy of this program that checks the windows at that dpi.
const wchar_t* const kExpectedDpi = L"WELCOME_EXPECTED_DPI";

int AtDpi(int designPixels, int dpi) { return int(std::lround(designPixels * dpi / 96.0)); }

// The rectangle a control takes in its form's client area: its window's, as the system has it,
// or where the form paints it.
RECT BoundsOf(const TControl& control) {
    return control.Handle() ? rig::RectInParent(control.Handle()) : control.Bounds();
}

// The rectangle a text takes when laid out with the control's font and the given DrawText format,
// within the given width.
RECT Laid(HWND control, const std::wstring& text, UINT format, LONG width) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT laid{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &laid, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return laid;
}

void ExpectFits(const RECT& laid, const RECT& room, const std::wstring& text) {
    EXPECT_LE(laid.right - laid.left, room.right - room.left) << "too wide: " << testing::PrintToString(text);
    EXPECT_LE(laid.bottom - laid.top, room.bottom - room.top) << "too high: " << testing::PrintToString(text);
}

// Each text is measured the way its control draws it, against the room the control gives it.
void ExpectTextFits(const TControl& control) {
    HWND window = control.Handle();
    std::wstring text = rig::Text(window);
    RECT client{};
    GetClientRect(window, &client);
    switch (control.Row().kind) {
    case Kind::StaticText: // SS_LEFT: wrapped at words; a second line would be cut off
        ExpectFits(Laid(window, text, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS, client.right), client, text);
        break;
    case Kind::Button:
        ExpectFits(Laid(window, text, DT_CENTER | DT_SINGLELINE, client.right), client, text);
        break;
    case Kind::Edit: {
        RECT room{};
        SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        ExpectFits(Laid(window, text, DT_SINGLELINE | DT_NOPREFIX, room.right), room, text);
        break;
    }
    case Kind::ComboBox: {
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        ASSERT_TRUE(GetComboBoxInfo(window, &parts));
        for (const Item& item : control.Row().items) {
            std::wstring itemText = os::Widen(item.text);
            ExpectFits(Laid(window, itemText, DT_SINGLELINE | DT_NOPREFIX, parts.rcItem.right), parts.rcItem,
                       itemText);
        }
        break;
    }
    default: // the speed buttons' texts name them and are not drawn
        break;
    }
}

// A bitmap font has a few sizes, drawn for 96 dpi: elsewhere its letters come out smaller than
// asked. What the system draws a control's text with is an outline font at any other scale, and
// its letters are 8 points high.
void ExpectDrawnAtTheHeightAsked(const TControl& control, int dpi) {
    HDC dc = GetDC(control.Handle());
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE] = {};
    GetTextMetricsW(dc, &metrics);
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(control.Handle(), dc);
    SCOPED_TRACE(testing::PrintToString(std::wstring(face)));
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, std::lround(8 * dpi / 72.0), 1);
    if (dpi != 96) {
        EXPECT_TRUE(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) << "a bitmap font";
    }
}

// The hints are a window of their own, owned by the form. Their text is the font the system
// draws hints in, its status font, at the form's scale, as the system gives it for that dpi.
void ExpectHintsInTheSystemsHintFontAt(const TForm& form, int dpi) {
    HWND hints = nullptr;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetWindow(window, GW_OWNER) == form.Handle() && rig::ClassName(window) == TOOLTIPS_CLASSW)
            hints = window;
    ASSERT_TRUE(hints);
    LOGFONTW font{};
    ASSERT_TRUE(
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hints, WM_GETFONT, 0, 0)), sizeof font, &font));
    auto forDpi = os::Lookup<BOOL WINAPI(UINT, UINT, void*, UINT, UINT)>(GetModuleHandleW(L"user32.dll"),
                                                                         "SystemParametersInfoForDpi");
    ASSERT_TRUE(forDpi);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi)));
    EXPECT_NEAR(font.lfHeight, metrics.lfStatusFont.lfHeight, 1) << "hints at " << dpi << " dpi";
    EXPECT_STREQ(font.lfFaceName, metrics.lfStatusFont.lfFaceName);
}

// How wide a speed button draws its round glyph: the extent of the blue pixels, with the button
// drawn into a bitmap.
int GlyphWidth(HWND button) {
    RECT client{};
    GetClientRect(button, &client);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    int left = client.right, right = -1;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            uint32_t pixel = pixels[y * client.right + x];
            int red = (pixel >> 16) & 0xFF, blue = pixel & 0xFF;
            if (blue - red <= 60) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return right - left + 1;
}

// Client size, every control's rectangle and font, and every text, at the given dpi.
void ExpectLaidOut(const TForm& form, int dpi) {
    SCOPED_TRACE(std::string(form.Look().className) + " at " + std::to_string(dpi) + " dpi");
    EXPECT_EQ(form.Dpi(), dpi);
    SIZE client = rig::ClientSize(form.Handle());
    EXPECT_NEAR(client.cx, AtDpi(form.Look().clientWidth, dpi), 1);
    EXPECT_NEAR(client.cy, AtDpi(form.Look().clientHeight, dpi), 1);
    ExpectHintsInTheSystemsHintFontAt(form, dpi);
    // The image drawn for the small icon's size at that scale: 16 pixels at 96 dpi.
    ICONINFO icon{};
    ASSERT_TRUE(
        GetIconInfo(reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0)), &icon));
    BITMAP image{};
    GetObjectW(icon.hbmColor, sizeof image, &image);
    DeleteObject(icon.hbmColor);
    DeleteObject(icon.hbmMask);
    EXPECT_EQ(image.bmWidth, AtDpi(16, dpi)) << "small icon";
    ASSERT_FALSE(form.Controls().empty());
    for (const auto& control : form.Controls()) {
        const ControlRow& row = control->Row();
        SCOPED_TRACE(row.name);
        RECT bounds = BoundsOf(*control);
        EXPECT_NEAR(bounds.left, AtDpi(row.rect.left, dpi), 1);
        EXPECT_NEAR(bounds.top, AtDpi(row.rect.top, dpi), 1);
        EXPECT_NEAR(bounds.right - bounds.left, AtDpi(row.rect.width, dpi), 1);
        EXPECT_NEAR(bounds.bottom - bounds.top, AtDpi(row.rect.height, dpi), 1);
        // The glyph's circle is 16 design pixels across.
        if (row.kind == Kind::SpeedButton) {
            EXPECT_NEAR(GlyphWidth(control->Handle()), AtDpi(16, dpi), 2);
        }
        if (!control->Handle() || row.kind == Kind::UpDown) continue;
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0)),
                               sizeof font, &font));
        EXPECT_EQ(font.lfHeight, -std::lround(8 * dpi / 72.0)) << "8 points";
        ExpectDrawnAtTheHeightAsked(*control, dpi);
        ExpectTextFits(*control);
    }
}

// The six windows of the program and their controls, made once in this process.
class Scaling : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Form1) return;
        Application.Initialize();
        CreateWindows();
        for (TForm* form : Forms()) form->CreateContents();
    }

    static std::vector<TForm*> Forms() { return {Form1, Form2, Form3, Form4, Form5, Form6}; }
};

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Run on its own at the screen's scale, and by the test below in a process of its own for each
// common scale.
TEST_F(Scaling, EveryWindowIsMadeToTheScreensScaleAndCentred) {
    int dpi = ScreenDpi();
    wchar_t expected[8] = {};
    if (GetEnvironmentVariableW(kExpectedDpi, expected, 8)) {
        ASSERT_EQ(dpi, std::stoi(expected)) << "LogPixels was not taken";
    }
    for (TForm* form : Forms()) {
        ExpectLaidOut(*form, dpi);
        RECT frame{};
        GetWindowRect(form->Handle(), &frame);
        EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    }
}

// Runs one test of this program in a process of its own; true when it passes. What it prints is
// added to the failure.
bool PassesInOwnProcess(const std::wstring& test, int dpi) {
    std::wstring output = rig::MakeTempFolder(L"welcome_scale_") + L"output.txt";
    std::optional<DWORD> status;
    SetEnvironmentVariableW(kExpectedDpi, std::to_wstring(dpi).c_str());
    try {
        rig::Process check(rig::ThisProgram(), rig::ProgramFolder(), {}, L"--gtest_filter=" + test, output);
        SetEnvironmentVariableW(kExpectedDpi, nullptr);
        status = check.WaitForExit(25s);
    } catch (const std::exception& error) {
        SetEnvironmentVariableW(kExpectedDpi, nullptr);
        ADD_FAILURE() << "could not start the check at " << dpi << " dpi: " << error.what();
        return false;
    }
    if (status == 0u) return true;
    ADD_FAILURE() << "at " << dpi << " dpi, "
                  << (status ? "status " + std::to_string(*status) : "no end in time") << ":\n"
                  << files::Read(output);
    return false;
}

TEST(ScreenScales, EveryWindowAtEveryCommonScale) {
    for (int dpi : {96, 120, 144, 192}) {
        // The screen scale that programs started from now on see.
        rig::UserNumber scale(kScaleKey, kScaleValue, DWORD(dpi));
        PassesInOwnProcess(L"Scaling.EveryWindowIsMadeToTheScreensScaleAndCentred", dpi);
    }
}

// The six windows made anew in a language, at this process's scale.
std::vector<std::unique_ptr<TForm>> MadeIn(const texts::Language& language) {
    texts::Choose(language);
    std::vector<std::unique_ptr<TForm>> forms;
    forms.push_back(std::make_unique<TForm1>());
    forms.push_back(std::make_unique<TForm2>());
    forms.push_back(std::make_unique<TForm3>());
    forms.push_back(std::make_unique<TForm4>());
    forms.push_back(std::make_unique<TForm5>());
    forms.push_back(std::make_unique<TForm6>());
    for (auto& form : forms) form->CreateContents();
    return forms;
}

// A painted label's text, as its lines read one after the other.
std::wstring Joined(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += (text.empty() ? L"" : L" ") + line;
    return text;
}

// A painted label's lines each within its rect's width, all of them within its height.
void ExpectLabelFits(const TLabel& label, HWND form) {
    HDC dc = GetDC(form);
    RECT laid = label.TextBounds(dc), room = label.Bounds();
    const std::wstring text = Joined(label.Lines(dc));
    ReleaseDC(form, dc);
    ExpectFits(laid, room, text);
    EXPECT_GE(laid.top, room.top) << testing::PrintToString(text);
}

// What a person reads on a form: its caption, its controls' texts and its hints; names and
// values, the same in every language, left out.
std::vector<std::wstring> TextsOn(const TForm& form) {
    std::vector<std::wstring> seen{rig::Text(form.Handle())};
    HDC dc = GetDC(form.Handle());
    for (const auto& control : form.Controls()) {
        const ControlRow& row = control->Row();
        if (!row.text) continue;
        if (const auto* label = dynamic_cast<const TLabel*>(control.get())) {
            seen.push_back(Joined(label->Lines(dc)));
        } else if (row.kind != Kind::SpeedButton) {
            seen.push_back(rig::Text(control->Handle()));
        }
    }
    ReleaseDC(form.Handle(), dc);
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindow(window, GW_OWNER) != form.Handle() || rig::ClassName(window) != TOOLTIPS_CLASSW)
            continue;
        const int tools = int(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < tools; ++i) {
            wchar_t text[512] = {};
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = text;
            if (SendMessageW(window, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(&tool)) && *text)
                seen.push_back(text);
        }
    }
    return seen;
}

// In every language, at this process's scale: every text within its control, measured with the
// font it is shown in and wrapped as its control wraps; the front window, painted over its
// artwork, and English keep their geometry; the others keep their controls in order. In the
// pseudo-language every text a person reads is in brackets: none was left in the code.
TEST(Languages, EveryTextFitsItsControlInEveryLanguageAtThisScale) {
    Application.Initialize();
    const int dpi = ScreenDpi();
    wchar_t expected[8] = {};
    if (GetEnvironmentVariableW(kExpectedDpi, expected, 8)) {
        ASSERT_EQ(dpi, std::stoi(expected)) << "LogPixels was not taken";
    }
    for (const texts::Language& language : texts::All()) {
        SCOPED_TRACE(std::string(language.tag) + " at " + std::to_string(dpi) + " dpi");
        const auto forms = MadeIn(language);
        for (const auto& form : forms) {
            SCOPED_TRACE(form->Look().className);
            const bool fixed =
                &language == &texts::English() || form->Look().className == std::string("TForm1");
            SIZE client = rig::ClientSize(form->Handle());
            EXPECT_GE(client.cx, AtDpi(form->Look().clientWidth, dpi) - 1);
            if (fixed) {
                EXPECT_NEAR(client.cx, AtDpi(form->Look().clientWidth, dpi), 1);
            }
            std::vector<std::pair<Rect, RECT>> placed;
            for (const auto& control : form->Controls()) {
                const ControlRow& row = control->Row();
                SCOPED_TRACE(row.name);
                RECT bounds = BoundsOf(*control);
                placed.emplace_back(row.rect, bounds);
                if (fixed) {
                    EXPECT_NEAR(bounds.left, AtDpi(row.rect.left, dpi), 1);
                    EXPECT_NEAR(bounds.right - bounds.left, AtDpi(row.rect.width, dpi), 1);
                }
                EXPECT_NEAR(bounds.top, AtDpi(row.rect.top, dpi), 1);
                EXPECT_NEAR(bounds.bottom - bounds.top, AtDpi(row.rect.height, dpi), 1);
                EXPECT_LE(bounds.right, client.cx + 1) << "outside the window";
                if (const auto* label = dynamic_cast<const TLabel*>(control.get()))
                    ExpectLabelFits(*label, form->Handle());
                else if (control->Handle() && row.kind != Kind::UpDown)
                    ExpectTextFits(*control);
            }
            // In their order: a control designed to the left of another beside it is still wholly to
            // its left.
            for (const auto& [design, bounds] : placed)
                for (const auto& [otherDesign, other] : placed) {
                    const bool beside = design.top < otherDesign.top + otherDesign.height &&
                                        otherDesign.top < design.top + design.height;
                    if (beside && design.left + design.width <= otherDesign.left) {
                        EXPECT_LE(bounds.right, other.left + 1);
                    }
                }
            if (language.pseudo)
                for (const std::wstring& text : TextsOn(*form)) {
                    EXPECT_TRUE(text.size() > 2 && text.front() == L'[' && text.back() == L']')
                        << "not in brackets: " << testing::PrintToString(text);
                }
        }
    }
    texts::Choose(texts::English());
}

// At 150 % and 200 %, in processes of their own; at 100 % the case above runs on its own.
TEST(ScreenScales, EveryTextFitsInEveryLanguageAtTheLargerScales) {
    for (int dpi : {144, 192}) {
        rig::UserNumber scale(kScaleKey, kScaleValue, DWORD(dpi));
        PassesInOwnProcess(L"Languages.EveryTextFitsItsControlInEveryLanguageAtThisScale", dpi);
    }
}

// Where the system would put the window on a screen of that dpi: the same place, and a client
// area scaled to it inside a frame like the present one.
RECT Suggested(const TForm& form, int dpi) {
    RECT frame{}, client{};
    GetWindowRect(form.Handle(), &frame);
    GetClientRect(form.Handle(), &client);
    return {frame.left, frame.top, frame.right - client.right + AtDpi(form.Look().clientWidth, dpi),
            frame.bottom - client.bottom + AtDpi(form.Look().clientHeight, dpi)};
}

std::vector<std::array<LONG, 4>> AllBounds(const TForm& form) {
    std::vector<std::array<LONG, 4>> all;
    for (const auto& control : form.Controls()) {
        RECT r = BoundsOf(*control);
        all.push_back({r.left, r.top, r.right, r.bottom});
    }
    return all;
}

// The system sends WM_DPICHANGED when a window moves to a screen of another scale; Wine never
// does, so it is sent here.
TEST_F(Scaling, AShownWindowMovedToAnotherScaleTakesTheSuggestedRectAndRescales) {
    for (TForm* form : Forms()) {
        const int dpi = form->Dpi(), moved = dpi * 3 / 2;
        const auto before = AllBounds(*form);
        form->Show();
        for (int target : {moved, dpi}) {
            RECT suggested = Suggested(*form, target);
            SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(target, target),
                         reinterpret_cast<LPARAM>(&suggested));
            RECT frame{};
            GetWindowRect(form->Handle(), &frame);
            EXPECT_TRUE(EqualRect(&frame, &suggested)) << form->Look().className << " at " << target;
            ExpectLaidOut(*form, target);
        }
        // Back where it started, to the pixel: each scale starts from the design, not the last scale.
        EXPECT_EQ(AllBounds(*form), before) << form->Look().className;
        form->Hide();
    }
}

// Windows 10 1703 and later ask a window, before WM_DPICHANGED, what size it takes at the new
// scale; Wine never does, so it is asked here. The answer is the client area scaled from the
// design, inside the frame the system gives the window's style at that dpi.
TEST_F(Scaling, AWindowAnswersTheSizeItTakesAtAnotherScaleToThePixel) {
    constexpr UINT kGetDpiScaledSize = 0x02E4;
    auto adjustForDpi = os::Lookup<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>(
        GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
    ASSERT_TRUE(adjustForDpi);
    for (TForm* form : Forms())
        for (int dpi : {96, 120, 144, 168, 192, 240}) {
            SCOPED_TRACE(std::string(form->Look().className) + " at " + std::to_string(dpi) + " dpi");
            RECT frame{0, 0, AtDpi(form->Look().clientWidth, dpi), AtDpi(form->Look().clientHeight, dpi)};
            ASSERT_TRUE(adjustForDpi(&frame, DWORD(GetWindowLongW(form->Handle(), GWL_STYLE)), FALSE,
                                     DWORD(GetWindowLongW(form->Handle(), GWL_EXSTYLE)), UINT(dpi)));
            SIZE size{1, 1};
            EXPECT_TRUE(SendMessageW(form->Handle(), kGetDpiScaledSize, WPARAM(dpi),
                                     reinterpret_cast<LPARAM>(&size)));
            EXPECT_EQ(size.cx, frame.right - frame.left);
            EXPECT_EQ(size.cy, frame.bottom - frame.top);
        }
}

// A form shown on a screen of another scale lays itself out for it at once; when the system
// catches up and sends WM_DPICHANGED for the scale the form already has, its suggestion is the
// window's size scaled a second time, and the window stays as it is.
TEST_F(Scaling, AWindowLaidOutForItsScaleAlreadyKeepsItsFrame) {
    for (TForm* form : Forms()) {
        form->Show();
        RECT before{}, after{};
        GetWindowRect(form->Handle(), &before);
        const auto bounds = AllBounds(*form);
        RECT twice{before.left, before.top, before.left + 2 * (before.right - before.left),
                   before.top + 2 * (before.bottom - before.top)};
        SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(form->Dpi(), form->Dpi()),
                     reinterpret_cast<LPARAM>(&twice));
        GetWindowRect(form->Handle(), &after);
        EXPECT_TRUE(EqualRect(&before, &after)) << form->Look().className;
        EXPECT_EQ(AllBounds(*form), bounds) << form->Look().className;
        form->Hide();
    }
}

// At the default scheme each window keeps the look it was designed with: labels on their form's
// face (the driver type window's is the inactive border colour), read-only fields white. When
// high contrast is on, faces and labels take the pair the scheme designs for them, button face
// and button text; Wine has no high contrast (it fails SPI_SETHIGHCONTRAST and always answers
// off), so only Windows shows that.
TEST_F(Scaling, AtTheDefaultSchemeEveryWindowKeepsItsDesignedColours) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0));
    ASSERT_FALSE(contrast.dwFlags & HCF_HIGHCONTRASTON);
    HDC dc = CreateCompatibleDC(nullptr);
    for (TForm* form : Forms()) {
        const int face =
            std::string(form->Look().className) == "TForm2" ? COLOR_INACTIVEBORDER : COLOR_BTNFACE;
        HDC screen = GetDC(nullptr);
        HBITMAP canvas = CreateCompatibleBitmap(screen, 4, 4);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, canvas);
        SendMessageW(form->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(face)) << form->Look().className;
        SelectObject(dc, old);
        DeleteObject(canvas);
        for (const auto& control : form->Controls()) {
            const ControlRow& row = control->Row();
            if (row.kind != Kind::StaticText && row.kind != Kind::Edit) continue;
            SCOPED_TRACE(std::string(form->Look().className) + " " + row.name);
            const int background = row.kind == Kind::Edit ? COLOR_WINDOW : face;
            auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
                form->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), LPARAM(control->Handle())));
            EXPECT_EQ(brush, GetSysColorBrush(background));
            EXPECT_EQ(GetBkColor(dc), GetSysColor(background));
            EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    DeleteDC(dc);
}

TEST_F(Scaling, TheArtworkAndTheGlyphComeAtTheirDesignSizeScaled) {
    const struct {
        const char* name;
        SIZE design;
    } pictures[] = {{"ARTWORK", {448, 335}}, {"GLYPH", {23, 26}}};
    for (int dpi : {96, 120, 144, 168, 192, 240})
        for (const auto& picture : pictures) {
            SIZE size = PictureSize(LoadPicture(picture.name, dpi));
            EXPECT_EQ(size.cx, AtDpi(picture.design.cx, dpi)) << picture.name << " at " << dpi;
            EXPECT_EQ(size.cy, AtDpi(picture.design.cy, dpi)) << picture.name << " at " << dpi;
        }
}

// The wait's bar, on the windows made above: the share of the medium's files checked, sizes past
// 32 bits too, then moving again once all is.
TEST_F(Scaling, TheWaitsBarShowsTheShareCheckedAndMovesAgainOnceAllIs) {
    HWND bar = FindWindowExW(Form6->Handle(), nullptr, PROGRESS_CLASSW, nullptr);
    ASSERT_TRUE(bar);
    auto marquee = [&] { return (GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE) != 0; };
    EXPECT_TRUE(marquee());
    Form6->ShowChecked(250, 1000);
    EXPECT_FALSE(marquee());
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 1000);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 250);
    Form6->ShowChecked(3'000'000'000ull, 4'000'000'000ull);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 750);
    Form6->ShowChecked(4'000'000'000ull, 4'000'000'000ull);
    EXPECT_TRUE(marquee());
}

} // namespace
