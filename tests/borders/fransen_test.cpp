#include <gtest/gtest.h>

#include <algorithm>

#include "frame/random.h"
#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{64, 128, 192, 128, 42, 128, 192};

struct Fransen : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("fransen");
};

// The fringes predicted with the frame's generator. `given` are the sliders at entry; the
// fringes use S1 and S2 forced to at least 1.
// `stopAtBorder` false lets the side fringes run on past border samples.
std::vector<uint8_t> predictedMask(Rect p, const Sliders& given, const std::vector<int32_t>& xs,
                                   const std::vector<int32_t>& ys, bool stopAtBorder = true) {
    const int32_t h = p.bottom - p.top;
    const int32_t base = h * given[0] / 510;
    const int32_t s1 = std::max<int32_t>(given[1], 1), s2 = std::max<int32_t>(given[2], 1);
    std::vector<uint8_t> mask(xs.size() * ys.size());
    const auto at = [&](size_t row, size_t column) -> uint8_t& { return mask[row * xs.size() + column]; };
    for (size_t row = 0; row < ys.size(); ++row)
        for (size_t column = 0; column < xs.size(); ++column) {
            const int32_t dx = std::min(p.right - xs[column], xs[column] - p.left);
            const int32_t dy = std::min(p.bottom - ys[row], ys[row] - p.top);
            const bool corner = dx < base + h * given[2] / 2040 && dy < base + h * given[1] / 2040;
            at(row, column) = corner ? 0 : 255;
        }
    kuv::srand(given[3]);
    const auto depth = [h](int32_t v) { return (h * v / 1020) * kuv::rand() / 32767 + (-h * v) / 2040; };
    for (int32_t x = p.left; x < p.right; ++x) {
        const int32_t upper = depth(s1), lower = depth(s1);
        for (size_t column = 0; column < xs.size(); ++column)
            if (xs[column] == x)
                for (size_t row = 0; row < ys.size(); ++row)
                    if (ys[row] < p.top + base + upper || ys[row] > p.bottom - base - lower)
                        at(row, column) = 0;
    }
    for (int32_t y = p.top; y < p.bottom; ++y) {
        const int32_t leftDepth = depth(s2), rightDepth = depth(s2);
        for (size_t row = 0; row < ys.size(); ++row) {
            if (ys[row] != y) continue;
            bool leftOpen = true, rightOpen = true;
            for (size_t column = 0; column < xs.size(); ++column) {
                uint8_t& byte = at(row, column);
                if (xs[column] < p.left + base + leftDepth && leftOpen) {
                    leftOpen = byte != 0 || !stopAtBorder;
                    byte = 0;
                }
                if (xs[column] > p.right - base - rightDepth && rightOpen) {
                    rightOpen = byte != 0 || !stopAtBorder;
                    byte = 0;
                }
            }
        }
    }
    return mask;
}

}  // namespace

TEST_F(Fransen, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Fransen", 0x600, 0, 0,
                                 {{{"Randbreite", 1, 64},
                                   {"horiz. Variation", 1, 128},
                                   {"vert. Variation", 1, 192},
                                   {"Struktur", 1, 128},
                                   {"STRUKTUR", 0, 42},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 192}}}});
}

TEST_F(Fransen, FringesFollowTheSeed) {
    ASSERT_TRUE(plugin);
    const Sliders cases[] = {
        kDefaults,
        {0, 255, 255, 3, 0, 0, 0},
        {255, 10, 200, 255, 0, 0, 0},
        // Zero variations: boxes of the base width alone, fringes from the forced 1s.
        {64, 0, 0, 128, 0, 0, 0},
    };
    // A picture twice as wide as high, off the origin, and a narrow one whose side fringes
    // overlap.
    for (const Rect picture : {Rect{-100, 20, 300, 220}, Rect{0, 0, 30, 240}}) {
        for (const Sliders& sliders : cases) {
            SCOPED_TRACE(testing::Message() << "width " << picture.right - picture.left << " S0 "
                                            << int(sliders[0]) << " S1 " << int(sliders[1]) << " S2 "
                                            << int(sliders[2]) << " S3 " << int(sliders[3]));
            const std::vector<int32_t> xs = kuvhost::coordinateRun(picture.left, picture.right, 1);
            const std::vector<int32_t> ys = kuvhost::coordinateRun(picture.top, picture.bottom, 1);
            const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
            EXPECT_EQ(result.mask, predictedMask(picture, sliders, xs, ys));
            EXPECT_GT(countBytes(result, 0), 0u);
        }
    }
}

