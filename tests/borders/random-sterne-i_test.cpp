#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{64, 128, 255, 64, 128, 64, 128};

struct RandomSterneI : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("random-sterne-i");
};

}  // namespace

TEST_F(RandomSterneI, Declarations) {
    ASSERT_TRUE(plugin);
    stampref::expectStampedDeclarations(*plugin, "Border: Random Sterne I", kDefaults);
}

// The mask starts closed; without stars, or with stars too small to draw, it stays closed.
TEST_F(RandomSterneI, NoStarsOrTooSmallStarsLeaveTheMaskClosed) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 320, 240};
    for (const Sliders& s : {Sliders{64, 128, 0, 64, 128, 0, 0}, Sliders{5, 128, 255, 64, 128, 0, 0},
                             Sliders{0, 0, 255, 64, 128, 0, 0}}) {
        const MaskResult result = computePictureMask(*plugin, picture, s, 1);
        EXPECT_EQ(std::count(result.mask.begin(), result.mask.end(), 0), 320 * 240);
    }
}

// 3825 stars of 160 cells at the defaults, every one inside the picture (it is more than
// twice as wide and high as h = 21), thickest in the middle.
TEST_F(RandomSterneI, DefaultStarsStayInsideThePicture) {
    ASSERT_TRUE(plugin);
    const Rect picture{-50, 30, 590, 510};
    const Rect around{-150, -70, 690, 610};
    const MaskResult framed = computeMask(*plugin, picture, kDefaults, kuvhost::coordinateRun(-150, 690, 1),
                                          kuvhost::coordinateRun(-70, 610, 1));
    const stampref::OpenSamples open = stampref::countWhere(framed, around, 255, picture);
    EXPECT_GT(open.count, 1000);
    EXPECT_EQ(open.outside, 0);
    const stampref::OpenSamples middle = stampref::countWhere(framed, around, 255, {110, 150, 430, 390});
    EXPECT_GT(open.count - middle.outside, middle.outside);   // the central quarter holds most
}
