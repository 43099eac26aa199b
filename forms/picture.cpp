#include "forms/picture.h"

#include "forms/check.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <objbase.h>
#include <string>
#include <wincodec.h>
#include <wrl/client.h>

namespace forms {

namespace {

using Microsoft::WRL::ComPtr;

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

// Through the system's imaging component, which reads PNG on every Windows since Vista.
Pixels DecodePng(const char* name, int dpi) {
    std::string picture = os::Narrow(VariantName(name, dpi));
    HRSRC found = FindVariant(name, dpi);
    auto* data = found ? static_cast<BYTE*>(LockResource(LoadResource(Program(), found))) : nullptr;
    if (!data) throw Unreadable(picture);

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    HRESULT result =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (SUCCEEDED(result)) result = factory->CreateStream(&stream);
    if (SUCCEEDED(result)) result = stream->InitializeFromMemory(data, SizeofResource(Program(), found));
    if (SUCCEEDED(result))
        result =
            factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(result)) result = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(result))
        result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                       nullptr, 0, WICBitmapPaletteTypeCustom);
    if (SUCCEEDED(result)) result = converter->GetSize(&width, &height);
    Pixels pixels{int(width), int(height), std::vector<uint32_t>(size_t(width) * height)};
    if (SUCCEEDED(result))
        result = converter->CopyPixels(nullptr, width * 4, UINT(pixels.data.size() * 4),
                                       reinterpret_cast<BYTE*>(pixels.data.data()));
    if (FAILED(result)) throw os::SystemFailure("load the picture " + picture, DWORD(result));
    return pixels;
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

os::UniqueBitmap ToBitmap(const Pixels& pixels) {
    BITMAPINFO format = Format32(pixels.width, pixels.height);
    void* bits = nullptr;
    os::UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        throw os::LastFailure("make a picture of " + std::to_string(pixels.width) + " x " +
                              std::to_string(pixels.height) + " pixels");
    // The section's rows run from the bottom.
    auto* rows = static_cast<uint32_t*>(bits);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(rows + size_t(pixels.height - 1 - y) * pixels.width,
                    pixels.data.data() + size_t(y) * pixels.width, size_t(pixels.width) * sizeof(uint32_t));
    return bitmap;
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
    if (dpi == kDesignDpi) return LoadDesign(name);
    std::vector<int> drawn{kDesignDpi};
    for (int further : kFurtherDpis)
        if (FindVariant(name, further)) drawn.push_back(further);
    int variant = VariantFor(dpi, drawn);
    Pixels pixels = variant == kDesignDpi ? ReadDesign(name) : DecodePng(name, variant);
    SIZE design = DesignSize(name);
    int width = Scaled(int(design.cx), dpi), height = Scaled(int(design.cy), dpi);
    if (pixels.width != width || pixels.height != height) pixels = ScaleSmoothly(pixels, width, height);
    return ToBitmap(pixels);
}

} // namespace forms
