#pragma once
// Pictures for every screen scale. A picture NAME is the PICTURE resource NAME drawn at 96 dpi;
// it may also be drawn for further scales, as NAME_144 and NAME_192. Each is written by
// resources/write_picture.py: a BITMAPINFOHEADER and the bitmap's pixels, compressed with zlib.
#include "os/handles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace forms {

// A picture in the program file: its bitmap's header, and its pixels compressed.
struct Stored {
    std::string name;
    BITMAPINFOHEADER header{};
    const unsigned char* pixels = nullptr;
    unsigned long size = 0;
    // Found by a paint, which reports it: not drawn again.
    mutable bool damaged = false;
};

// A picture ready to draw.
struct Picture {
    // Drawn at the size wanted: read from the program file on each paint, a strip of rows at a
    // time, and never held whole.
    std::optional<Stored> stored;
    // Else scaled from another drawing, and held: 32 bits a pixel with alpha, and the rectangle
    // inside it that has no see-through pixels (maybe empty).
    os::UniqueBitmap bitmap{};
    RECT opaque{};
};

// The picture for a screen of the given dpi, at its design size scaled and rounded: the one
// drawn for that dpi, else the nearest larger one scaled down smoothly (past the largest, that
// one scaled up). The see-through colour of the drawing, its bottom-left pixel's, is left out.
// Throws an os::Failure when the picture is missing or cannot be read.
Picture LoadPicture(const char* name, int dpi);

SIZE PictureSize(const Picture& picture);

// Draws the picture centred in the target rectangle and clipped to it, leaving out its
// see-through pixels. Throws an os::Failure when its stored pixels turn out damaged.
void DrawPicture(HDC dc, const Picture& picture, const RECT& target);

// Of the dpis a picture is drawn at, ascending: the one that serves a screen of the given dpi.
int VariantFor(int dpi, std::span<const int> drawn);

// A pixel as the pictures' bitmaps hold it: 0xFFRRGGBB where opaque, all zero where see-through,
// as AlphaBlend takes them (premultiplied).
inline constexpr uint32_t kOpaque = 0xFF000000, kSeeThrough = 0;

// 32-bit pixels as a bitmap holds them, rows from the bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;
};

Picture ToPicture(const Pixels& pixels);

// Scales by averaging over the area each new pixel covers. See-through pixels take no part in the
// averages, and a new pixel that they cover more than half of is see-through, so that no edge
// turns half see-through.
Pixels ScaleSmoothly(const Pixels& source, int width, int height);

} // namespace forms
