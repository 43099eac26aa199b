#include "forms/picture.h"

#include "forms/check.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
// zlib reads the pictures where they are, in the program file.
#define ZLIB_CONST
#include <zlib.h>

namespace forms {

namespace {

// The scales the pictures may be drawn at besides the design's.
constexpr int kFurtherDpis[] = {144, 192};
// Wide enough for any screen, small enough that no size overflows.
constexpr LONG kLargestSide = 16384;
// What a paint holds of a picture at a time.
constexpr int kStripBytes = 256 * 1024;

HMODULE Program() { return GetModuleHandleW(nullptr); }

std::string VariantName(const std::string& name, int dpi) {
    return dpi == kDesignDpi ? name : name + "_" + std::to_string(dpi);
}

HRSRC Find(const std::string& picture) {
    return FindResourceW(Program(), os::Widen(picture).c_str(), L"PICTURE");
}

os::Failure Unreadable(const std::string& picture, texts::Message why) {
    return os::Failure(
        texts::Message(IDS_COULD_NOT, {texts::Named(IDS_LOAD_PICTURE, picture), std::move(why)}));
}

Stored Open(const std::string& picture) {
    HRSRC found = Find(picture);
    if (!found) throw os::LastFailure(texts::Named(IDS_LOAD_PICTURE, picture));
    const auto* data = static_cast<const Bytef*>(LockResource(LoadResource(Program(), found)));
    DWORD size = SizeofResource(Program(), found);
    if (!data || size < sizeof(BITMAPINFOHEADER)) throw Unreadable(picture, IDS_PICTURE_CUT_SHORT);
    Stored stored{picture};
    std::memcpy(&stored.header, data, sizeof stored.header);
    const BITMAPINFOHEADER& h = stored.header;
    if (h.biSize != sizeof h || h.biWidth <= 0 || h.biWidth > kLargestSide || h.biHeight <= 0 ||
        h.biHeight > kLargestSide || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB ||
        h.biSizeImage != DWORD(h.biWidth * h.biHeight * 4) || h.biClrUsed != 0)
        throw Unreadable(picture, IDS_PICTURE_NOT_BITMAP);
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
        throw os::LastFailure(texts::Named(IDS_MAKE_PICTURE, std::to_string(width), std::to_string(height)));
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

// A stored picture's pixels, inflated rows at a time from the bottom.
class Inflater {
public:
    explicit Inflater(const Stored& stored) : stored_(stored) {
        stream_.next_in = stored.pixels;
        stream_.avail_in = uInt(stored.size);
        if (int result = inflateInit(&stream_); result != Z_OK) throw Unreadable(stored_.name, Why(result));
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }

    void Next(uint32_t* pixels, int rows) {
        stream_.next_out = reinterpret_cast<Bytef*>(pixels);
        stream_.avail_out = uInt(rows) * uInt(stored_.header.biWidth) * 4;
        int result = Z_OK;
        while (stream_.avail_out > 0 && result == Z_OK) result = inflate(&stream_, Z_NO_FLUSH);
        if (stream_.avail_out > 0)
            throw Unreadable(stored_.name,
                             result == Z_STREAM_END ? texts::Message(IDS_PIXELS_TOO_FEW) : Why(result));
    }

    // Past the last row: the stream ends there, and its check sum holds.
    void End() {
        Bytef beyond = 0;
        stream_.next_out = &beyond;
        stream_.avail_out = 1;
        int result = inflate(&stream_, Z_FINISH);
        if (result != Z_STREAM_END || stream_.avail_out == 0)
            throw Unreadable(stored_.name,
                             stream_.avail_out == 0 ? texts::Message(IDS_PIXELS_TOO_MANY) : Why(result));
    }

private:
    texts::Message Why(int result) const {
        if (result == Z_BUF_ERROR) return IDS_PIXELS_CUT_SHORT; // the data ended with pixels still to come
        // zlib's own words, English in every language.
        return texts::Named(IDS_PIXELS_DAMAGED, std::string(stream_.msg ? stream_.msg : zError(result)));
    }

    const Stored& stored_;
    z_stream stream_{};
};

BITMAP InfoOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return info;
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

// A bitmap selected into a memory DC of its own, for as long as this lives.
class Selected {
public:
    Selected(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
        if (!dc_) throw os::LastFailure(IDS_DRAW_PICTURE);
        old_ = SelectObject(dc_, bitmap);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Drawing clipped to a rectangle, for as long as this lives.
class Clipped {
public:
    Clipped(HDC dc, const RECT& clip) : dc_(dc), saved_(SaveDC(dc)) {
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;
    ~Clipped() { RestoreDC(dc_, saved_); }

private:
    HDC dc_;
    int saved_;
};

// GDI's own export: AlphaBlend would bring in msimg32.dll, which the loader looks for in the
// program's folder first.
void Blend(HDC dc, POINT at, HDC source, int from, const RECT& part) {
    if (IsRectEmpty(&part)) return;
    const int width = part.right - part.left, height = part.bottom - part.top;
    GdiAlphaBlend(dc, at.x + part.left, at.y + part.top, width, height, source, part.left, from + part.top,
                  width, height, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

// Draws the rows of the source from row `from` on, the opaque inside of them copied: blending
// costs ten times a copy, so only the see-through edges around it are blended.
void DrawPart(HDC dc, POINT at, HDC source, int from, SIZE size, const RECT& in) {
    if (IsRectEmpty(&in)) return Blend(dc, at, source, from, {0, 0, size.cx, size.cy});
    BitBlt(dc, at.x + in.left, at.y + in.top, in.right - in.left, in.bottom - in.top, source, in.left,
           from + in.top, SRCCOPY);
    Blend(dc, at, source, from, {0, 0, size.cx, in.top});
    Blend(dc, at, source, from, {0, in.bottom, size.cx, size.cy});
    Blend(dc, at, source, from, {0, in.top, in.left, in.bottom});
    Blend(dc, at, source, from, {in.right, in.top, size.cx, in.bottom});
}

// Inflated a strip of rows at a time, as a paint needs them: the whole picture is never held.
void DrawStored(HDC dc, POINT at, const Stored& stored) {
    const int width = stored.header.biWidth, height = stored.header.biHeight;
    const int rows = std::clamp(kStripBytes / (width * 4), 1, height);
    uint32_t* pixels = nullptr;
    os::UniqueBitmap strip = NewBitmap(width, rows, &pixels);
    Selected source(dc, strip.get());
    Inflater inflater(stored);
    // The rows come from the bottom; each strip's fill the bottom of the strip's bitmap.
    for (int below = 0; below < height;) {
        const int count = std::min(rows, height - below);
        GdiFlush(); // done drawing the last strip from these pixels
        inflater.Next(pixels, count);
        DrawPart(dc, {at.x, at.y + height - below - count}, source.dc(), rows - count, {width, count},
                 OpaqueInside(pixels, width, count));
        below += count;
    }
    inflater.End();
}

} // namespace

SIZE PictureSize(const Picture& picture) {
    if (picture.stored) return {picture.stored->header.biWidth, picture.stored->header.biHeight};
    const BITMAP info = InfoOf(picture.bitmap.get());
    return {info.bmWidth, info.bmHeight};
}

Picture ToPicture(const Pixels& pixels) {
    Check(pixels.data.size() == size_t(pixels.width) * pixels.height,
          "A picture has fewer pixels than its size says.");
    Picture picture;
    uint32_t* bits = nullptr;
    picture.bitmap = NewBitmap(pixels.width, pixels.height, &bits);
    std::copy(pixels.data.begin(), pixels.data.end(), bits);
    picture.opaque = OpaqueInside(bits, pixels.width, pixels.height);
    return picture;
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& target) {
    const SIZE size = PictureSize(picture);
    const POINT at{target.left + (target.right - target.left - size.cx) / 2,
                   target.top + (target.bottom - target.top - size.cy) / 2};
    Clipped clipped(dc, target);
    if (picture.stored) {
        if (picture.stored->damaged) return;
        try {
            return DrawStored(dc, at, *picture.stored);
        } catch (const os::Failure&) {
            picture.stored->damaged = true;
            throw;
        }
    }
    Selected source(dc, picture.bitmap.get());
    DrawPart(dc, at, source.dc(), 0, size, picture.opaque);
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
    Stored variant = Open(VariantName(name, VariantFor(dpi, drawn)));
    const BITMAPINFOHEADER& drawnSize = variant.header;
    if (drawnSize.biWidth == width && drawnSize.biHeight == height) return {.stored = std::move(variant)};
    Pixels pixels{drawnSize.biWidth, drawnSize.biHeight, std::vector<uint32_t>(drawnSize.biSizeImage / 4)};
    Inflater inflater(variant);
    inflater.Next(pixels.data.data(), pixels.height);
    inflater.End();
    return ToPicture(ScaleSmoothly(pixels, width, height));
}

} // namespace forms
