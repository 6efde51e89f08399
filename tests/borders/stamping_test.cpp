// The six stamped borders against the plain model of tests/support/stamp_reference.h, on
// grids of every order and step and on pictures of every size, reversed ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/stamp_fixture.h"

using namespace kuvtest;
using stampref::kStampedBorders;
using stampref::StampedBorder;
using Sliders = std::array<uint8_t, 7>;

namespace {

enum class Order { Ascending, Descending, Shuffled };

std::vector<int32_t> gridCoords(int32_t first, int32_t end, int32_t step, Order order, std::mt19937& random) {
    std::vector<int32_t> coords = kuvhost::coordinateRun(first, end, step);
    if (order == Order::Descending) std::reverse(coords.begin(), coords.end());
    if (order == Order::Shuffled) std::shuffle(coords.begin(), coords.end(), random);
    return coords;
}

struct StampedBorders : ::testing::TestWithParam<StampedBorder> {
    kuvhost::PluginHandle plugin = loadBuiltPlugin(GetParam().deliverable);

    void expectModel(Rect picture, const Sliders& sliders, const std::vector<int32_t>& xs,
                     const std::vector<int32_t>& ys, const std::string& what) {
        const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
        const std::vector<uint8_t> expected = stampref::referenceMask(GetParam(), picture, sliders, xs, ys);
        ASSERT_EQ(result.mask.size(), expected.size());
        size_t differing = 0, first = 0;
        for (size_t k = 0; k < expected.size(); ++k)
            if (result.mask[k] != expected[k] && differing++ == 0) first = k;
        EXPECT_EQ(differing, 0u) << what << ": first at row " << (xs.empty() ? 0 : first / xs.size())
                                 << ", column " << (xs.empty() ? 0 : first % xs.size());
        Sliders after = sliders;
        after[0] = std::max<uint8_t>(after[0], 1);
        after[1] = std::max<uint8_t>(after[1], 1);
        EXPECT_EQ(result.sliders, after) << what;
    }
};

std::string describe(Rect p, const Sliders& s, int32_t step, int order) {
    std::ostringstream text;
    text << "picture " << p.left << "," << p.top << "," << p.right << "," << p.bottom << " step "
         << step << " order " << order << " sliders";
    for (uint8_t v : s) text << " " << int(v);
    return text.str();
}

}  // namespace

std::string testName(const ::testing::TestParamInfo<StampedBorder>& info) {
    std::string name = info.param.deliverable;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Borders, StampedBorders, ::testing::ValuesIn(kStampedBorders), testName);

// The culled stamping against every corner at every sample and linear searches: random
// pictures, sliders, steps, and tables that ascend, descend or come in any order.
TEST_P(StampedBorders, MatchTheModelOnRandomGridsAndSliders) {
    ASSERT_TRUE(plugin);
    std::mt19937 random(20261221);
    auto any = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    for (int trial = 0; trial < 24; ++trial) {
        const int32_t left = any(-120, 120), top = any(-120, 120);
        const Rect picture{left, top, left + any(0, 420), top + any(0, 360)};
        Sliders sliders;
        for (uint8_t& v : sliders) v = uint8_t(any(0, 255));
        if (trial % 4 == 0) sliders[0] = uint8_t(any(0, 8));   // the smallest shapes
        if (trial % 6 == 1) sliders[1] = 0;                    // forced to 1
        const int32_t step = std::array{1, 1, 2, 3, 5}[any(0, 4)];
        const int order = trial % 3;
        const auto xs = gridCoords(picture.left - any(0, 40), picture.right + any(0, 40), step, Order(order), random);
        const auto ys = gridCoords(picture.top - any(0, 40), picture.bottom + any(0, 40), step, Order((order + trial / 3) % 3), random);
        expectModel(picture, sliders, xs, ys, describe(picture, sliders, step, order));
    }
}

