/*
 * Checks the random-polygone-i plugin, whose mask starts at 0 and is opened to 255 by scattered
 * polygons. One test removes the polygons and expects a closed mask; the other samples beyond the
 * picture to catch polygons that cross its edges.
 */
#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{64, 128, 255, 64, 255, 64, 128};

struct RandomPolygoneI : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("random-polygone-i");
};

}  // namespace

TEST_F(RandomPolygoneI, Declarations) {
    ASSERT_TRUE(plugin);
    stampref::expectStampedDeclarations(*plugin, "Border: Random-Polygone I", kDefaults);
}

TEST_F(RandomPolygoneI, NoPolygonsOrEmptyPolygonsLeaveTheMaskClosed) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 320, 240};
    // The first set asks for no polygons with S2 = 0; the second asks for many, but S0 = 5 makes
    // each one empty.
    for (const Sliders& s : {Sliders{64, 128, 0, 64, 255, 0, 0}, Sliders{5, 128, 255, 64, 255, 0, 0}}) {
        const MaskResult result = computePictureMask(*plugin, picture, s, 1);
        EXPECT_EQ(std::count(result.mask.begin(), result.mask.end(), 0), 320 * 240);
    }
}

// The default 11-gon has the extent 19, so its corner ranges end 19 before the far edges.
TEST_F(RandomPolygoneI, DefaultPolygonsStayInsideThePicture) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480};
    const MaskResult framed = computeMask(*plugin, picture, kDefaults, kuvhost::coordinateRun(-50, 700, 1),
                                          kuvhost::coordinateRun(-50, 530, 1));
    const stampref::OpenSamples open = stampref::countWhere(framed, {-50, -50, 700, 530}, 255, {0, 0, 639, 479});
    // An all-closed mask would also have nothing outside. At 275 cells a polygon, passing 1000
    // takes at least four of them.
    EXPECT_GT(open.count, 1000);
    EXPECT_EQ(open.outside, 0);
}
