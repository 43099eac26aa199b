// Pictures for every screen scale: which drawing serves a dpi, smooth scaling with a
// see-through colour, and what happens when a picture is missing or broken.
#include "forms/application.h"
#include "forms/picture.h"
#include "os/failure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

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
        const char* named;
    } cases[] = {{"NOSUCH", 96, "NOSUCH"}, {"NOSUCH", 144, "NOSUCH"}, {"BROKEN", 144, "BROKEN_144"}};
    for (const auto& c : cases) {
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

} // namespace