TEST_P(StampedBorders, MatchTheModelAtTheDefaults) {
    ASSERT_TRUE(plugin);
    const kuvhost::Declarations declared = kuvhost::readDeclarations(*plugin);
    Sliders defaults;
    for (int k = 0; k < 7; ++k) defaults[k] = uint8_t(declared.sliders[k].defaultSetting);
    for (const Rect picture : {Rect{0, 0, 640, 480}, Rect{-300, 200, 340, 680}}) {
        expectModel(picture, defaults, kuvhost::coordinateRun(picture.left, picture.right, 1),
                    kuvhost::coordinateRun(picture.top, picture.bottom, 1), "defaults");
        expectModel(picture, defaults, kuvhost::coordinateRun(picture.left + 1, picture.right, 4),
                    kuvhost::coordinateRun(picture.top + 3, picture.bottom, 4), "defaults at step 4");
    }
}

// A reversed picture (right below left, bottom above top) runs the placements' products past
// 32 bits; they wrap, and the sanitizer build checks that no arithmetic is undefined, also
// for samples at the ends of the 32-bit range.
TEST_P(StampedBorders, ReversedPicturesWrap) {
    ASSERT_TRUE(plugin);
    const Sliders sliders[] = {{255, 128, 60, 64, 255, 0, 0}, {30, 255, 40, 10, 0, 0, 0}, {200, 1, 20, 0, 90, 0, 0}};
    for (const Rect picture : {Rect{32767, 32767, -32768, -32768}, Rect{400, 300, 0, 0}, Rect{32000, -100, -32000, 100}}) {
        for (const Sliders& s : sliders) {
            std::vector<int32_t> xs = kuvhost::coordinateRun(-32768, 32767, 331);
            std::vector<int32_t> ys = kuvhost::coordinateRun(-32768, 32767, 419);
            for (int32_t c : {INT32_MIN, INT32_MIN + 1, -40, -1, 0, 1, 37, 150, 299, INT32_MAX - 300, INT32_MAX})
                xs.push_back(c), ys.push_back(c);
            std::sort(xs.begin(), xs.end());
            std::sort(ys.begin(), ys.end());
            expectModel(picture, s, xs, ys, describe(picture, s, 0, 0));
        }
    }
}

// A grid without rows or without columns has no mask byte: nothing is written (the fixture's
// guard bytes follow the empty mask) and no coordinate table is read past its end.
TEST_P(StampedBorders, GridWithoutRowsOrColumnsWritesNothing) {
    ASSERT_TRUE(plugin);
    for (const Sliders& s : {Sliders{0, 0, 255, 64, 128, 0, 0}, Sliders{128, 40, 200, 64, 255, 0, 0}}) {
        const Rect picture{0, 0, 640, 480};
        Sliders after = s;
        after[0] = std::max<uint8_t>(after[0], 1);
        after[1] = std::max<uint8_t>(after[1], 1);
        EXPECT_EQ(computeMask(*plugin, picture, s, {}, kuvhost::coordinateRun(0, 480, 1)).sliders, after);
        EXPECT_EQ(computeMask(*plugin, picture, s, kuvhost::coordinateRun(0, 640, 1), {}).sliders, after);
        EXPECT_EQ(computeMask(*plugin, picture, s, {}, {}).sliders, after);
    }
}

// Every call starts afresh: equal sliders on an equal picture and grid give an equal mask,
// whatever the mask buffer held, also after a call with other sliders.
TEST_P(StampedBorders, EqualSlidersGiveEqualMasks) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 400, 300};
    const Sliders sliders{120, 90, 70, 33, 200, 0, 0};
    const MaskResult first = computePictureMask(*plugin, picture, sliders);
    computePictureMask(*plugin, picture, {60, 10, 9, 0, 0, 0, 0});
    const MaskResult second = computeMask(*plugin, picture, sliders, kuvhost::coordinateRun(0, 400, 1),
                                          kuvhost::coordinateRun(0, 300, 1), 0xFF);
    EXPECT_EQ(first.mask, second.mask);
}

