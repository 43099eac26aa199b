#include "forms/picture.h"

#include "forms/check.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <zlib.h>

namespace forms {

namespace {

// The scales the pictures may be drawn at besides the design's.
constexpr int kFurtherDpis[] = {144, 192};
// Wide enough for any screen, small enough that no size overflows.
constexpr LONG kLargestSide = 16384;

HMODULE Program() { return GetModuleHandleW(nullptr); }

std::string VariantName(const std::string& name, int dpi) {
    return dpi == kDesignDpi ? name : name + "_" + std::to_string(dpi);
}

HRSRC Find(const std::string& picture) {
    return FindResourceW(Program(), os::Widen(picture).c_str(), L"PICTURE");
}

os::Failure Unreadable(const std::string& picture, const std::string& why) {
    return os::Failure("Could not load the picture " + picture + ":\n" + why);
}

// A picture as stored: its bitmap's header, and the pixels compressed.
struct Stored {
    BITMAPINFOHEADER header{};
    const Bytef* pixels = nullptr;
    uLong size = 0;
};

Stored Open(const std::string& picture) {
    HRSRC found = Find(picture);
    if (!found) throw os::LastFailure("load the picture " + picture);
    const auto* data = static_cast<const Bytef*>(LockResource(LoadResource(Program(), found)));
    DWORD size = SizeofResource(Program(), found);
    if (!data || size < sizeof(BITMAPINFOHEADER)) throw Unreadable(picture, "It is cut short.");
    Stored stored;
    std::memcpy(&stored.header, data, sizeof stored.header);
    const BITMAPINFOHEADER& h = stored.header;
    if (h.biSize != sizeof h || h.biWidth <= 0 || h.biWidth > kLargestSide || h.biHeight <= 0 ||
        h.biHeight > kLargestSide || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB ||
        h.biSizeImage != DWORD(h.biWidth * h.biHeight * 4) || h.biClrUsed != 0)
        throw Unreadable(picture, "It is not a 32-bit bitmap with its rows from the bottom.");
    stored.pixels = data + sizeof h;
    stored.size = size - sizeof h;
    return stored;
}

os::UniqueBitmap NewBitmap(int width, int height, uint32_t** pixels) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    os::UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        throw os::LastFailure("make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels");
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

// Straight into the bitmap: nothing in between to convert or to free.
os::UniqueBitmap Inflate(const std::string& picture) {
    Stored stored = Open(picture);
    uint32_t* pixels = nullptr;
    os::UniqueBitmap bitmap = NewBitmap(stored.header.biWidth, stored.header.biHeight, &pixels);
    uLongf size = stored.header.biSizeImage;
    int result = uncompress(reinterpret_cast<Bytef*>(pixels), &size, stored.pixels, stored.size);
    if (result != Z_OK || size != stored.header.biSizeImage)
        throw Unreadable(picture, std::string("Its pixels are damaged (") +
                                      (result == Z_OK ? "too few" : zError(result)) + ").");
    return bitmap;
}

BITMAP InfoOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return info;
}

Pixels PixelsOf(HBITMAP bitmap) {
    const BITMAP info = InfoOf(bitmap);
    const auto* bits = static_cast<const uint32_t*>(info.bmBits);
    return {info.bmWidth, info.bmHeight,
            std::vector<uint32_t>(bits, bits + size_t(info.bmWidth) * info.bmHeight)};
}

// Along one axis: the source pixels that a new pixel covers, from the first, and how much of each.
struct Span {
    size_t first = 0;
    std::vector<double> weights;
};

std::vector<Span> Spans(int from, int to) {
    const double step = double(from) / to;
    std::vector<Span> spans(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double low = i * step, high = low + step;
        spans[i].first = size_t(low);
        for (int v = int(low); v < high && v < from; ++v)
            spans[i].weights.push_back(std::min(high, v + 1.0) - std::max(low, double(v)));
    }
    return spans;
}

// The rectangle left when see-through edges are peeled off, if nothing inside it is see-through;
// else none. Rows from the bottom, as a bitmap holds them.
RECT OpaqueInside(const uint32_t* pixels, int width, int height) {
    auto clearRow = [&](int y, int left, int right) {
        const uint32_t* row = pixels + size_t(y) * width;
        return std::find(row + left, row + right, kSeeThrough) != row + right;
    };
    auto clearColumn = [&](int x, int bottom, int top) {
        for (int y = bottom; y < top; ++y)
            if (pixels[size_t(y) * width + x] == kSeeThrough) return true;
        return false;
    };
    int left = 0, right = width, bottom = 0, top = height;
    for (bool peeled = true; peeled && left < right && bottom < top;) {
        peeled = false;
        if (clearRow(bottom, left, right)) bottom++, peeled = true;
        if (bottom < top && clearRow(top - 1, left, right)) top--, peeled = true;
        if (clearColumn(left, bottom, top)) left++, peeled = true;
        if (left < right && clearColumn(right - 1, bottom, top)) right--, peeled = true;
    }
    if (left >= right || bottom >= top) return {};
    for (int y = bottom; y < top; ++y)
        if (clearRow(y, left, right)) return {};
    // On the screen, rows run from the top.
    return {left, height - top, right, height - bottom};
}

Picture ToPicture(os::UniqueBitmap bitmap) {
    const BITMAP info = InfoOf(bitmap.get());
    RECT opaque = OpaqueInside(static_cast<const uint32_t*>(info.bmBits), info.bmWidth, info.bmHeight);
    return {std::move(bitmap), opaque};
}

void Blend(HDC dc, int x, int y, HDC source, const RECT& part) {
    if (IsRectEmpty(&part)) return;
    GdiAlphaBlend(dc, x + part.left, y + part.top, part.right - part.left, part.bottom - part.top, source,
                  part.left, part.top, part.right - part.left, part.bottom - part.top,
                  {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

} // namespace

SIZE PictureSize(const Picture& picture) {
    const BITMAP info = InfoOf(picture.bitmap.get());
    return {info.bmWidth, info.bmHeight};
}

Picture ToPicture(const Pixels& pixels) {
    Check(pixels.data.size() == size_t(pixels.width) * pixels.height,
          "A picture has fewer pixels than its size says.");
    uint32_t* bits = nullptr;
    os::UniqueBitmap bitmap = NewBitmap(pixels.width, pixels.height, &bits);
    std::copy(pixels.data.begin(), pixels.data.end(), bits);
    return ToPicture(std::move(bitmap));
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& target) {
    const SIZE size = PictureSize(picture);
    const int x = target.left + (target.right - target.left - size.cx) / 2;
    const int y = target.top + (target.bottom - target.top - size.cy) / 2;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture.bitmap.get());
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, target.left, target.top, target.right, target.bottom);
    // Blending costs ten times a copy: the opaque inside is copied, only the rest around it is
    // blended. GDI's own export: AlphaBlend would bring in msimg32.dll, which the loader looks
    // for in the program's folder first.
    const RECT& in = picture.opaque;
    if (IsRectEmpty(&in)) {
        Blend(dc, x, y, memory, {0, 0, size.cx, size.cy});
    } else {
        BitBlt(dc, x + in.left, y + in.top, in.right - in.left, in.bottom - in.top, memory, in.left, in.top,
               SRCCOPY);
        Blend(dc, x, y, memory, {0, 0, size.cx, in.top});
        Blend(dc, x, y, memory, {0, in.bottom, size.cx, size.cy});
        Blend(dc, x, y, memory, {0, in.top, in.left, in.bottom});
        Blend(dc, x, y, memory, {in.right, in.top, size.cx, in.bottom});
    }
    RestoreDC(dc, saved);
    SelectObject(memory, old);
    DeleteDC(memory);
}

int VariantFor(int dpi, std::span<const int> drawn) {
    Check(!drawn.empty(), "A picture is drawn at no scale.");
    for (int variant : drawn)
        if (variant >= dpi) return variant;
    return drawn.back();
}

Pixels ScaleSmoothly(const Pixels& source, int width, int height) {
    Check(source.width > 0 && source.height > 0 &&
              source.data.size() == size_t(source.width) * source.height && width > 0 && height > 0,
          "A picture to scale has no pixels, or fewer than its size says.");
    const std::vector<Span> columns = Spans(source.width, width), rows = Spans(source.height, height);
    Pixels target{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        const Span& row = rows[y];
        for (int x = 0; x < width; ++x) {
            const Span& column = columns[x];
            double sum[3] = {}, opaque = 0, clear = 0;
            for (size_t j = 0; j < row.weights.size(); ++j) {
                const uint32_t* line = &source.data[(row.first + j) * source.width + column.first];
                for (size_t i = 0; i < column.weights.size(); ++i) {
                    const double weight = row.weights[j] * column.weights[i];
                    const uint32_t pixel = line[i];
                    if (pixel == kSeeThrough) {
                        clear += weight;
                        continue;
                    }
                    opaque += weight;
                    for (int c = 0; c < 3; ++c) sum[c] += weight * double((pixel >> (8 * c)) & 0xFF);
                }
            }
            uint32_t& out = target.data[size_t(y) * width + x];
            if (clear > opaque) continue; // stays see-through
            out = kOpaque;
            for (int c = 0; c < 3; ++c)
                out |= uint32_t(sum[c] / opaque + 0.5) << (8 * c); // rounded: no part is negative
        }
    }
    return target;
}

Picture LoadPicture(const char* name, int dpi) {
    Check(name != nullptr, "A picture row names no bitmap.");
    std::vector<int> drawn{kDesignDpi};
    for (int further : kFurtherDpis)
        if (Find(VariantName(name, further))) drawn.push_back(further);
    const BITMAPINFOHEADER design = Open(name).header;
    const int width = Scaled(int(design.biWidth), dpi), height = Scaled(int(design.biHeight), dpi);
    os::UniqueBitmap bitmap = Inflate(VariantName(name, VariantFor(dpi, drawn)));
    const BITMAP drawnSize = InfoOf(bitmap.get());
    if (drawnSize.bmWidth == width && drawnSize.bmHeight == height) return ToPicture(std::move(bitmap));
    return ToPicture(ScaleSmoothly(PixelsOf(bitmap.get()), width, height));
}

} // namespace forms