TEST_F(Fransen, SideFringeStopsAtTheFirstBorderSample) {
    ASSERT_TRUE(plugin);
    // A narrow picture whose side fringes overlap: where the left fringe has just covered the
    // start of the right one, the right one adds nothing in that row.
    const Rect narrow{0, 0, 30, 240};
    const Sliders sliders{20, 128, 255, 9, 0, 0, 0};
    const std::vector<int32_t> xs = kuvhost::coordinateRun(0, 30, 1), ys = kuvhost::coordinateRun(0, 240, 1);
    const MaskResult result = computeMask(*plugin, narrow, sliders, xs, ys);
    EXPECT_EQ(result.mask, predictedMask(narrow, sliders, xs, ys));
    const std::vector<uint8_t> runOn = predictedMask(narrow, sliders, xs, ys, false);
    EXPECT_GT(std::count(runOn.begin(), runOn.end(), 0), std::count(result.mask.begin(), result.mask.end(), 0));
    // S0 = 0 and fringes that stay at depth 0: no border at all.
    EXPECT_EQ(countBytes(computePictureMask(*plugin, {0, 0, 400, 200}, {0, 1, 1, 5, 0, 0, 0}), 0), 0u);
}

TEST_F(Fransen, ForcingComesAfterTheCorners) {
    ASSERT_TRUE(plugin);
    // The boxes of the unforced sliders are only Wb = 12 wide and high; with 1s they are the
    // same (100 / 2040 = 0), so the masks agree.
    expectMaskAsForced(*plugin, {0, 0, 200, 100}, {64, 0, 0, 128, 0, 0, 0}, {64, 1, 1, 128, 0, 0, 0});
    expectEmptyGridsStillForce(*plugin, {64, 0, 0, 128, 0, 0, 0}, {64, 1, 1, 128, 0, 0, 0});
    // On a picture 2040 high a variation of 1 widens the boxes by a pixel: sample (256, 256)
    // lies in the boxes of 1s but not in those of the unforced 0s, and the fringes there
    // (depths 256 − 1 … 256 + 1) hardly ever reach it.
    const Rect tall{0, 0, 1000, 2040};
    const std::vector<int32_t> xs{255, 256, 257, 500}, ys{255, 256, 257, 1000};
    const MaskResult late = computeMask(*plugin, tall, {64, 0, 0, 128, 0, 0, 0}, xs, ys);
    EXPECT_EQ(late.mask, predictedMask(tall, {64, 0, 0, 128, 0, 0, 0}, xs, ys));
    EXPECT_EQ(late.at(1, 1), 255);
    EXPECT_EQ(computeMask(*plugin, tall, {64, 1, 1, 128, 0, 0, 0}, xs, ys).at(1, 1), 0);
}

TEST_F(Fransen, GridsSampleTheSameFringes) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 300, 200};
    const MaskResult fine = expectCoarseGridsMatchFullGrid(*plugin, picture, kDefaults);
    EXPECT_EQ(computePictureMask(*plugin, picture, kDefaults).mask, fine.mask);
    const std::vector<int32_t> xs{-5, 0, 1, 150, 299, 300, 301};
    const std::vector<int32_t> ys{-1, 0, 3, 100, 199, 200};
    EXPECT_EQ(computeMask(*plugin, picture, kDefaults, xs, ys).mask,
              predictedMask(picture, kDefaults, xs, ys));
}

TEST_F(Fransen, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {{255, 255, 255, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}, std::nullopt);
}
