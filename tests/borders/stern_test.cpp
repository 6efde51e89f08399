#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{85, 170, 85, 85, 42, 128, 128};

struct Stern : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("stern");
    // E = 100 and bw = 33 at the defaults.
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Stern, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Stern", 1536, 0, 0,
                                           {{{"Zoom", 1, 85},
                                             {"Struktur", 1, 170},
                                             {"Amplitude", 1, 85},
                                             {"Randbreite", 1, 85},
                                             {"Breite", 1, 42},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Stern, RimAndBandFollowTheEdgeDistance) {
    ASSERT_TRUE(plugin);
    // With S4 = 0 every band sample shows, even at the wave's peaks where the limit of 255
    // keeps 256 − w above 0: only the rim is covered, 6 pixels at the left and top, 5 at the
    // right and bottom, and everything outside the picture.
    const Rect moved{-37, 25, 163, 171};
    const auto rimOnly = [moved](int32_t x, int32_t y) {
        return uint8_t(edgeDistanceIn(moved, x, y) >= 6 ? 255 : 0);
    };
    expectMaskIs(*plugin, moved, {85, 170, 85, 255, 0, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), rimOnly);
    // S3 = 0: no band beyond the rim, whatever the threshold.
    expectMaskIs(*plugin, moved, {85, 170, 85, 0, 255, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), rimOnly);
    // The centre shows in a band that reaches it (r = 0, w = 0), even with S4 = 255.
    EXPECT_EQ(maskByteAt(*plugin, moved, {85, 170, 85, 255, 255, 128, 128}, 63, 98), 255);
}

TEST_F(Stern, WaveSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): d, r, A, w.
    const MaskSampleCase defaults[] = {
        {78, 180, 0},      // 20, 82, 469, 254
        {193, 185, 255},   // 7, 125, 647, 139
        {28, 121, 255},    // 28, 75, 303, 187
        {155, 193, 0},     // 7, 108, 599, 241
        {181, 153, 255},   // 19, 96, 673, 22
        {8, 59, 0},        // 8, 100, 188, 255 (at the sine's peak)
        {91, 20, 255},     // 20, 80, 19, 26
        {33, 34, 0},       // on the band's inner edge, d = 33 = bw
        {34, 34, 255},     // d = 34, beyond the band
        {5, 100, 0},       // rim
    };
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // A picture off the origin, bw = 117: the centre offsets are taken from the picture.
    const MaskSampleCase moved[] = {
        {171, 213, 255},   // 7, 117, 618, 98
        {44, 134, 0},      // 86, 57, 296, 155
        {213, 66, 0},      // 37, 125, 840, 217
        {231, 164, 255},   // 19, 138, 715, 20
        {212, 131, 255},   // 38, 112, 752, 112
        {-34, 36, 0},      // 16, 158, 165, 187
    };
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {30, 200, 7, 200, 120, 0, 0}, moved);
}

TEST_F(Stern, ForcesTheDivisorsAndTheBandSlider) {
    ASSERT_TRUE(plugin);
    expectMaskAsForced(*plugin, picture, {0, 0, 0, 85, 42, 0, 0}, {1, 1, 1, 85, 42, 0, 0});
    expectEmptyGridsStillForce(*plugin, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0});

    expectBandWidthTakenBeforeForcing(*plugin, {85, 170, 85, 0, 255, 128, 128}, 3);
}

TEST_F(Stern, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {kDefaults, Sliders{}, Sliders{255, 255, 255, 255, 0, 0, 0}},
                              uint8_t(0));
}

TEST_F(Stern, CoarseGridsSampleTheSameLace) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 163, 171}, {40, 90, 200, 255, 100, 128, 128});
}
