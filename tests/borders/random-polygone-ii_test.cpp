/*
 * Checks the random-polygone-ii plugin, which opens a central rectangle in a closed mask, using
 * polygons too small to draw so that the rectangle stands alone.
 */
#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{64, 128, 64, 64, 255, 128, 64};

struct RandomPolygoneII : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("random-polygone-ii");
};

}  // namespace

TEST_F(RandomPolygoneII, Declarations) {
    ASSERT_TRUE(plugin);
    stampref::expectStampedDeclarations(*plugin, "Border: Random-Polygone II", kDefaults);
}

TEST_F(RandomPolygoneII, EmptyPolygonLeavesTheCentralRectangle) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480};
    const stampref::OpenSamples open = stampref::countWhere(
        computePictureMask(*plugin, picture, {5, 128, 200, 64, 255, 0, 0}), picture, 255, {160, 120, 480, 360});
    // The box is 320 × 240, but one column and one row of it stay closed, leaving 319 × 239 open.
    EXPECT_EQ(open.count, 319 * 239);
    EXPECT_EQ(open.outside, 0);
}
