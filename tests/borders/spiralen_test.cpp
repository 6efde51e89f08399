#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{85, 170, 85, 170, 42, 128, 128};

struct Spiralen : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("spiralen");
    // E = 100, rd = 66 and rd² = 4356 at the defaults.
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Spiralen, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Spiralen", 1536, 0, 0,
                                           {{{"Winkel", 1, 85},
                                             {"Anzahl", 1, 170},
                                             {"Breite", 1, 85},
                                             {"Randbreite", 1, 170},
                                             {"ECKEN", 0, 42},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Spiralen, SpiralSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): r, A, v; k = 170 / 7 = 24.
    const MaskSampleCase defaults[] = {
        {150, 100, 255},                // in the disc
        {165, 100, 255},                // cx = 65: in the disc
        {100, 35, 255},                 // cy = -65
        {166, 100, 0},                  // cx = 66: cx² = rd², outside the disc
        {100, 34, 0},    {93, 26, 0},   // 74, 16, -974
        {131, 26, 255},                 // 80, 959, -403
        {191, 39, 0},                   // 109, 864, -720
        {14, 76, 255},                  // 89, 212, 132
        {18, 111, 255},                 // 82, 278, -88
        {22, 66, 255},                  // 85, 190, -369
        {5, 100, 0},                    // rim
    };
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // S1 = 6 gives k = 0: rings of v = fixedSine(500 × r / 3) about the centre of a picture
    // off the origin, without a disc (S3 = 0).
    const MaskSampleCase rings[] = {
        {82, 177, 255},    // 59, 463, -615
        {158, 41, 255},    // 98, 920, -315
        {-24, 47, 0},      // 143, 170, 1012
        {131, 206, 0},     // 91, 568, -951
        {30, 110, 255},    // 70, 233, 640
        {100, 120, 255},   // the centre: v = 0
    };
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {3, 6, 40, 0, 0, 0, 0}, rings);
    // S2 = 255: only where |v / 4| = 0, as at the centre.
    const MaskSampleCase narrow[] = {{23, 64, 255}, {24, 64, 0}, {50, 50, 255}};
    expectMaskSamples(*plugin, {0, 0, 100, 100}, {85, 170, 255, 0, 0, 0, 0}, narrow);
}

TEST_F(Spiralen, ForcesTheWinding) {
    ASSERT_TRUE(plugin);
    expectMaskAsForced(*plugin, picture, {0, 170, 85, 170, 42, 0, 0}, {1, 170, 85, 170, 42, 0, 0});
    expectEmptyGridsStillForce(*plugin, Sliders{}, {1, 0, 0, 0, 0, 0, 0});
}

TEST_F(Spiralen, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {kDefaults, Sliders{}, Sliders{255, 255, 0, 255, 0, 0, 0}},
                              uint8_t(0));
}

TEST_F(Spiralen, CoarseGridsSampleTheSameSpirals) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 164, 172}, {20, 90, 100, 120, 0, 128, 128});
}
