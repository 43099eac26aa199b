#pragma once
// Pictures for every screen scale. A picture NAME is the bitmap resource NAME drawn at 96 dpi;
// it may also be drawn for further scales, as the PNG resources NAME_144 and NAME_192.
#include "os/handles.h"

#include <cstdint>
#include <span>
#include <vector>

namespace forms {

// The picture for a screen of the given dpi, at its design size scaled and rounded: the one
// drawn for that dpi, else the nearest larger one scaled down smoothly (past the largest, that
// one scaled up). 32 bits a pixel with alpha, for AlphaBlend: the pixels of the see-through
// colour, the bottom-left pixel's, are left out. Throws an os::Failure when the picture is
// missing or cannot be read.
os::UniqueBitmap LoadPicture(const char* name, int dpi);

// Starts reading the pictures of these names for that dpi, in turn on another thread, for the
// next LoadPicture of each to take; a failure is reported there. Both are called on the thread
// that makes the windows.
void PreparePictures(std::span<const char* const> names, int dpi);

// Of the dpis a picture is drawn at, ascending: the one that serves a screen of the given dpi.
int VariantFor(int dpi, std::span<const int> drawn);

// 32-bit pixels 0x00RRGGBB, rows from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;
};

// Scales by averaging over the area each new pixel covers. The colour of the bottom-left pixel
// is the see-through colour: it takes no part in the averages, and a new pixel that it covers
// more than half of takes it, so the see-through parts keep one exact colour.
Pixels ScaleSmoothly(const Pixels& source, int width, int height);

} // namespace forms
