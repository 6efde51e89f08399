#include <gtest/gtest.h>

#include "tests/support/mask_fixture.h"
#include "tests/support/stamp_reference.h"

using namespace kuvtest;
using Sliders = std::array<uint8_t, 7>;

namespace {

constexpr Sliders kDefaults{128, 192, 85, 192, 85, 192, 128};

struct Sterne : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("sterne");
};

}  // namespace

TEST_F(Sterne, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Border: Sterne", 1664, 30, 0,
                                 {{{"Gr\xf6\xdf" "e", 1, 128},
                                   {"Randbreite", 1, 192},
                                   {"Anzahl", 1, 85},
                                   {"Rotation", 1, 192},
                                   {"Ecken", 1, 85},
                                   {"Schattenst\xe4rke", 1, 192},
                                   {"Schattentiefe", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
    EXPECT_EQ(plugin->call.startSrcRect(nullptr), 0);
}

// 640 × 480 at the defaults: h = 42, q = 34, m = 56; 7 stars down each side, 10 across the
// top and bottom, each one the default star of 633 covered cells (the stars don't touch).
TEST_F(Sterne, DefaultStarsAlongTheEdges) {
    ASSERT_TRUE(plugin);
    const MaskResult result = computePictureMask(*plugin, {0, 0, 640, 480}, kDefaults);
    std::vector<stampref::Vertex> corners;
    for (int32_t y : {34, 95, 157, 219, 280, 342, 404}) corners.push_back({34, y}), corners.push_back({564, y});
    for (int32_t x : {34, 92, 151, 210, 269, 328, 387, 446, 505, 564})
        corners.push_back({x, 34}), corners.push_back({x, 404});
    int32_t covered = 0;
    for (const stampref::Vertex corner : corners)
        EXPECT_EQ(stampref::countInBox(result, 0, 0, corner, 42, 0), 633) << corner.x << ", " << corner.y;
    for (uint8_t byte : result.mask) covered += byte == 0;
    EXPECT_EQ(covered, 30 * 633);   // the four corner stars are stamped twice
    EXPECT_EQ(result.sliders, kDefaults);
}

// The star of the scattered star borders' defaults (h = 21, p = 7, S3 = 64) covers 160 cells.
TEST_F(Sterne, SmallSevenPointedStar) {
    ASSERT_TRUE(plugin);
    const MaskResult result = computePictureMask(*plugin, {0, 0, 640, 480}, {64, 192, 85, 64, 128, 0, 0});
    EXPECT_EQ(stampref::countInBox(result, 0, 0, {34, 34}, 21, 0), 160);
}

TEST_F(Sterne, SmallestShapesCoverNothingAndZeroSlidersActAsOne) {
    ASSERT_TRUE(plugin);
    for (uint8_t s0 : {0, 1, 5}) {
        const MaskResult result = computePictureMask(*plugin, {0, 0, 200, 150}, {s0, 0, 255, 9, 200, 0, 0});
        EXPECT_EQ(std::count(result.mask.begin(), result.mask.end(), 255), 200 * 150) << int(s0);
        EXPECT_EQ(result.sliders, (Sliders{std::max<uint8_t>(s0, 1), 1, 255, 9, 200, 0, 0}));
    }
    // h = 2: each star is the one cell (1, 1).
    const MaskResult tiny = computePictureMask(*plugin, {0, 0, 200, 150}, {6, 192, 0, 0, 0, 0, 0});
    EXPECT_EQ(tiny.at(35, 35), 0);
    EXPECT_EQ(stampref::countInBox(tiny, 0, 0, {34, 34}, 3, 0), 1);
    // S1 = 0 places as S1 = 1 (both give an inset of -30).
    EXPECT_EQ(computePictureMask(*plugin, {0, 0, 300, 200}, {90, 0, 120, 40, 100, 0, 0}).mask,
              computePictureMask(*plugin, {0, 0, 300, 200}, {90, 1, 120, 40, 100, 0, 0}).mask);
}

// Beyond 600 corners every corner is stamped: 0, 0, 2100, 2100 with S1 = 192 and S2 = 215
// gives 2 × (156 + 156) = 624, the last ones the bottom stars at the right.
TEST_F(Sterne, MoreThanSixHundredCornersAreAllStamped) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 2100, 2100};
    const Sliders sliders{128, 192, 215, 192, 85, 0, 0};
    ASSERT_EQ(stampref::edgeCorners(picture, sliders).size(), 624u);
    const auto xs = kuvhost::coordinateRun(1700, 2100, 1), ys = kuvhost::coordinateRun(0, 2100, 3);
    const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
    EXPECT_EQ(result.mask, stampref::edgeMask(stampref::Kind::Star, picture, sliders, xs, ys));
    // The star at the last corner, (2024, 2024), shows at its centre.
    const auto centre = computeMask(*plugin, picture, sliders, {2024 + 21}, {2024 + 21});
    EXPECT_EQ(centre.mask[0], 0);
}

// A full 16-bit picture places over 20,000 corners.
TEST_F(Sterne, FullSixteenBitPicture) {
    ASSERT_TRUE(plugin);
    const Rect picture{-32768, -32768, 32767, 32767};
    const Sliders sliders{255, 192, 255, 0, 255, 0, 0};
    ASSERT_GT(stampref::edgeCorners(picture, sliders).size(), 20000u);
    std::vector<int32_t> xs = kuvhost::coordinateRun(-32768, -32700, 2), ys = xs;
    for (int32_t c : kuvhost::coordinateRun(32650, 32767, 3)) xs.push_back(c), ys.push_back(c);
    for (int32_t c : kuvhost::coordinateRun(-100, 100, 9)) xs.push_back(c);
    EXPECT_EQ(computeMask(*plugin, picture, sliders, xs, ys).mask,
              stampref::edgeMask(stampref::Kind::Star, picture, sliders, xs, ys));
}

// A picture smaller than the shapes: three stars a side, running upward from the inset.
TEST_F(Sterne, SmallPictureStillGetsThreeStarsAnEdge) {
    ASSERT_TRUE(plugin);
    const Rect picture{10, 20, 70, 60};
    const Sliders sliders{255, 120, 0, 30, 60, 0, 0};
    const auto xs = kuvhost::coordinateRun(-100, 200, 1), ys = kuvhost::coordinateRun(-100, 200, 1);
    const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
    EXPECT_EQ(result.mask, stampref::edgeMask(stampref::Kind::Star, picture, sliders, xs, ys));
    EXPECT_GT(std::count(result.mask.begin(), result.mask.end(), 0), 0);
}
