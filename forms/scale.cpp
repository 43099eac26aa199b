#include "forms/scale.h"

#include "os/failure.h"

#include <string_view>

namespace forms {

namespace {

// A function that older systems lack: looked up, not imported, so that the program still starts
// there.
void (*User32Function(const char* name))() {
    return reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
}

} // namespace

const char* FaceAt(const char* face, int dpi) {
    return dpi != kDesignDpi && std::string_view(face) == "MS Sans Serif" ? "Microsoft Sans Serif" : face;
}

LOGFONTW HintFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw os::LastFailure("read the system's hint font");
    // The system gives it at its own dpi, whatever the screen.
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, SystemDpi());
    return metrics.lfStatusFont;
}

int SystemDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        int logPixels = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return logPixels;
    }();
    return dpi;
}

int WindowDpi(HWND window) {
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindow>(User32Function("GetDpiForWindow"));
    return getDpiForWindow ? int(getDpiForWindow(window)) : SystemDpi();
}

SIZE WindowSize(SIZE client, DWORD style, int dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi =
        reinterpret_cast<AdjustForDpi>(User32Function("AdjustWindowRectExForDpi"));
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, 0, UINT(dpi));
    else
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT CentredFrame(SIZE designClient, DWORD style, int dpi) {
    SIZE size = WindowSize({Scaled(designClient.cx, dpi), Scaled(designClient.cy, dpi)}, style, dpi);
    int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
        top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

} // namespace forms
