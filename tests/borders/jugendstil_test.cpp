/*
 * Checks the masks of the jugendstil plugin: a covered rim, then a band where waves decide which
 * samples show, then an open interior. Each test loads the plugin through the fixture and passes a
 * rectangle and seven sliders, S0 to S6 by index, to shared helpers that compare mask bytes, 255
 * for showing and 0 for covered. Exact samples pin the wave arithmetic; the other tests cover
 * slider forcing, odd pictures and coarse grids.
 */
#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{85, 85, 85, 85, 85, 128, 128};

struct Jugendstil : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("jugendstil");
    // E = 100 and bw = 33 at the defaults.
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Jugendstil, Declarations) {
    // ASSERT_TRUE leaves the test on failure, which matters because the next statement
    // dereferences the handle.
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Jugendstil", 1536, 0, 0,
                                           {{{"horizontale Dehnung", 1, 85},
                                             {"vertikale Dehnung", 1, 85},
                                             {"Struktur", 1, 85},
                                             {"Randbreite", 1, 85},
                                             {"Breite", 1, 85},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Jugendstil, OrnamentSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): d, P, Q, G.
    const MaskSampleCase defaults[] = {
        {178, 10, 255},    // 10, 128, 201, 104
        {180, 67, 0},      // 20, -178, -279, 198
        {177, 181, 0},     // 19, -166, -260, 185
        {50, 173, 255},    // 27, 59, 93, 107
        {47, 169, 255},    // 31, 104, 163, 31
        {182, 20, 255},    // 18, 270, 422, 76
        {187, 126, 0},     // 13, -196, -307, 204
        {100, 100, 255},   // beyond the band
    };
    // A band sample shows while G is at most 255 - S4, here 170: G = 107 shows at (50, 173), G =
    // 185 is covered at (177, 181).
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // The waves take the absolute coordinates, also off the origin and left of x = 0.
    const MaskSampleCase moved[] = {
        {174, 103, 255},   // -249, -496, 11
        {168, 194, 0},     // 125, -487, 156
        {230, 208, 0},     // 272, -72, 120
        {-12, 146, 255},   // -143, -22, 93
        {110, 187, 0},     // 91, -249, 115
    };
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {3, 200, 40, 255, 150, 0, 0}, moved);
}

TEST_F(Jugendstil, LowThresholdCoversOnlyTheRim) {
    ASSERT_TRUE(plugin);
    // G is at most 204, so up to S4 = 51 every band sample shows.
    const Rect moved{-37, 25, 163, 171};
    expectMaskIs(*plugin, moved, {85, 85, 85, 255, 51, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), [moved](int32_t x, int32_t y) {
                     return uint8_t(edgeDistanceIn(moved, x, y) >= 6 ? 255 : 0);
                 });
    // One step higher the limit is 255 - 52 = 203, so this sample, whose G is the maximum of 204,
    // becomes covered.
    EXPECT_EQ(maskByteAt(*plugin, picture, {85, 85, 85, 85, 52, 128, 128}, 187, 126), 0);
}

TEST_F(Jugendstil, ForcesAllSevenSliders) {
    ASSERT_TRUE(plugin);
    // S0 .. S2 = 0 stretch the waves as 1 does; the shadow sliders are forced unread.
    expectMaskAsForced(*plugin, picture, {0, 0, 0, 85, 85, 0, 0}, {1, 1, 1, 85, 85, 1, 1});
    expectEmptyGridsStillForce(*plugin, Sliders{}, {1, 1, 1, 1, 1, 1, 1});

    // With S4 = 255 a band sample shows only at G = 0, so a band that S3 = 0 should not produce
    // would stand out.
    expectBandWidthTakenBeforeForcing(*plugin, {85, 85, 85, 0, 255, 128, 128}, 3);
}

TEST_F(Jugendstil, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(
        *plugin, {kDefaults, Sliders{}, Sliders{255, 255, 255, 255, 255, 0, 0}}, uint8_t(0));
}

TEST_F(Jugendstil, CoarseGridsSampleTheSameOrnaments) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 163, 171},
                                   {30, 140, 200, 255, 120, 128, 128});
}
