#pragma once
// Layouts and pictures are designed at 96 dpi. A form scales them by its screen's dpi / 96 when
// it is made, and again when it moves to a screen of another scale.
#include "forms/layout.h"

#include <windows.h>

namespace forms {

inline constexpr int kDesignDpi = USER_DEFAULT_SCREEN_DPI;

// Design pixels at the given dpi, rounded.
inline int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

inline Rect Scaled(const Rect& r, int dpi) {
    return {Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.width, dpi), Scaled(r.height, dpi)};
}

// The character height of a font of that many points, negative as CreateFont takes it.
inline int FontHeight(int points, int dpi) { return -MulDiv(points, dpi, 72); }

} // namespace forms
