// Pictures for every screen scale: which drawing serves a dpi, smooth scaling with a
// see-through colour, a drawing painted exactly as drawn, and what happens when a picture is
// missing or broken.
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/picture.h"
#include "os/failure.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>
#include <wincodec.h>
#include <wrl/client.h>

namespace {

using forms::Pixels;

constexpr uint32_t kClear = forms::kSeeThrough, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGrey = 0xFF808080;

TEST(Picture, TheDrawingForTheDpiElseTheNearestLargerElseTheLargest) {
    const int drawn[] = {96, 144, 192};
    const int designOnly[] = {96};
    const struct {
        std::span<const int> drawn;
        int dpi, variant;
    } cases[] = {
        {drawn, 72, 96},   {drawn, 96, 96},   {drawn, 120, 144}, {drawn, 144, 144},
        {drawn, 168, 192}, {drawn, 192, 192}, {drawn, 288, 192}, {designOnly, 144, 96},
    };
    for (const auto& c : cases) EXPECT_EQ(forms::VariantFor(c.dpi, c.drawn), c.variant) << c.dpi;
}

TEST(Picture, ScalingDownAveragesWhatEachPixelCoversLeavingOutTheSeeThroughOnes) {
    // Rows from the bottom.
    const Pixels source{4,
                        4,
                        {kClear, kClear, kBlack, kBlack, //
                         kWhite, kBlack, kBlack, kBlack, //
                         kWhite, kWhite, kBlack, kBlack, //
                         kWhite, kWhite, kBlack, kBlack}};
    Pixels scaled = forms::ScaleSmoothly(source, 2, 2);
    // Bottom left: half see-through, half white and black; a half is not more than half.
    EXPECT_EQ(scaled.data, (std::vector<uint32_t>{kGrey, kBlack, kWhite, kBlack}));
    // Black stays black, and opaque, over any averaging.
    EXPECT_EQ(forms::ScaleSmoothly(Pixels{3, 1, {kBlack, kBlack, kBlack}}, 2, 1).data,
              (std::vector<uint32_t>{kBlack, kBlack}));
}

TEST(Picture, TheSeeThroughFrameStaysExactlySeeThroughWhicheverWayItIsScaled) {
    constexpr uint32_t kInside = 0xFF336699;
    Pixels source{6, 6, std::vector<uint32_t>(36, kInside)};
    for (int i = 0; i < 6; ++i)
        source.data[i] = source.data[30 + i] = source.data[6 * i] = source.data[6 * i + 5] = kClear;
    auto inFrame = [](int i, int size) {
        int under = (2 * i + 1) * 6 / (2 * size); // the source pixel under the middle of pixel i
        return under == 0 || under == 5;
    };
    for (int size : {4, 12}) {
        Pixels scaled = forms::ScaleSmoothly(source, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(scaled.data[y * size + x], inFrame(x, size) || inFrame(y, size) ? kClear : kInside)
                    << size << ": " << x << ", " << y;
    }
}

// What is copied rather than blended: the inside left when see-through edges are peeled off, as
// long as no see-through pixel is left in it. Rows from the bottom; the rectangle from the top.
TEST(Picture, OnlyTheOpaqueInsideIsCopiedRatherThanBlended) {
    constexpr uint32_t o = kWhite, _ = kClear;
    const struct {
        const char* what;
        Pixels pixels;
        RECT opaque;
    } cases[] = {
        {"all opaque", {3, 2, {o, o, o, o, o, o}}, {0, 0, 3, 2}},
        {"a frame, one wider at the top",
         {4, 5, {_, _, _, _, _, o, o, _, _, o, o, _, _, _, _, _, _, _, _, _}},
         {1, 2, 3, 4}},
        {"a round shape", {4, 4, {_, o, o, _, o, o, o, o, o, o, o, o, _, o, o, _}}, {0, 1, 4, 3}},
        {"a notch, peeled off", {4, 4, {_, _, _, _, _, o, _, _, _, o, o, _, _, _, _, _}}, {1, 1, 3, 2}},
        {"a hole inside a frame",
         {5, 5, {_, _, _, _, _, _, o, o, o, _, _, o, _, o, _, _, o, o, o, _, _, _, _, _, _}},
         {}},
        {"see-through in the middle", {3, 3, {o, o, o, o, _, o, o, o, o}}, {}},
        {"all see-through", {2, 2, {_, _, _, _}}, {}},
    };
    for (const auto& c : cases) {
        const RECT opaque = forms::ToPicture(c.pixels).opaque;
        EXPECT_EQ(opaque.left, c.opaque.left) << c.what;
        EXPECT_EQ(opaque.top, c.opaque.top) << c.what;
        EXPECT_EQ(opaque.right, c.opaque.right) << c.what;
        EXPECT_EQ(opaque.bottom, c.opaque.bottom) << c.what;
    }
}

SIZE SizeOf(const os::UniqueBitmap& bitmap) {
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// Loading, with COM on as the application object has it.
class PictureFile : public testing::Test {
protected:
    static void SetUpTestSuite() { forms::Application.Initialize(); }
};

// This program carries GLYPH at 96 dpi only.
TEST_F(PictureFile, OneDrawnOnlyAtTheDesignScaleIsScaledFromIt) {
    const struct {
        int dpi;
        SIZE size;
    } cases[] = {{72, {17, 20}}, {96, {23, 26}}, {120, {29, 33}}, {144, {35, 39}}};
    for (const auto& c : cases) {
        SIZE size = forms::PictureSize(forms::LoadPicture("GLYPH", c.dpi));
        EXPECT_EQ(size.cx, c.size.cx) << c.dpi;
        EXPECT_EQ(size.cy, c.size.cy) << c.dpi;
    }
}

// BROKEN_192's pixels are read only when painted at 192 dpi, but at once where they are scaled.
TEST_F(PictureFile, AMissingOrBrokenPictureIsReportedByName) {
    const struct {
        const char* name;
        int dpi;
        const char* named;
        const char* reason; // besides the system's own, for a missing one
    } cases[] = {{"NOSUCH", 96, "NOSUCH", ""},
                 {"NOSUCH", 144, "NOSUCH", ""},
                 {"BROKEN", 144, "BROKEN_144", "It is not a 32-bit bitmap with its rows from the bottom."},
                 {"BROKEN", 168, "BROKEN_192", "Its pixels are damaged: cut short."}};
    for (const auto& c : cases) {
        try {
            forms::LoadPicture(c.name, c.dpi);
            ADD_FAILURE() << c.name << " at " << c.dpi << " loaded";
        } catch (const os::Failure& error) {
            EXPECT_THAT(error.what(),
                        testing::StartsWith(std::string("Could not load the picture ") + c.named + ":\n"));
            EXPECT_THAT(error.what(), testing::HasSubstr(c.reason));
        }
    }
    // Its design drawing is sound.
    EXPECT_EQ(forms::PictureSize(forms::LoadPicture("BROKEN", 96)).cx, 23);
}

constexpr uint32_t kMagenta = 0xFF00FF;

// The resource as the system's own imaging component reads it: 0x00RRGGBB, rows from the top.
Pixels ReadPng(const wchar_t* resource) {
    using Microsoft::WRL::ComPtr;
    HRSRC found = FindResourceW(nullptr, resource, L"PNG");
    EXPECT_NE(found, nullptr);
    auto* data = static_cast<BYTE*>(LockResource(LoadResource(nullptr, found)));
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    EXPECT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    EXPECT_HRESULT_SUCCEEDED(factory->CreateStream(&stream));
    EXPECT_HRESULT_SUCCEEDED(stream->InitializeFromMemory(data, SizeofResource(nullptr, found)));
    EXPECT_HRESULT_SUCCEEDED(
        factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder));
    EXPECT_HRESULT_SUCCEEDED(decoder->GetFrame(0, &frame));
    EXPECT_HRESULT_SUCCEEDED(factory->CreateFormatConverter(&converter));
    EXPECT_HRESULT_SUCCEEDED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR,
                                                   WICBitmapDitherTypeNone, nullptr, 0,
                                                   WICBitmapPaletteTypeCustom));
    EXPECT_HRESULT_SUCCEEDED(converter->GetSize(&width, &height));
    Pixels pixels{int(width), int(height), std::vector<uint32_t>(size_t(width) * height)};
    EXPECT_HRESULT_SUCCEEDED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.data.size() * 4),
                                                   reinterpret_cast<BYTE*>(pixels.data.data())));
    for (uint32_t& pixel : pixels.data) pixel &= 0xFFFFFF;
    return pixels;
}

