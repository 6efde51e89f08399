/*
 * Checks the polygone plugin, whose mask starts at 255 and gets polygons stamped into it as 0. The
 * tests compute a mask over a whole picture and count the zeros in a box at a stamp's corner, so a
 * wrong outline, size or position changes an exact number. The smallest shapes must leave the mask
 * untouched.
 */
#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{128, 192, 85, 192, 85, 192, 128};

struct Polygone : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("polygone");
};

}  // namespace

TEST_F(Polygone, Declarations) {
    ASSERT_TRUE(plugin);
    stampref::expectStampedDeclarations(*plugin, "Border: Polygone", kDefaults);
}

// The default pentagon covers 1015 cells, at the 34 corners that the stars take.
TEST_F(Polygone, DefaultPentagonsAlongTheEdges) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480};
    const MaskResult result = computePictureMask(*plugin, picture, kDefaults);
    const auto corners = stampref::edgeCorners(picture, kDefaults);
    // This has to be an ASSERT: with an empty corner list the loop below would pass without
    // checking anything.
    ASSERT_EQ(corners.size(), 34u);
    for (const stampref::Vertex corner : corners)
        EXPECT_EQ(stampref::countInBox(result, 0, 0, corner, 42, 0), 1015) << corner.x << ", " << corner.y;
}

// The scattered polygon borders' 11-gon (h = 21, S3 = 64): 275 cells at offsets 1 … 18.
TEST_F(Polygone, ElevenGon) {
    ASSERT_TRUE(plugin);
    const MaskResult result = computePictureMask(*plugin, {0, 0, 640, 480}, {64, 192, 85, 64, 255, 0, 0});
    EXPECT_EQ(stampref::countInBox(result, 0, 0, {34, 34}, 19, 0), 275);
}

TEST_F(Polygone, SmallestShapesDrawNothing) {
    ASSERT_TRUE(plugin);
    for (uint8_t s0 : {0, 3, 5}) {
        const MaskResult result = computePictureMask(*plugin, {0, 0, 160, 120}, {s0, 0, 200, 0, 0, 0, 0});
        EXPECT_EQ(std::count(result.mask.begin(), result.mask.end(), 255), 160 * 120);
        // S0 = 0 comes back as 1, while 3 and 5 come back unchanged although they draw nothing
        // either.
        EXPECT_EQ(result.sliders[0], std::max<uint8_t>(s0, 1));
        EXPECT_EQ(result.sliders[1], 1);
    }
}
