#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{128, 128, 85, 170, 42, 128, 128};

struct Linien : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("linien");
    // hs = 150, bw = 75 and P = 29 at the defaults.
    const Rect picture{0, 0, 400, 300};
};

// The stripes of 400 × 300 at the defaults by edge distance: 15 shown, 14 covered, and so on.
uint8_t defaultStripe(int32_t d) {
    if (d > 75) return 255;
    return (d < 0 || d % 29 <= 14) ? 255 : 0;
}

}  // namespace

TEST_F(Linien, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Linien", 1536, 0, 0,
                                           {{{"Zoom", 1, 128},
                                             {"Anzahl", 1, 128},
                                             {"Breite", 0, 85},
                                             {"Randbreite", 0, 170},
                                             {"ECKEN", 0, 42},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Linien, StripesByEdgeDistance) {
    ASSERT_TRUE(plugin);
    // Along the middle row d = x up to the centre; the grid reaches beyond both sides. The
    // band follows the shorter side: with the longer one, d = 97 would lie in the band and
    // be covered.
    expectMaskIs(
        *plugin, picture, kDefaults, columnsAround(picture, 4), {150, 0, 299, -1, 300},
        [this](int32_t x, int32_t y) { return defaultStripe(edgeDistanceIn(picture, x, y)); });
    const MaskSampleCase edges[] = {
        {0, 150, 255},  {399, 150, 255}, {15, 150, 0}, {28, 150, 0},   {29, 150, 255},
        {72, 150, 255}, {73, 150, 0},    {75, 150, 0}, {76, 150, 255}, {200, 150, 255},
    };
    expectMaskSamples(*plugin, picture, kDefaults, edges);
}

TEST_F(Linien, FewStripesLeaveTheWholeBandShowing) {
    ASSERT_TRUE(plugin);
    // S1 = 24 gives P = 150, P / 2 = 75 = bw; S1 = 25 gives P = 144, so d = 73 .. 75 is covered.
    expectMaskIs(*plugin, picture, {128, 24, 85, 170, 42, 128, 128}, columnsAround(picture, 2),
                 rowsAround(picture, 2), [](int32_t, int32_t) { return uint8_t(255); });
    EXPECT_EQ(maskByteAt(*plugin, picture, {128, 25, 85, 170, 42, 128, 128}, 73, 150), 0);
    // The finest stripes: S1 = 255 gives P = 14, P / 2 = 7.
    const MaskSampleCase finest[] = {{7, 150, 255}, {8, 150, 0}, {13, 150, 0}, {14, 150, 255}};
    expectMaskSamples(*plugin, picture, {128, 255, 85, 170, 42, 128, 128}, finest);
}

TEST_F(Linien, FullZoomStripesTheWholeLandscapePicture) {
    ASSERT_TRUE(plugin);
    // bw = 150 = hs: P = 58, P / 2 = 29; the centre has d = 150 and 150 % 58 = 34.
    const MaskSampleCase cases[] = {{200, 150, 0}, {29, 150, 255}, {30, 150, 0}, {58, 150, 255}};
    expectMaskSamples(*plugin, picture, {255, 128, 85, 170, 42, 128, 128}, cases);
}

TEST_F(Linien, BandWithoutStripePeriodShowsThePicture) {
    ASSERT_TRUE(plugin);
    // P = 50 × bw / (S1 + 1) is 0 with S0 = 0, on a picture less than 2 pixels high, and
    // whenever 50 × bw < S1 + 1 (here bw = 5, 250 / 256): the band has no stripes and shows
    // the picture, as a period of 1 would, so the whole mask is 255.
    const auto showing = [](int32_t, int32_t) { return uint8_t(255); };
    for (const auto& [box, sliders] :
         {std::pair{picture, Sliders{0, 128, 85, 170, 42, 128, 128}},
          std::pair{Rect{0, 0, 400, 1}, kDefaults},
          std::pair{Rect{-20, 30, -10, 40}, Sliders{255, 255, 85, 170, 42, 128, 128}}}) {
        expectMaskIs(*plugin, box, sliders, columnsAround(box, 3), rowsAround(box, 3), showing);
    }
    // bw = 6: P = 300 / 256 = 1, so the stripes come back one pixel wide, all showing.
    expectMaskIs(*plugin, {0, 0, 13, 13}, {255, 255, 85, 170, 42, 128, 128},
                 columnsAround({0, 0, 13, 13}, 2), rowsAround({0, 0, 13, 13}, 2), showing);
}

TEST_F(Linien, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {kDefaults, Sliders{}, Sliders{255, 255, 0, 0, 0, 0, 0}},
                              uint8_t(255));
    // A turned-over rectangle has a negative band width, here bw = -1 and P = -50 / 31 = -1,
    // and a sample at INT_MIN has d = INT_MIN: the remainder is 0, so the sample shows.
    EXPECT_EQ(maskByteAt(*plugin, {0, 0, -2, -2}, {255, 30, 0, 0, 0, 0, 0}, INT_MIN, 0), 255);
}

TEST_F(Linien, NoSliderIsForced) {
    ASSERT_TRUE(plugin);
    const Sliders zeros{};
    EXPECT_EQ(computePictureMask(*plugin, picture, zeros, 4).sliders, zeros);
    expectEmptyGridsStillForce(*plugin, zeros, zeros);
}

TEST_F(Linien, CoarseGridsSampleTheSameStripes) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 163, 171}, {200, 200, 85, 170, 42, 128, 128});
}

TEST_F(Linien, EqualCallsGiveEqualMasks) {
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(computePictureMask(*plugin, picture, kDefaults, 2).mask ==
                computePictureMask(*plugin, picture, kDefaults, 2).mask);
}
