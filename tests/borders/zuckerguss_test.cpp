#include <gtest/gtest.h>

#include <climits>

#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{128, 128, 75, 237, 42, 128, 128};

struct Zuckerguss : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("zuckerguss");
    const Rect picture{0, 0, 200, 200};
};

}  // namespace

TEST_F(Zuckerguss, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Zuckergu\xdf", 0x600, 0, 0,
                                 {{{"Frequenz", 1, 128},
                                   {"Randbreite", 1, 128},
                                   {"ANZAHL", 0, 75},
                                   {"ROTATION", 0, 237},
                                   {"ECKEN", 0, 42},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 128}}}});
}

TEST_F(Zuckerguss, WorkedSamples) {
    ASSERT_TRUE(plugin);
    // fa = 39, fb = 15, fc = 39 at the defaults.
    const MaskResult result = computeMask(*plugin, picture, kDefaults, {55, 10, 100}, {20, 100});
    // a = 2925, b = 1125: 595 + 702 + 780 − 2000 = 77, a graded byte.
    EXPECT_EQ(result.at(0, 0), 77);
    // s = 949 at d = 10: v = −661.
    EXPECT_EQ(result.at(0, 1), 0);
    // d = 100: v = 765.
    EXPECT_EQ(result.at(1, 2), 255);
    // The settings are not written when no slider is 0.
    EXPECT_EQ(result.sliders, kDefaults);
}

TEST_F(Zuckerguss, EdgeSamplesStayNearlyCovered) {
    ASSERT_TRUE(plugin);
    // d = 0 on the left column and the top row: at most 2048 − 2000; outside, d < 0.
    const MaskResult result = computeMask(*plugin, picture, kDefaults, kuvhost::coordinateRun(-1, 200, 1),
                                          kuvhost::coordinateRun(-1, 200, 1));
    for (int32_t k = 0; k < 201; ++k) {
        EXPECT_EQ(result.at(0, k), 0) << "outside, column " << k;
        EXPECT_LE(result.at(1, k), 48) << "top row, column " << k;
        EXPECT_LE(result.at(k, 1), 48) << "left column, row " << k;
    }
}

TEST_F(Zuckerguss, SteepRampShowsAllButTheFirstEdges) {
    ASSERT_TRUE(plugin);
    // S1 = 1: fc = 5000, so d ≥ 1 is 255 and only d = 0 stays below it.
    const MaskResult result = computePictureMask(*plugin, {0, 0, 40, 30}, {128, 1, 0, 0, 0, 0, 0});
    for (int32_t row = 0; row < 30; ++row)
        for (int32_t column = 0; column < 40; ++column)
            if (row > 0 && column > 0)
                ASSERT_EQ(result.at(row, column), 255) << column << ", " << row;
            else
                ASSERT_LT(result.at(row, column), 255) << column << ", " << row;
}

TEST_F(Zuckerguss, ZeroSlidersAreForcedFirst) {
    ASSERT_TRUE(plugin);
    expectMaskAsForced(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0});
    expectEmptyGridsStillForce(*plugin, {0, 0, 7, 7, 7, 7, 7}, {1, 1, 7, 7, 7, 7, 7});
}

TEST_F(Zuckerguss, CoarseGridSamplesTheSameValues) {
    ASSERT_TRUE(plugin);
    const MaskResult fine = expectCoarseGridsMatchFullGrid(*plugin, {-30, 10, 170, 150}, kDefaults);
    EXPECT_GT(countBytes(fine, 0) + countBytes(fine, 255), 0u);
    EXPECT_LT(countBytes(fine, 0) + countBytes(fine, 255), fine.mask.size()) << "no graded bytes";
}

TEST_F(Zuckerguss, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    // Wave angles beyond 32 bits far out, and edge distances that wrap.
    expectOddPicturesComplete(*plugin, {{1, 1, 0, 0, 0, 0, 0}, kDefaults}, std::nullopt);
}
