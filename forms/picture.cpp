#include "forms/picture.h"

#include "forms/check.h"
#include "forms/png.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace forms {

namespace {

// The scales the pictures may be drawn at besides the design's.
constexpr int kFurtherDpis[] = {144, 192};

HMODULE Program() { return GetModuleHandleW(nullptr); }

// to_string, not to_wstring: the wide one formats through printf, about 28 KB more in the program.
std::wstring VariantName(const char* name, int dpi) {
    return os::Widen(std::string(name) + "_" + std::to_string(dpi));
}

HRSRC FindVariant(const char* name, int dpi) {
    return FindResourceW(Program(), VariantName(name, dpi).c_str(), L"PNG");
}

os::Failure Unreadable(const std::string& picture) { return os::LastFailure("load the picture " + picture); }

os::UniqueBitmap LoadDesign(const char* name) {
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(Program(), os::Widen(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) throw Unreadable(name);
    return os::UniqueBitmap(bitmap);
}

// Read from the bitmap's header: nothing is decoded.
SIZE DesignSize(const char* name) {
    HRSRC found = FindResourceW(Program(), os::Widen(name).c_str(), RT_BITMAP);
    const auto* header =
        found ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(Program(), found))) : nullptr;
    if (!header) throw Unreadable(name);
    return {header->biWidth, std::abs(header->biHeight)};
}

BITMAPINFO Format32(int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return format;
}

Pixels ReadDesign(const char* name) {
    os::UniqueBitmap bitmap = LoadDesign(name);
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    Pixels pixels{info.bmWidth, info.bmHeight, std::vector<uint32_t>(size_t(info.bmWidth) * info.bmHeight)};
    BITMAPINFO format = Format32(pixels.width, -pixels.height); // negative: rows from the top
    HDC screen = GetDC(nullptr);
    int lines =
        GetDIBits(screen, bitmap.get(), 0, UINT(pixels.height), pixels.data.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != pixels.height) throw Unreadable(name);
    return pixels;
}

struct FreeDecoded {
    void operator()(stbi_uc* bytes) const { stbi_image_free(bytes); }
};

// 3 bytes a pixel, red first, rows from the top.
struct Rgb {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc[], FreeDecoded> bytes;

    uint32_t At(int x, int y) const {
        const stbi_uc* pixel = &bytes[(size_t(y) * width + x) * 3];
        return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
    }
};

// Decoded in the program: the system's imaging component is a COM server that takes longer to
// load than the decoding itself.
Rgb DecodePng(const char* name, int dpi) {
    std::string picture = os::Narrow(VariantName(name, dpi));
    HRSRC found = FindVariant(name, dpi);
    const auto* data =
        found ? static_cast<const stbi_uc*>(LockResource(LoadResource(Program(), found))) : nullptr;
    if (!data) throw Unreadable(picture);
    Rgb rgb;
    int channels = 0;
    rgb.bytes.reset(stbi_load_from_memory(data, int(SizeofResource(Program(), found)), &rgb.width,
                                          &rgb.height, &channels, 3));
    if (!rgb.bytes)
        throw os::Failure("Could not load the picture " + picture + ":\n" + stbi_failure_reason() + ".");
    return rgb;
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

// colour(x, y) gives each pixel as 0x00RRGGBB, rows from the top. The pixels of the see-through
// colour, the bottom-left pixel's, are left out as AlphaBlend takes it: alpha 0, and black, since
// it takes colours premultiplied; all others are opaque. So drawing one makes nothing, where
// TransparentBlt makes a copy and a mask of the picture each time.
template <class Colour> os::UniqueBitmap ToBitmap(int width, int height, Colour colour) {
    BITMAPINFO format = Format32(width, height);
    void* bits = nullptr;
    os::UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        throw os::LastFailure("make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels");
    const uint32_t seeThrough = colour(0, height - 1);
    // The section's rows run from the bottom.
    auto* pixel = static_cast<uint32_t*>(bits);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint32_t drawn = colour(x, y);
            *pixel++ = drawn == seeThrough ? 0 : drawn | 0xFF000000;
        }
    return bitmap;
}

os::UniqueBitmap ToBitmap(const Pixels& pixels) {
    return ToBitmap(pixels.width, pixels.height,
                    [&](int x, int y) { return pixels.data[size_t(y) * pixels.width + x] & 0xFFFFFF; });
}

