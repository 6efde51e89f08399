#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 64, 192, 64, 128, 0, 64};

struct Supernova : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("supernova");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Supernova, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Supernova", 316, 0, 0,
                                 {{{"Zoom", 1, 128},
                                   {"Struktur", 1, 64},
                                   {"Amplitude", 1, 192},
                                   {"Variation", 1, 64},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 0},
                                   {"Blau", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Supernova, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // The centre: r = 0, so G = 0 and each byte is 2 S − 256.
        {kDefaults, 320, 240, {0, 0, 0, 255}},
        // r = 10, A = 767, w = 936 × 767 % 640 = 472, t = 57: G = 87.
        {kDefaults, 330, 240, {87, 0, 0, 255}},
        // r = 178, A = 587, w = 312, t = 2435: G = 177.
        {kDefaults, 400, 400, {177, 0, 49, 255}},
        // S3 = 252: k = 0, w = 0, only rings: t = 1000 × 10 / 128 = 78, T[78] / 4 = 118.
        {{128, 64, 192, 252, 128, 0, 64}, 330, 240, {118, 0, 0, 255}},
        {{128, 64, 192, 252, 128, 0, 64}, 400, 400, {199, 0, 71, 255}},
        // S3 = 255: k = −19, so w = −11153 % 640 = −273 and the harmonics turn backwards.
        {{128, 64, 192, 255, 128, 128, 128}, 400, 400, {99, 99, 99, 255}},
    };
    expectSamples(*plugin, picture, cases, SlidersAfter::Unchanged);
}

TEST_F(Supernova, CentreFollowsThePictureRectangle) {
    ASSERT_TRUE(plugin);
    // The same picture moved to left 100, top −50 paints the same burst about its own centre.
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {100, -50, 740, 430}, {100, -50},
                                  {{320, 240}, {330, 240}, {400, 400}});
}

TEST_F(Supernova, SidesOfOneFoldEveryAngleToZero) {
    ASSERT_TRUE(plugin);
    // max(W, H) = 1: w = 0 at every sample, the rings that S3 = 252 paints.
    const Sliders grey{128, 64, 192, 64, 128, 128, 128};
    const Sliders rings{128, 64, 192, 252, 128, 128, 128};
    for (const auto& [x, y] : {std::pair{10, 0}, std::pair{-7, 33}, std::pair{150, 120}}) {
        Sliders a = grey, b = rings;
        EXPECT_EQ(paintSample(*plugin, {0, 0, 1, 1}, a, x, y), paintSample(*plugin, {0, 0, 1, 1}, b, x, y))
            << x << "," << y;
    }
    Sliders sliders = grey;
    EXPECT_EQ(paintSample(*plugin, {0, 0, 1, 1}, sliders, 10, 0), (Bytes{118, 118, 118, 255}));
}

TEST_F(Supernova, ForcesTheDividersAtEverySample) {
    ASSERT_TRUE(plugin);
    // Zero dividers paint as 1, and the host sees the 1 afterwards.
    EXPECT_EQ(expectPaintsAsForced(*plugin, picture, {0, 0, 0, 64, 128, 128, 128},
                                   {1, 1, 1, 64, 128, 128, 128}, 400, 400),
              (Bytes{169, 169, 169, 255}));

    // A call that produces no sample forces nothing.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 64, 128, 128, 128}, {0, 2, 1, 1});
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(after[2], 0);
}

TEST_F(Supernova, PictureWithoutAPositiveSideWritesNothing) {
    ASSERT_TRUE(plugin);
    // max(W, H) ≤ 0 leaves the remainder without a divisor: nothing painted, nothing forced.
    for (const Rect flat : {Rect{0, 0, 0, 0}, Rect{10, 20, 10, 20}, Rect{10, 10, 5, 5}})
        EXPECT_EQ(slidersAfterUnpaintedPicture(*plugin, flat, {0, 0, 0, 64, 128, 128, 128})[0], 0);
    // One positive side is enough to fold by: W = 0, H = 480 paints about (0, 240).
    Sliders sliders{128, 64, 192, 64, 128, 128, 128};
    EXPECT_EQ(paintSample(*plugin, {0, 0, 0, 480}, sliders, 300, 0), (Bytes{92, 92, 92, 255}));
}

TEST_F(Supernova, ExtremeCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    // Far outside the picture the radius passes 46,340 and the ramp's products wrap.
    paintExtremeCoordinates(*plugin, {{-32768, -32768, 32767, 32767}}, {1, 1, 1, 255, 255, 255, 255});
}

TEST_F(Supernova, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    // (330, 240) and (330, 400).
    const std::vector<uint8_t> bytes =
        paintGuarded(*plugin, picture, kDefaults, {330, 400}, {240, 400}, 3, DestRange{0, 1, 0, 2});
    ASSERT_EQ(bytes.size(), 2u * 3);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3)),
              (std::vector<uint8_t>{87, 0, 0}));
}

TEST_F(Supernova, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {40, 30, 20, 64, 128, 200, 160}, 2);
}
