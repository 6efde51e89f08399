#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{128, 128, 0, 237, 42, 100, 100};
constexpr Sliders kBorderWidth64{128, 128, 64, 237, 42, 100, 100};
constexpr Sliders kFullRadii{255, 255, 0, 0, 0, 0, 0};

struct RundeEcken : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("runde-ecken");
    const Rect wide{0, 0, 200, 100};
};

}  // namespace

TEST_F(RundeEcken, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Runde Ecken", 0x600, 0, 0,
                                           {{{"Horizontal", 1, 128},
                                             {"Vertikal", 1, 128},
                                             {"Randbreite", 1, 0},
                                             {"ROTATION", 0, 237},
                                             {"ECKEN", 0, 42},
                                             {"Schattenst\xe4rke", 1, 100},
                                             {"Schattentiefe", 1, 100}}}});
}

TEST_F(RundeEcken, WorkedSamples) {
    ASSERT_TRUE(plugin);
    // bw = 0, rx = 50, ry = 25.
    const MaskSampleCase defaults[] = {
        // The left column and top row are border even with a border width of 0; the last
        // column and row show.
        {0, 0, 0},
        {0, 50, 0},
        {100, 0, 0},
        {199, 50, 255},
        {100, 99, 255},
        // Corner cut: 2025 / 2500 + 400 / 625 = 1.45; inside: 0.36 + 0.36.
        {5, 5, 0},
        {20, 10, 255},
        // Beside the corner region vertically.
        {10, 30, 255},
        // Outside the picture rectangle.
        {-1, 50, 0},
        {200, 50, 0},
    };
    expectMaskSamples(*plugin, wide, kDefaults, defaults);
    // S2 = 64: bw = 12, rx = 44, ry = 19. The strip is bw + 1 samples on the left and top, bw
    // on the right.
    const MaskSampleCase border[] = {
        {50, 10, 0}, {50, 13, 255}, {12, 50, 0}, {13, 50, 255}, {188, 50, 0}, {187, 50, 255},
    };
    expectMaskSamples(*plugin, wide, kBorderWidth64, border);
    // The same corners about a picture off the origin.
    expectMaskSamples(*plugin, {-300, -40, -100, 60}, kDefaults,
                      std::vector<MaskSampleCase>{{-200, 10, 255}, {-295, -35, 0}, {-280, -30, 255}});
}

TEST_F(RundeEcken, EllipseSumInSinglePrecision) {
    ASSERT_TRUE(plugin);
    // rx = ry = 5: u = 3, v = 4 sums to exactly 1.0 and shows; u = v = 4 does not.
    expectMaskSamples(*plugin, {0, 0, 10, 10}, kFullRadii,
                      std::vector<MaskSampleCase>{{2, 1, 255}, {1, 2, 255}, {1, 1, 0}});
    // rx = ry = 4097: u = 128, v = 4095 sums to exactly 1 with the true square, but the
    // single-precision square 16785408 lies below 4097² and tips the sum above 1.
    expectMaskSamples(*plugin, {0, 0, 8194, 8194}, kFullRadii,
                      std::vector<MaskSampleCase>{{3969, 2, 0}, {3970, 2, 255}});
}

TEST_F(RundeEcken, FullBorderWidthCoversEverything) {
    ASSERT_TRUE(plugin);
    const MaskResult result = computePictureMask(*plugin, {0, 0, 60, 40}, {128, 128, 255, 0, 0, 0, 0});
    EXPECT_EQ(countBytes(result, 0), result.mask.size());
}

TEST_F(RundeEcken, ZeroRadiusSlidersAreForcedFirst) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 600, 400};
    expectMaskAsForced(*plugin, picture, {0, 0, 30, 9, 9, 9, 9}, {1, 1, 30, 9, 9, 9, 9});
    expectEmptyGridsStillForce(*plugin, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0});
    // rx = 300 / 255 = 1 and ry = 200 / 255 = 0: square corners, so the sample next to the
    // corner shows.
    EXPECT_EQ(maskByteAt(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, 1, 1), 255);
}

TEST_F(RundeEcken, CoarseGridsSampleTheSameShape) {
    ASSERT_TRUE(plugin);
    const MaskResult full =
        expectCoarseGridsMatchFullGrid(*plugin, {-50, 20, 250, 180}, {200, 90, 40, 0, 0, 0, 0});
    EXPECT_GT(countBytes(full, 0), 0u);
    EXPECT_GT(countBytes(full, 255), 0u);
}

TEST_F(RundeEcken, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    // A reversed rectangle gives radii near 65534, whose squares wrap.
    expectOddPicturesComplete(*plugin, {{255, 255, 255, 0, 0, 0, 0}, {255, 255, 0, 0, 0, 0, 0}},
                              std::nullopt);
}
