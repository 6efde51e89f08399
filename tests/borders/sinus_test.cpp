/*
 * Runs the built sinus border on chosen pictures, sliders and grids and compares its mask bytes,
 * 255 for a sample that shows and 0 for a covered one. The fixture supplies the plug-in, and
 * shared checks do the comparing. Fixed samples pin the wave; the other tests pin the rim, slider
 * forcing, odd pictures and coarse grids.
 */
#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

// S0 to S6 in order. S4 scales the band: 500 × 64 / 255 = 125.49, cut to 125.
constexpr Sliders kDefaults{192, 85, 128, 128, 64, 128, 128};

struct Sinus : ::testing::Test {
    // Loaded anew for each test; a null handle must stop the test before *plugin is dereferenced.
    kuvhost::PluginHandle plugin = loadBuiltPlugin("sinus");
    // E = 500 and bw = 125 at the defaults, so the worked samples lie in the band.
    const Rect picture{0, 0, 1000, 1000};
};

}  // namespace

TEST_F(Sinus, Declarations) {
    ASSERT_TRUE(plugin);
    // The last number of each slider entry must agree with kDefaults.
    expectMaskBorderDeclarations(*plugin, {"Border: Sinus", 1536, 0, 0,
                                           {{{"Frequenz", 1, 192},
                                             {"Amplitude", 1, 85},
                                             {"Muster", 1, 128},
                                             {"Breite", 1, 128},
                                             {"Randbreite", 1, 64},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Sinus, WaveSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): a, b, m, A. The texture V wraps at 32 bits already at (100, 100).
    const MaskSampleCase defaults[] = {
        {100, 100, 255},   // -392, -426, 203, 20
        {50, 20, 0},       // 200, 1003, 160, 92
        {267, 48, 255},    // -19, 212, 245, -14
        {345, 51, 255},    // 1019, -674, 123, 16
        {981, 483, 0},     // 966, -906, 184, 98
        {981, 249, 255},   // 966, -267, 124, -33
        {114, 879, 0},     // 426, -759, 191, 77
        {500, 500, 255},   // beyond the band
    };
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // Off the origin with S3 = 0, which lowers every level by 128 − 0.
    const MaskSampleCase moved[] = {
        {20, 209, 255},    // 44, 273, 240, -65
        {-20, 131, 255},   // -44, 1009, 17, -112
        {214, 68, 0},      // 449, -941, 190, 46
    };
    // a follows the signed x itself, not the offset from the left edge: x = 20 and x = -20 give 44
    // and -44, though their offsets are 70 and 30.
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {7, 200, 3, 0, 255, 0, 0}, moved);
}

TEST_F(Sinus, NarrowBandCoversOnlyTheRim) {
    ASSERT_TRUE(plugin);
    const Rect moved{-37, 25, 163, 171};
    expectMaskIs(*plugin, moved, {192, 85, 128, 255, 0, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), [moved](int32_t x, int32_t y) {
                     // Distance 6 is the first to show: x = -31 at the left, x = 157 at the right.
                     return uint8_t(edgeDistanceIn(moved, x, y) >= 6 ? 255 : 0);
                 });
}

TEST_F(Sinus, ForcesTheWaveAndTextureDivisors) {
    ASSERT_TRUE(plugin);
    // S3 and S4 stay 0; S0 .. S2 = 0 act as 1.
    expectMaskAsForced(*plugin, {-50, 20, 250, 220}, {0, 0, 0, 255, 255, 0, 0},
                       {1, 1, 1, 255, 255, 0, 0});
    // (x, y): a, b, m, A with the forced sliders.
    const MaskSampleCase samples[] = {
        {35, 204, 0},      // 6, 321, 143, 42
        {187, 26, 0},      // 57, -951, 43, 37
        {34, 40, 255},     // 6, 321, 49, 13
        {210, 124, 255},   // 63, -909, 5, 2
    };
    // The first and third samples share a = 6 and b = 321 but differ in m, 143 against 49, so the
    // wave alone can't tell them apart.
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {0, 0, 0, 255, 255, 0, 0}, samples);
    // Forcing must not depend on any sample being computed.
    expectEmptyGridsStillForce(*plugin, Sliders{}, {1, 1, 1, 0, 0, 0, 0});
}

TEST_F(Sinus, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(
        *plugin, {kDefaults, Sliders{}, Sliders{255, 255, 255, 255, 255, 0, 0}}, uint8_t(0));
}

TEST_F(Sinus, CoarseGridsSampleTheSameLines) {
    ASSERT_TRUE(plugin);
    // S4 = 255 gives the widest band, so the comparison takes in as much of the wave as possible.
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 163, 171}, {30, 10, 200, 60, 255, 128, 128});
}