// The bitmap resource as the system loads it.
Pixels ReadBitmap(const wchar_t* resource) {
    os::UniqueBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), resource, IMAGE_BITMAP, 0, 0, 0)));
    SIZE size = SizeOf(bitmap);
    Pixels pixels{size.cx, size.cy, std::vector<uint32_t>(size_t(size.cx) * size.cy)};
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bitmap.get(), 0, UINT(size.cy), pixels.data.data(), &format, DIB_RGB_COLORS),
              size.cy);
    ReleaseDC(nullptr, screen);
    for (uint32_t& pixel : pixels.data) pixel &= 0xFFFFFF;
    return pixels;
}

// What is painted over a magenta background, rows from the top.
Pixels PaintedOnMagenta(SIZE size, const std::function<void(HDC)>& paint) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    os::UniqueBitmap canvas(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, canvas.get());
    auto* canvasPixels = static_cast<uint32_t*>(bits);
    std::fill(canvasPixels, canvasPixels + size.cx * size.cy, kMagenta);
    paint(dc);
    GdiFlush();
    Pixels painted{size.cx, size.cy, std::vector<uint32_t>(canvasPixels, canvasPixels + size.cx * size.cy)};
    SelectObject(dc, old);
    DeleteDC(dc);
    for (uint32_t& pixel : painted.data) pixel &= 0xFFFFFF;
    return painted;
}

