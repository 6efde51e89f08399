#include <gtest/gtest.h>

#include <climits>

#include "tests/support/border_checks.h"

using namespace kuvtest;

namespace {

using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 128, 0, 237, 42, 100, 100};

struct RundeEcken : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("runde-ecken");
};

struct MaskSampleCase {
    Rect picture;
    Sliders sliders;
    int32_t x, y;
    uint8_t expected;
};

}  // namespace

TEST_F(RundeEcken, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Border: Runde Ecken", 0x600, 0, 0,
                                 {{{"Horizontal", 1, 128},
                                   {"Vertikal", 1, 128},
                                   {"Randbreite", 1, 0},
                                   {"ROTATION", 0, 237},
                                   {"ECKEN", 0, 42},
                                   {"Schattenst\xe4rke", 1, 100},
                                   {"Schattentiefe", 1, 100}}}});
    expectMaskEffectOnly(*plugin);
}

TEST_F(RundeEcken, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const Rect wide{0, 0, 200, 100};
    const MaskSampleCase cases[] = {
        // bw = 0, rx = 50, ry = 25: the left column and top row are border all the same.
        {wide, kDefaults, 0, 0, 0},
        {wide, kDefaults, 0, 50, 0},
        {wide, kDefaults, 100, 0, 0},
        {wide, kDefaults, 199, 50, 255},
        {wide, kDefaults, 100, 99, 255},
        // Corner cut: 2025 / 2500 + 400 / 625 = 1.45; inside: 0.36 + 0.36.
        {wide, kDefaults, 5, 5, 0},
        {wide, kDefaults, 20, 10, 255},
        // Beside the corner region vertically.
        {wide, kDefaults, 10, 30, 255},
        // S2 = 64: bw = 12, so dy = 10 lies in the border strip.
        {wide, {128, 128, 64, 237, 42, 100, 100}, 50, 10, 0},
        {wide, {128, 128, 64, 237, 42, 100, 100}, 50, 13, 255},
        // The strip is bw + 1 samples on the left, bw on the right: dx = 12 and dx = 13.
        {wide, {128, 128, 64, 237, 42, 100, 100}, 12, 50, 0},
        {wide, {128, 128, 64, 237, 42, 100, 100}, 13, 50, 255},
        {wide, {128, 128, 64, 237, 42, 100, 100}, 188, 50, 0},
        {wide, {128, 128, 64, 237, 42, 100, 100}, 187, 50, 255},
        // rx = ry = 5: u = 3, v = 4 sums to exactly 1.0 and shows; u = v = 4 does not.
        {{0, 0, 10, 10}, {255, 255, 0, 0, 0, 0, 0}, 2, 1, 255},
        {{0, 0, 10, 10}, {255, 255, 0, 0, 0, 0, 0}, 1, 1, 0},
        // rx = ry = 4097: u = 128, v = 4095 sums to exactly 1 with the true square, but the
        // single-precision square 16785408 lies below 4097² and tips the sum above 1.
        {{0, 0, 8194, 8194}, {255, 255, 0, 0, 0, 0, 0}, 3969, 2, 0},
        {{0, 0, 8194, 8194}, {255, 255, 0, 0, 0, 0, 0}, 3970, 2, 255},
        // Outside the picture rectangle.
        {wide, kDefaults, -1, 50, 0},
        {wide, kDefaults, 200, 50, 0},
        {{-300, -40, -100, 60}, kDefaults, -200, 10, 255},
        {{-300, -40, -100, 60}, kDefaults, -295, -35, 0},
    };
    for (const MaskSampleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample (" << c.x << ", " << c.y << ") S2 "
                                        << int(c.sliders[2]));
        EXPECT_EQ(computeMask(*plugin, c.picture, c.sliders, {c.x}, {c.y}).at(0, 0), c.expected);
    }
}

TEST_F(RundeEcken, FullBorderWidthCoversEverything) {
    ASSERT_TRUE(plugin);
    const MaskResult result = computePictureMask(*plugin, {0, 0, 60, 40}, {128, 128, 255, 0, 0, 0, 0});
    EXPECT_EQ(countBytes(result, 0), result.mask.size());
}

TEST_F(RundeEcken, ZeroRadiusSlidersAreForcedFirst) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 600, 400};
    const MaskResult forced = computePictureMask(*plugin, picture, {0, 0, 30, 9, 9, 9, 9}, 4);
    const MaskResult ones = computePictureMask(*plugin, picture, {1, 1, 30, 9, 9, 9, 9}, 4);
    EXPECT_EQ(forced.sliders, (Sliders{1, 1, 30, 9, 9, 9, 9}));
    EXPECT_EQ(forced.mask, ones.mask);
    // rx = 300 / 255 = 1 and ry = 200 / 255 = 0: square corners, so the sample next to the
    // corner shows.
    EXPECT_EQ(computeMask(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {1}, {1}).at(0, 0), 255);
    // A grid without samples writes nothing but still forces.
    EXPECT_EQ(computeMask(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {}, {}).sliders,
              (Sliders{1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(RundeEcken, CoarseGridSamplesTheSameShape) {
    ASSERT_TRUE(plugin);
    const MaskResult fine =
        expectCoarseMaskMatchesFine(*plugin, {-50, 20, 250, 180}, {200, 90, 40, 0, 0, 0, 0}, 3);
    // Equal sliders, equal mask.
    EXPECT_EQ(fine.mask, computePictureMask(*plugin, {-50, 20, 250, 180}, {200, 90, 40, 0, 0, 0, 0}).mask);
}

TEST_F(RundeEcken, ExtremeRectanglesAndCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    // A reversed rectangle gives radii near 65534, whose squares wrap.
    const std::vector<int32_t> ends{INT_MIN, -32768, -1, 0, 32767, INT_MAX};
    for (const Rect picture : {Rect{32767, 32767, -32768, -32768}, Rect{-32768, -32768, 32767, 32767},
                               Rect{-32768, 32767, 32767, -32768}}) {
        const MaskResult result = computeMask(*plugin, picture, {255, 255, 255, 0, 0, 0, 0}, ends, ends);
        EXPECT_EQ(result.mask.size(), ends.size() * ends.size());
        computeMask(*plugin, picture, {255, 255, 0, 0, 0, 0, 0}, ends, ends);
    }
}