// On a coarser grid the shapes stand where they stand on the full grid: every sample that the
// full grid opens at a shared coordinate is open on the coarse grid too (the coarse window
// may in addition reach the stencil's last line, at offset s).
TEST_P(StampedBorders, CoarseGridShowsTheSameShapes) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 480, 360};
    const Sliders sliders{150, 100, 40, 20, 100, 0, 0};
    const MaskResult fine = computePictureMask(*plugin, picture, sliders, 1);
    const MaskResult coarse = computePictureMask(*plugin, picture, sliders, 2);
    size_t differing = 0, open = 0;
    for (int32_t row = 0; row < 180; ++row)
        for (int32_t column = 0; column < 240; ++column) {
            const uint8_t f = fine.at(2 * row, 2 * column), c = coarse.at(row, column);
            open += f == 255;
            if (GetParam().scattered ? (f == 255 && c != 255) : f != c) ++differing;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(open, 0u);
}

// The edge-stamped borders use every corner however many the picture takes.
using EdgeStampedBorders = StampedBorders;
INSTANTIATE_TEST_SUITE_P(Borders, EdgeStampedBorders,
                         ::testing::ValuesIn(std::begin(kStampedBorders), std::begin(kStampedBorders) + 2),
                         testName);

// 0, 0, 2100, 2100 with S1 = 192 and S2 = 215 places 2 × (156 + 156) = 624 corners; the last
// ones are the bottom shapes at the right, the last of all at (2024, 2024).
TEST_P(EdgeStampedBorders, MoreThanSixHundredCornersAreAllStamped) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 2100, 2100};
    const Sliders sliders{128, 192, 215, 192, 85, 0, 0};
    ASSERT_EQ(stampref::edgeCorners(picture, sliders).size(), 624u);
    expectModel(picture, sliders, kuvhost::coordinateRun(1700, 2100, 1), kuvhost::coordinateRun(0, 2100, 3),
                "2100 square");
    EXPECT_EQ(computeMask(*plugin, picture, sliders, {2024 + 21}, {2024 + 21}).mask[0], 0);
}

// A full 16-bit picture places over 20,000 corners.
TEST_P(EdgeStampedBorders, FullSixteenBitPicture) {
    ASSERT_TRUE(plugin);
    const Rect picture{-32768, -32768, 32767, 32767};
    const Sliders sliders{255, 192, 255, 0, 255, 0, 0};
    ASSERT_GT(stampref::edgeCorners(picture, sliders).size(), 20000u);
    std::vector<int32_t> xs = kuvhost::coordinateRun(-32768, -32700, 2), ys = xs;
    for (int32_t c : kuvhost::coordinateRun(32650, 32767, 3)) xs.push_back(c), ys.push_back(c);
    for (int32_t c : kuvhost::coordinateRun(-100, 100, 9)) xs.push_back(c);
    expectModel(picture, sliders, xs, ys, "full 16 bits");
}

// The band borders keep a central rectangle open and stamp only in the band around it.
using BandStampedBorders = StampedBorders;
INSTANTIATE_TEST_SUITE_P(Borders, BandStampedBorders,
                         ::testing::Values(kStampedBorders[3], kStampedBorders[4]), testName);

// 640 × 480 at the defaults: h = 21 for the star and e = 19 for the 11-gon both give bx = 155
// and by = 115. Without stamps the mask is the rectangle 155 < x < 485, 115 < y < 365; the
// 960 stamps open parts of the band and close nothing.
TEST_P(BandStampedBorders, CentralRectangleAndStampsInTheBand) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 640, 480}, centre{155, 115, 485, 365}, everything{-1, -1, 641, 481};
    const Sliders defaults{64, 128, 64, 64, 255, 128, 64};
    Sliders none = defaults;
    none[2] = 0;
    const stampref::OpenSamples bare =
        stampref::countWhere(computePictureMask(*plugin, picture, none), picture, 255, centre);
    EXPECT_EQ(bare.count, 329 * 249);
    EXPECT_EQ(bare.outside, 0);

    const MaskResult stamped = computePictureMask(*plugin, picture, defaults);
    EXPECT_EQ(stampref::countWhere(stamped, picture, 0, centre).outside,
              stampref::countWhere(stamped, picture, 0, everything).count);
    EXPECT_GT(stampref::countWhere(stamped, picture, 255, centre).outside, 5000);
}
