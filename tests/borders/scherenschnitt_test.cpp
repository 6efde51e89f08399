#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{85, 170, 85, 170, 42, 128, 128};

struct Scherenschnitt : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("scherenschnitt");
    // E = 100, rd = 66, rd² = 4356 and th = 109 at the defaults.
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Scherenschnitt, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Scherenschnitt", 1536, 0, 0,
                                           {{{"Muster", 1, 85},
                                             {"Feinheit", 1, 170},
                                             {"Breite", 0, 85},
                                             {"Randbreite", 1, 170},
                                             {"Breite", 1, 42},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Scherenschnitt, RingSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): the ring values of the corners (W, H), (W, 0), (0, H), (0, 0), and m.
    const MaskSampleCase defaults[] = {
        {10, 10, 255},     // 21, 169, 169, 61: 105
        {30, 10, 0},       // 97, 245, 240, 132: 178
        {100, 8, 0},       // 104, 227, 104, 227: 165
        {150, 100, 255},   // in the disc
        {5, 100, 0},       // rim
    };
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // S3 = 0: no disc and no vertical addend; the corners are those of the coordinates, not
    // of this picture off the origin. S4 = 0 gives th = 100, S4 = 255 th = 160.
    const Rect moved{-50, 20, 250, 220};
    const MaskSampleCase lowThreshold[] = {
        {30, 54, 0},       // 252, 28, 156, 188: 156
        {42, 62, 255},     // 149, 53, 114, 18: 83
        {20, 100, 255},    // 32, 32, 184, 184: 108
        {40, 40, 255},     // 200, 8, 112, 176: 124
        {100, 120, 255},   // the centre carries rings
    };
    expectMaskSamples(*plugin, moved, {200, 30, 85, 0, 0, 0, 0}, lowThreshold);
    const MaskSampleCase highThreshold[] = {
        {42, 62, 255}, {-24, 54, 255}, {10, 100, 255}, {20, 100, 0}, {40, 40, 0},
    };
    expectMaskSamples(*plugin, moved, {200, 30, 85, 0, 255, 0, 0}, highThreshold);
}

TEST_F(Scherenschnitt, RingsWrapOnLargePictures) {
    ASSERT_TRUE(plugin);
    // The sums of squares times S0 pass 2^31 and wrap; the wrapped values are used (without
    // the wrap both samples would be covered).
    const MaskSampleCase cases[] = {
        {5782, 2890, 255},   // 247, 223, -193, -217: 15
        {572, 1272, 255},    // -162, -210, 44, 253: -18
    };
    expectMaskSamples(*plugin, {0, 0, 6000, 4000}, kDefaults, cases);
}

TEST_F(Scherenschnitt, ForcesTheRingDensity) {
    ASSERT_TRUE(plugin);
    expectMaskAsForced(*plugin, picture, {0, 170, 85, 170, 42, 0, 0}, {1, 170, 85, 170, 42, 0, 0});
    expectEmptyGridsStillForce(*plugin, Sliders{}, {1, 0, 0, 0, 0, 0, 0});
}

TEST_F(Scherenschnitt, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(
        *plugin, {kDefaults, Sliders{}, Sliders{255, 255, 255, 255, 255, 0, 0}}, uint8_t(0));
}

TEST_F(Scherenschnitt, CoarseGridsSampleTheSameSilhouette) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 164, 172}, {30, 200, 85, 90, 120, 128, 128});
}
