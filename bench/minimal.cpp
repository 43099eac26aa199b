// The start-up benchmark's baseline: plain Win32 with no form library, in the shape of
// welcome.exe's start. One visible 448 x 335 client window painting the artwork, four buttons,
// and four hidden top-level windows. With --scaled it takes the screen's scale as welcome.exe
// does: its windows grow by dpi / 96, and copies of the artwork cover the larger client area, so
// that a paint copies as many pixels as a picture drawn for that scale would.
#include <array>
#include <memory>
#include <string_view>
#include <type_traits>
#include <windows.h>

namespace {

constexpr int kClientWidth = 448, kClientHeight = 335;
constexpr wchar_t kMainClass[] = L"BenchMinimal";
constexpr wchar_t kHiddenClass[] = L"BenchMinimalHidden";
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

HBITMAP artwork = nullptr; // owned by wWinMain
int dpi = USER_DEFAULT_SCREEN_DPI;

int Scaled(int pixels) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, artwork);
    for (int y = 0; y < Scaled(kClientHeight); y += kClientHeight)
        for (int x = 0; x < Scaled(kClientWidth); x += kClientWidth)
            BitBlt(dc, x, y, kClientWidth, kClientHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    EndPaint(window, &paint);
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Register(const wchar_t* name, WNDPROC procedure, HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

HWND CreateFrame(const wchar_t* className, HINSTANCE instance) {
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, kFrameStyle, FALSE, 0);
    return CreateWindowExW(0, className, L"Minimal", kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                           nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int showCommand) {
    if (std::wstring_view(arguments) == L"--scaled") {
        SetProcessDPIAware();
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    UniqueBitmap picture(
        static_cast<HBITMAP>(LoadImageW(instance, L"ARTWORK", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    artwork = picture.get();
    if (!artwork || !Register(kMainClass, MainProcedure, instance) ||
        !Register(kHiddenClass, DefWindowProcW, instance))
        return 1;

    // Not owned here: closing it through its frame destroys it, which ends the loop.
    HWND main = CreateFrame(kMainClass, instance);
    if (!main) return 1;
    constexpr int kButtonTops[] = {88, 121, 155, 184};
    constexpr const wchar_t* kButtonTexts[] = {L"Driver Install", L"Acrobat Reader", L"User's Guide",
                                               L"Exit"};
    for (int i = 0; i < 4; ++i)
        if (!CreateWindowExW(0, L"Button", kButtonTexts[i],
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Scaled(408),
                             Scaled(kButtonTops[i]), Scaled(22), Scaled(21), main,
                             reinterpret_cast<HMENU>(INT_PTR(100 + i)), instance, nullptr))
            return 1;
    std::array<UniqueWindow, 4> hidden;
    for (UniqueWindow& window : hidden) {
        window.reset(CreateFrame(kHiddenClass, instance));
        if (!window) return 1;
    }

    ShowWindow(main, showCommand);
    UpdateWindow(main);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
