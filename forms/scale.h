#pragma once
// The display's scale: every question about it is answered here (scale.cpp), except which
// drawing of a picture serves a scale (picture.h), where a control lies at one (each control's
// ScaleTo) and when a form takes a new one (form.cpp). Layouts and pictures are designed at
// 96 dpi. A form scales them by its screen's dpi / 96 when it is made, and again when it shows
// on or moves to a screen of another scale.
#include "forms/layout.h"

#include <windows.h>

namespace forms {

inline constexpr int kDesignDpi = USER_DEFAULT_SCREEN_DPI;

// Design pixels at the given dpi, rounded.
inline int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

inline Rect Scaled(const Rect& r, int dpi) {
    return {Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.width, dpi), Scaled(r.height, dpi)};
}

// The character height of a font, negative as CreateFont takes it.
inline int FontHeight(const Font& font, int dpi) {
    return font.pixels ? -Scaled(font.pixels, dpi) : -MulDiv(font.points, dpi, 72);
}

// The face a font of that name is made with at that dpi. "MS Sans Serif" is a bitmap font drawn
// for 96 dpi, which at other scales comes out smaller than asked: there its outline twin
// "Microsoft Sans Serif" takes its place.
const char* FaceAt(const char* face, int dpi);

// The font the system draws hints in, its status font, at that dpi.
LOGFONTW HintFont(int dpi);

// A size the system gives in its metrics (GetSystemMetrics), at that dpi.
int SystemMetric(int index, int dpi);

// The dpi the system started with: the primary screen's, unless its scale changed since.
int SystemDpi();

// The dpi of a screen: its own from Windows 8.1, before it the system's, which all screens share.
int MonitorDpi(HMONITOR monitor);

// The screen a window is on, or with none, the primary screen.
HMONITOR MonitorOf(HWND window);

// For WM_NCCREATE: lets the system scale the window's frame and caption with its screen's dpi
// where it would not by itself (Windows 10 1607, which knows per-screen scale version 1 only), so
// that the rectangle WM_DPICHANGED suggests holds the right client area. Version 2 does it
// anyway, and systems before 1607 lack it.
void EnableFrameScaling(HWND window);

// The size of a window of that style around a client area, with the frame of a screen of that
// dpi.
SIZE WindowSize(SIZE client, DWORD style, int dpi);

// Where a window of that style goes around a client area of that size, on a screen of that dpi:
// in the middle of the screen's work area, the part that the taskbar and docked bars leave.
RECT CentredFrame(SIZE client, DWORD style, int dpi, HMONITOR monitor);

} // namespace forms
