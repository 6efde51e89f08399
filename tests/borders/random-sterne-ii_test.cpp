/*
 * Checks the random-sterne-ii plugin through the central rectangle that S1 sizes, from nearly the
 * whole picture down to a small square, and through the mask's independence of the picture's
 * position. The size tests set S2 = 0 so that exact counts hold.
 */
#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{64, 128, 64, 64, 255, 128, 64};

struct RandomSterneII : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("random-sterne-ii");
};

}  // namespace

TEST_F(RandomSterneII, Declarations) {
    ASSERT_TRUE(plugin);
    stampref::expectStampedDeclarations(*plugin, "Border: Random-Sterne II", kDefaults);
}

TEST_F(RandomSterneII, BandWidthExtremes) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 300, 200};
    for (uint8_t s1 : {0, 1}) {
        const MaskResult result = computePictureMask(*plugin, picture, {64, s1, 0, 0, 0, 0, 0});
        const stampref::OpenSamples open = stampref::countWhere(result, picture, 255, {0, 0, 300, 200});
        EXPECT_EQ(open.count, 299 * 199);
        EXPECT_EQ(open.outside, 0);
        // S1 = 0 is written back as 1, which is why both passes expect the same open area.
        EXPECT_EQ(result.sliders[1], 1);
    }
    const MaskResult narrow = computePictureMask(*plugin, {0, 0, 640, 480}, {64, 255, 0, 0, 0, 0, 0});
    const stampref::OpenSamples open = stampref::countWhere(narrow, {0, 0, 640, 480}, 255, {309, 229, 331, 251});
    EXPECT_EQ(open.count, 21 * 21);
    EXPECT_EQ(open.outside, 0);
}

// The rectangle and the band sit where they sit relative to the picture's edges.
TEST_F(RandomSterneII, MovedPictureMovesTheMask) {
    ASSERT_TRUE(plugin);
    // Both rectangles are 640 × 480. Equal masks also require the star placement to repeat from
    // one call to the next.
    EXPECT_EQ(computePictureMask(*plugin, {0, 0, 640, 480}, kDefaults).mask,
              computePictureMask(*plugin, {-200, 1000, 440, 1480}, kDefaults).mask);
}
