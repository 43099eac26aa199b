#include "forms/scale.h"

#include "os/failure.h"
#include "os/process.h"

#include <string_view>

namespace forms {

namespace {

// Functions that older systems lack.
template <class Function> Function* User32Function(const char* name) {
    return os::Lookup<Function>(GetModuleHandleW(L"user32.dll"), name);
}

} // namespace

const char* FaceAt(const char* face, int dpi) {
    return dpi != kDesignDpi && std::string_view(face) == "MS Sans Serif" ? "Microsoft Sans Serif" : face;
}

LOGFONTW HintFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw os::LastFailure(IDS_READ_HINT_FONT);
    // Like the metrics, at the system's own dpi.
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, SystemDpi());
    return metrics.lfStatusFont;
}

int SystemMetric(int index, int dpi) {
    // The system gives them at its own dpi, whatever the screen.
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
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

int MonitorDpi(HMONITOR monitor) {
    using GetDpiForMonitor = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor =
        os::Lookup<GetDpiForMonitor>(os::LoadSystemLibrary(L"shcore.dll"), "GetDpiForMonitor");
    constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI: the scale the user chose for the screen
    UINT x = 0, y = 0;
    // Wine answers, and succeeds with, 0.
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
        return int(y);
    return SystemDpi();
}

HMONITOR MonitorOf(HWND window) {
    // The primary screen is the one at the origin.
    return window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                  : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

void EnableFrameScaling(HWND window) {
    static const auto enable = User32Function<BOOL WINAPI(HWND)>("EnableNonClientDpiScaling");
    // Where it fails, the frame keeps the size it was made with, as before Windows 10.
    if (enable) enable(window);
}

SIZE WindowSize(SIZE client, DWORD style, int dpi) {
    static const auto adjustForDpi =
        User32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, 0, UINT(dpi));
    else
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT CentredFrame(SIZE client, DWORD style, int dpi, HMONITOR monitor) {
    SIZE size = WindowSize(client, style, dpi);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Only a handle that is no longer a screen's fails: the primary screen is the next best.
    if (!GetMonitorInfoW(monitor, &info))
        info.rcWork = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT& area = info.rcWork;
    int left = area.left + (area.right - area.left - size.cx) / 2,
        top = area.top + (area.bottom - area.top - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

} // namespace forms
