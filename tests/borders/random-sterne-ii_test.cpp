#include <gtest/gtest.h>

#include "tests/support/mask_fixture.h"
#include "tests/support/stamp_reference.h"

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
    expectDeclarations(*plugin, {"Border: Random-Sterne II", 1664, 30, 0,
                                 {{{"Gr\xf6\xdf" "e", 1, 64},
                                   {"Randbreite", 1, 128},
                                   {"Anzahl", 1, 64},
                                   {"Rotation", 1, 64},
                                   {"Ecken", 1, 255},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

// 640 × 480 at the defaults: bx = 155, by = 115. Without stars the mask is the central
// rectangle 155 < x < 485, 115 < y < 365; the 960 stars open parts of the band only, and
// every star lies in the band (its corner within bx or by of an end of its range).
TEST_F(RandomSterneII, CentralRectangleAndStarsInTheBand) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480}, centre{155, 115, 485, 365};
    Sliders none = kDefaults;
    none[2] = 0;
    const MaskResult bare = computePictureMask(*plugin, picture, none);
    const stampref::OpenSamples open = stampref::countWhere(bare, picture, 255, centre);
    EXPECT_EQ(open.count, 329 * 249);
    EXPECT_EQ(open.outside, 0);

    const MaskResult starred = computePictureMask(*plugin, picture, kDefaults);
    EXPECT_EQ(stampref::countWhere(starred, picture, 0, centre).outside,
              stampref::countWhere(starred, picture, 0, {-1, -1, 641, 481}).count);
    EXPECT_GT(stampref::countWhere(starred, picture, 255, centre).outside, 5000);
}

// S1 = 1, and 0 forced to 1, on a picture below 510 + h: bx = by = 0, so everything but the
// left column and the top row is open; S1 = 255 leaves the middle h columns and rows.
TEST_F(RandomSterneII, BandWidthExtremes) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 300, 200};
    for (uint8_t s1 : {0, 1}) {
        const MaskResult result = computePictureMask(*plugin, picture, {64, s1, 0, 0, 0, 0, 0});
        const stampref::OpenSamples open = stampref::countWhere(result, picture, 255, {0, 0, 300, 200});
        EXPECT_EQ(open.count, 299 * 199);
        EXPECT_EQ(open.outside, 0);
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
    EXPECT_EQ(computePictureMask(*plugin, {0, 0, 640, 480}, kDefaults).mask,
              computePictureMask(*plugin, {-200, 1000, 440, 1480}, kDefaults).mask);
}