// LoadPicture's work, on whichever thread.
os::UniqueBitmap ReadPicture(const std::string& name, int dpi) {
    std::vector<int> drawn{kDesignDpi};
    for (int further : kFurtherDpis)
        if (FindVariant(name.c_str(), further)) drawn.push_back(further);
    int variant = VariantFor(dpi, drawn);
    SIZE design = DesignSize(name.c_str());
    int width = Scaled(int(design.cx), dpi), height = Scaled(int(design.cy), dpi);
    if (variant == kDesignDpi) {
        Pixels pixels = ReadDesign(name.c_str());
        if (pixels.width != width || pixels.height != height) pixels = ScaleSmoothly(pixels, width, height);
        return ToBitmap(pixels);
    }
    Rgb rgb = DecodePng(name.c_str(), variant);
    if (rgb.width == width && rgb.height == height)
        return ToBitmap(width, height, [&](int x, int y) { return rgb.At(x, y); });
    Pixels pixels{rgb.width, rgb.height, std::vector<uint32_t>(size_t(rgb.width) * rgb.height)};
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x) pixels.data[size_t(y) * rgb.width + x] = rgb.At(x, y);
    rgb.bytes.reset();
    return ToBitmap(ScaleSmoothly(pixels, width, height));
}

// Reads each picture in turn, handing it or its failure over.
void ReadInTurn(const std::vector<std::string>& names, int dpi,
                std::vector<std::promise<os::UniqueBitmap>>& reads) {
    for (size_t i = 0; i < names.size(); ++i) {
        try {
            reads[i].set_value(ReadPicture(names[i], dpi));
        } catch (...) {
            reads[i].set_exception(std::current_exception());
        }
    }
}

// Pictures being read ahead, by name: the dpi each is read for, and the reading. The threads
// that read them are waited for when the program ends.
using Reading = std::pair<int, std::future<os::UniqueBitmap>>;
struct Ahead {
    std::map<std::string, Reading> readings;
    std::vector<std::future<void>> readers;
};
Ahead& Prepared() {
    static Ahead ahead;
    return ahead;
}

} // namespace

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
    constexpr uint32_t kColour = 0xFFFFFF;
    const uint32_t seeThrough = source.data[size_t(source.height - 1) * source.width] & kColour;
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
                    const uint32_t pixel = line[i] & kColour;
                    if (pixel == seeThrough) {
                        clear += weight;
                        continue;
                    }
                    opaque += weight;
                    for (int c = 0; c < 3; ++c) sum[c] += weight * double((pixel >> (8 * c)) & 0xFF);
                }
            }
            uint32_t& out = target.data[size_t(y) * width + x];
            if (clear > opaque) {
                out = seeThrough;
                continue;
            }
            out = 0;
            for (int c = 0; c < 3; ++c)
                out |= uint32_t(sum[c] / opaque + 0.5) << (8 * c); // rounded: no part is negative
            // A blend that happens to hit the see-through colour must still show.
            if (out == seeThrough) out ^= 1;
        }
    }
    return target;
}

os::UniqueBitmap LoadPicture(const char* name, int dpi) {
    Check(name != nullptr, "A picture row names no bitmap.");
    // One read for a scale that the window has left since is dropped.
    auto prepared = Prepared().readings.extract(name);
    if (prepared && prepared.mapped().first == dpi) return prepared.mapped().second.get();
    return ReadPicture(name, dpi);
}

void PreparePictures(std::span<const char* const> names, int dpi) {
    // At the design scale nothing is decoded: a thread would cost more than it saves.
    if (dpi == kDesignDpi) return;
    std::vector<std::string> unread;
    for (const char* name : names) {
        Check(name != nullptr, "A picture row names no bitmap.");
        if (!Prepared().readings.contains(name) && std::ranges::find(unread, name) == unread.end())
            unread.emplace_back(name);
    }
    if (unread.empty()) return;
    std::vector<std::promise<os::UniqueBitmap>> reads(unread.size());
    std::vector<std::future<os::UniqueBitmap>> readings;
    for (auto& read : reads) readings.push_back(read.get_future());
    // One thread for them all: under Wine each thread costs about a megabyte.
    try {
        Prepared().readers.push_back(
            std::async(std::launch::async, [dpi, unread, reads = std::move(reads)]() mutable {
                ReadInTurn(unread, dpi, reads);
            }));
    } catch (const std::system_error&) {
        return; // no thread to spare: the loads read them
    }
    for (size_t i = 0; i < unread.size(); ++i)
        Prepared().readings.emplace(unread[i], Reading(dpi, std::move(readings[i])));
}

} // namespace forms
