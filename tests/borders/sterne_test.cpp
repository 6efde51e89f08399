#include <gtest/gtest.h>

#include "tests/support/stamp_fixture.h"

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
    stampref::expectStampedDeclarations(*plugin, "Border: Sterne", kDefaults);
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

TEST_F(Sterne, SmallPictureStillGetsThreeStarsAnEdge) {
    ASSERT_TRUE(plugin);
    const Rect picture{10, 20, 70, 60};
    const Sliders sliders{255, 120, 0, 30, 60, 0, 0};
    const auto xs = kuvhost::coordinateRun(-100, 200, 1), ys = kuvhost::coordinateRun(-100, 200, 1);
    const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
    EXPECT_EQ(result.mask, stampref::edgeMask(stampref::Kind::Star, picture, sliders, xs, ys));
    EXPECT_GT(std::count(result.mask.begin(), result.mask.end(), 0), 0);
}