// Pixel for pixel as drawn, wherever it is not the see-through colour, the bottom-left pixel's:
// nothing shifted, mixed or swapped, whether painted in one strip of rows or several.
TEST_F(PictureFile, ADrawingIsPaintedAsDrawnLeavingOutItsSeeThroughColour) {
    const struct {
        const char* picture;
        int dpi;
        Pixels drawn;
    } cases[] = {{"DRAWN", 96, ReadBitmap(L"DRAWN")},
                 {"DRAWN", 144, ReadPng(L"DRAWN_144")},
                 {"ARTWORK", 96, ReadBitmap(L"ARTWORK")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " at " << c.dpi);
        ASSERT_FALSE(c.drawn.data.empty());
        const forms::ControlRow row{
            .kind = forms::Kind::Image, .name = "Image1", .rect = {0, 0, 1, 1}, .picture = c.picture};
        forms::TImage image(row);
        image.ScaleTo(c.dpi);
        Pixels painted = PaintedOnMagenta({c.drawn.width, c.drawn.height}, [&](HDC dc) { image.Paint(dc); });
        const uint32_t seeThrough = c.drawn.data[size_t(c.drawn.height - 1) * c.drawn.width];
        size_t shown = 0, wrong = 0;
        for (size_t i = 0; i < painted.data.size(); ++i) {
            const bool clear = c.drawn.data[i] == seeThrough;
            shown += !clear;
            wrong += painted.data[i] != (clear ? kMagenta : c.drawn.data[i]);
        }
        EXPECT_EQ(wrong, 0u);
        // The glyph is a round button on its see-through background, the artwork has a
        // see-through frame: pixels of both.
        EXPECT_GT(shown, 0u);
        EXPECT_LT(shown, painted.data.size());
    }
}

// Copied inside and blended around, or blended whole: the same pixels, in the middle of a larger
// target and clipped to a smaller one.
TEST(Picture, APictureIsPaintedCentredAndClippedWhateverItsOpaqueInside) {
    constexpr uint32_t o = 0xFF336699, w = kWhite, _ = kClear;
    const Pixels frame{4, 3, {_, _, _, _, _, o, w, _, _, _, _, _}};
    const Pixels hole{3, 3, {o, o, o, o, _, w, o, o, o}};
    const struct {
        const Pixels& pixels;
        RECT target;
        SIZE canvas;
    } cases[] = {{frame, {0, 0, 4, 3}, {4, 3}},
                 {frame, {1, 1, 7, 6}, {8, 7}},
                 {hole, {0, 0, 3, 3}, {3, 3}},
                 {hole, {0, 0, 2, 3}, {3, 3}}};
    for (const auto& c : cases) {
        const forms::Picture picture = forms::ToPicture(c.pixels);
        Pixels painted =
            PaintedOnMagenta(c.canvas, [&](HDC dc) { forms::DrawPicture(dc, picture, c.target); });
        const int left = c.target.left + (c.target.right - c.target.left - c.pixels.width) / 2;
        const int top = c.target.top + (c.target.bottom - c.target.top - c.pixels.height) / 2;
        for (int y = 0; y < c.canvas.cy; ++y)
            for (int x = 0; x < c.canvas.cx; ++x) {
                const int px = x - left,
                          row = c.pixels.height - 1 - (y - top); // the picture's rows from the bottom
                const bool inside = x >= c.target.left && x < c.target.right && y >= c.target.top &&
                                    y < c.target.bottom && px >= 0 && px < c.pixels.width && row >= 0 &&
                                    row < c.pixels.height;
                const uint32_t drawn = inside ? c.pixels.data[size_t(row) * c.pixels.width + px] : kClear;
                EXPECT_EQ(painted.data[size_t(y) * c.canvas.cx + x],
                          drawn == kClear ? kMagenta : drawn & 0xFFFFFF)
                    << c.pixels.width << " x " << c.pixels.height << " at " << x << ", " << y;
            }
    }
}

// Found only as it is painted: reported by that paint, and then left out, so that a window is not
// painted, and the failure reported, again and again.
TEST_F(PictureFile, PixelsFoundDamagedWhenPaintedAreReportedOnceAndLeftOut) {
    const forms::Picture picture = forms::LoadPicture("BROKEN", 192);
    const RECT target{0, 0, 46, 52};
    try {
        PaintedOnMagenta({46, 52}, [&](HDC dc) { forms::DrawPicture(dc, picture, target); });
        ADD_FAILURE() << "damaged pixels painted";
    } catch (const os::Failure& error) {
        EXPECT_STREQ(error.what(),
                     "Could not load the picture BROKEN_192:\nIts pixels are damaged: cut short.");
    }
    Pixels painted = PaintedOnMagenta({46, 52}, [&](HDC dc) { forms::DrawPicture(dc, picture, target); });
    EXPECT_EQ(painted.data, std::vector<uint32_t>(46 * 52, kMagenta));
}

} // namespace
