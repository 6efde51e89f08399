#include <gtest/gtest.h>

#include "tests/support/mask_fixture.h"
#include "tests/support/stamp_reference.h"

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
    expectDeclarations(*plugin, {"Border: Random-Polygone II", 1664, 30, 0,
                                 {{{"Gr\xf6\xdf" "e", 1, 64},
                                   {"Randbreite", 1, 128},
                                   {"Anzahl", 1, 64},
                                   {"Rotation", 1, 64},
                                   {"Ecken", 1, 255},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

// 640 × 480 at the defaults: e = 19 gives bx = 155 and by = 115, as for the stars.
TEST_F(RandomPolygoneII, CentralRectangleFromTheExtent) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480}, centre{155, 115, 485, 365};
    Sliders none = kDefaults;
    none[2] = 0;
    const stampref::OpenSamples open =
        stampref::countWhere(computePictureMask(*plugin, picture, none), picture, 255, centre);
    EXPECT_EQ(open.count, 329 * 249);
    EXPECT_EQ(open.outside, 0);
    const MaskResult stamped = computePictureMask(*plugin, picture, kDefaults);
    EXPECT_GT(stampref::countWhere(stamped, picture, 255, centre).outside, 5000);
    EXPECT_EQ(stampref::countWhere(stamped, picture, 0, centre).outside,
              stampref::countWhere(stamped, picture, 0, {-1, -1, 641, 481}).count);
}

// S0 below 6 draws no polygon, e = 0: the mask is the central rectangle of bx = W × S1 / 510
// = 160 and by = 120 alone, whatever S2 is.
TEST_F(RandomPolygoneII, EmptyPolygonLeavesTheCentralRectangle) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480};
    const stampref::OpenSamples open = stampref::countWhere(
        computePictureMask(*plugin, picture, {5, 128, 200, 64, 255, 0, 0}), picture, 255, {160, 120, 480, 360});
    EXPECT_EQ(open.count, 319 * 239);
    EXPECT_EQ(open.outside, 0);
}
