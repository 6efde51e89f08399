#include <gtest/gtest.h>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{43, 85, 128, 85, 42, 128, 128};

struct Kreise : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("kreise");
    // E = 100, rd = 33 and rd² = 1089 at the defaults.
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Kreise, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Kreise", 1536, 0, 0,
                                           {{{"Unterteilungen", 1, 43},
                                             {"Kreise", 1, 85},
                                             {"Breite", 1, 128},
                                             {"Randbreite", 1, 85},
                                             {"ECKEN", 0, 42},
                                             {"Schattenst\xe4rke", 1, 128},
                                             {"Schattentiefe", 1, 128}}}});
}

TEST_F(Kreise, WithoutThresholdOnlyTheDiscShows) {
    ASSERT_TRUE(plugin);
    // S2 = 0: the mask is the central disc inside the rim. An odd picture off the origin:
    // W = 201, H = 147, so the centre offsets are x + 37 − 100 and y − 25 − 73; E = 100,
    // rd = 100 × 170 / 255 = 66.
    const Rect moved{-37, 25, 164, 172};
    expectMaskIs(*plugin, moved, {43, 85, 0, 170, 42, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), [moved](int32_t x, int32_t y) {
                     const int32_t cx = x + 37 - 100, cy = y - 25 - 73;
                     const bool shows =
                         edgeDistanceIn(moved, x, y) >= 6 && cx * cx + cy * cy < 66 * 66;
                     return uint8_t(shows ? 255 : 0);
                 });
    // S3 = 0 as well: no disc, nothing shows.
    expectMaskIs(*plugin, moved, {43, 85, 0, 0, 42, 128, 128}, columnsAround(moved, 3),
                 rowsAround(moved, 3), [](int32_t, int32_t) { return uint8_t(0); });
}

TEST_F(Kreise, RingSamples) {
    ASSERT_TRUE(plugin);
    // (x, y): r, A, q.
    const MaskSampleCase defaults[] = {
        {20, 176, 255},   // 110, 380, 73
        {84, 194, 0},     // 95, 485, 149
        {81, 32, 255},    // 70, 45, 94
        {18, 27, 0},      // 109, 138, 250
        {115, 145, 0},    // 47, 564, 222
        {82, 159, 255},   // 61, 464, 27
    };
    expectMaskSamples(*plugin, picture, kDefaults, defaults);
    // On the disc's edge: cx = 32 lies in it, cx = 33 (cx² = rd²) not, and q = 101 there.
    const MaskSampleCase discEdge[] = {{132, 100, 255}, {133, 100, 0}, {100, 132, 255}};
    expectMaskSamples(*plugin, picture, {43, 85, 101, 85, 42, 128, 128}, discEdge);
    const MaskSampleCase moved[] = {
        {-24, 119, 0},     // 124, 255, 83
        {-2, 201, 255},    // 130, 366, 20
        {33, 103, 0},      // 69, 216, 237
        {174, 152, 0},     // 80, 701, 78
        {110, 120, 255},   // in the disc of rd = 23
    };
    expectMaskSamples(*plugin, {-50, 20, 250, 220}, {200, 3, 60, 40, 0, 0, 0}, moved);
    // The centre without a disc: S0 = 1 gives u = 1020, v = 19 and q = 4.
    EXPECT_EQ(maskByteAt(*plugin, picture, {1, 85, 4, 0, 0, 0, 0}, 100, 100), 0);
    EXPECT_EQ(maskByteAt(*plugin, picture, {1, 85, 5, 0, 0, 0, 0}, 100, 100), 255);
}

TEST_F(Kreise, ForcesSegmentsAndRings) {
    ASSERT_TRUE(plugin);
    expectMaskAsForced(*plugin, picture, {0, 0, 128, 85, 42, 0, 0}, {1, 1, 128, 85, 42, 0, 0});
    // At the centre the forced S0 = 1 gives q = 4 as above.
    EXPECT_EQ(maskByteAt(*plugin, picture, {0, 0, 5, 0, 0, 0, 0}, 100, 100), 255);
    expectEmptyGridsStillForce(*plugin, Sliders{}, {1, 1, 0, 0, 0, 0, 0});
}

TEST_F(Kreise, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {kDefaults, Sliders{}, Sliders{255, 255, 255, 255, 0, 0, 0}},
                              uint8_t(0));
}

TEST_F(Kreise, CoarseGridsSampleTheSameRings) {
    ASSERT_TRUE(plugin);
    expectCoarseGridsMatchFullGrid(*plugin, {-37, 25, 164, 172}, {7, 20, 90, 120, 0, 128, 128});
}
