// Pictures for every screen scale: which drawing serves a dpi, smooth scaling with a
// see-through colour, a drawing painted exactly as drawn, and what happens when a picture is
// missing or broken, read at once or ahead on another thread.
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/picture.h"
#include "os/failure.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>
#include <wincodec.h>
#include <wrl/client.h>

namespace {

using forms::Pixels;

constexpr uint32_t kKey = 0x0B2A4A, kWhite = 0xFFFFFF, kBlack = 0x000000;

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

TEST(Picture, ScalingDownAveragesWhatEachPixelCoversLeavingOutTheSeeThroughColour) {
    const Pixels source{4,
                        4,
                        {kWhite, kWhite, kBlack, kBlack, //
                         kWhite, kWhite, kBlack, kBlack, //
                         kWhite, kBlack, kBlack, kBlack, //
                         kKey, kKey, kBlack, kBlack}};
    Pixels scaled = forms::ScaleSmoothly(source, 2, 2);
    // Bottom left: half see-through, half white and black; a half is not more than half.
    EXPECT_EQ(scaled.data, (std::vector<uint32_t>{kWhite, kBlack, 0x808080, kBlack}));
}

TEST(Picture, TheSeeThroughFrameStaysOneExactColourWhicheverWayItIsScaled) {
    constexpr uint32_t kInside = 0x336699;
    Pixels source{6, 6, std::vector<uint32_t>(36, kInside)};
    for (int i = 0; i < 6; ++i)
        source.data[i] = source.data[30 + i] = source.data[6 * i] = source.data[6 * i + 5] = kKey;
    auto inFrame = [](int i, int size) {
        int under = (2 * i + 1) * 6 / (2 * size); // the source pixel under the middle of pixel i
        return under == 0 || under == 5;
    };
    for (int size : {4, 12}) {
        Pixels scaled = forms::ScaleSmoothly(source, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(scaled.data[y * size + x], inFrame(x, size) || inFrame(y, size) ? kKey : kInside)
                    << size << ": " << x << ", " << y;
    }
}

TEST(Picture, ABlendThatHitsTheSeeThroughColourStillShows) {
    const Pixels source{2, 2, {kKey - 0x010101, kKey + 0x010101, kKey, kKey}};
    EXPECT_EQ(forms::ScaleSmoothly(source, 1, 1).data, std::vector<uint32_t>{kKey ^ 1});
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
        SIZE size = SizeOf(forms::LoadPicture("GLYPH", c.dpi));
        EXPECT_EQ(size.cx, c.size.cx) << c.dpi;
        EXPECT_EQ(size.cy, c.size.cy) << c.dpi;
    }
}

TEST_F(PictureFile, AMissingOrBrokenPictureIsReportedByName) {
    const struct {
        const char* name;
        int dpi;
        bool prepared;
        const char* named;
    } cases[] = {{"NOSUCH", 96, false, "NOSUCH"},
                 {"NOSUCH", 144, false, "NOSUCH"},
                 {"BROKEN", 144, false, "BROKEN_144"},
                 {"NOSUCH", 144, true, "NOSUCH"},
                 {"BROKEN", 144, true, "BROKEN_144"}};
    for (const auto& c : cases) {
        // Read ahead, the failure comes when the picture is loaded.
        if (c.prepared) forms::PreparePictures(std::array{c.name}, c.dpi);
        try {
            forms::LoadPicture(c.name, c.dpi);
            ADD_FAILURE() << c.name << " at " << c.dpi << " loaded";
        } catch (const os::Failure& error) {
            // The decoder's own reason follows for a broken one.
            EXPECT_THAT(error.what(),
                        testing::StartsWith(std::string("Could not load the picture ") + c.named + ":\n"));
        }
    }
    // Its design drawing is sound.
    EXPECT_EQ(SizeOf(forms::LoadPicture("BROKEN", 96)).cx, 23);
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

// What an image control paints over a magenta background.
Pixels Painted(const char* picture, int dpi, SIZE size) {
    const forms::ControlRow row{
        .kind = forms::Kind::Image, .name = "Image1", .rect = {0, 0, 1, 1}, .picture = picture};
    forms::TImage image(row);
    image.ScaleTo(dpi);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    os::UniqueBitmap canvas(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, canvas.get());
    auto* canvasPixels = static_cast<uint32_t*>(bits);
    std::fill(canvasPixels, canvasPixels + size.cx * size.cy, kMagenta);
    image.Paint(dc);
    GdiFlush();
    Pixels painted{size.cx, size.cy, std::vector<uint32_t>(canvasPixels, canvasPixels + size.cx * size.cy)};
    SelectObject(dc, old);
    DeleteDC(dc);
    for (uint32_t& pixel : painted.data) pixel &= 0xFFFFFF;
    return painted;
}

// Pixel for pixel as drawn, wherever it is not the see-through colour, the bottom-left pixel's:
// nothing shifted, mixed or swapped. With the 144 dpi drawing read ahead on another thread, too.
TEST_F(PictureFile, ADrawingIsPaintedAsDrawnLeavingOutItsSeeThroughColour) {
    const struct {
        int dpi;
        bool prepared;
        Pixels drawn;
    } cases[] = {{96, false, ReadBitmap(L"DRAWN")},
                 {144, false, ReadPng(L"DRAWN_144")},
                 {144, true, ReadPng(L"DRAWN_144")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << (c.prepared ? ", prepared" : ""));
        ASSERT_FALSE(c.drawn.data.empty());
        if (c.prepared) forms::PreparePictures(std::array{"DRAWN"}, c.dpi);
        Pixels painted = Painted("DRAWN", c.dpi, {c.drawn.width, c.drawn.height});
        const uint32_t seeThrough = c.drawn.data[size_t(c.drawn.height - 1) * c.drawn.width];
        size_t shown = 0, wrong = 0;
        for (size_t i = 0; i < painted.data.size(); ++i) {
            const bool clear = c.drawn.data[i] == seeThrough;
            shown += !clear;
            wrong += painted.data[i] != (clear ? kMagenta : c.drawn.data[i]);
        }
        EXPECT_EQ(wrong, 0u);
        // The glyph is a round button on its see-through background: it has pixels of both.
        EXPECT_GT(shown, 0u);
        EXPECT_LT(shown, painted.data.size());
    }
}

} // namespace
