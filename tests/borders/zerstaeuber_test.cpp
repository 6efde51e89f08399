#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "frame/random.h"
#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{51, 128, 75, 237, 42, 128, 192};

struct Zerstaeuber : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("zerstaeuber");
};

// Runs `body` on a thread of its own: there the plug-in's generator and the frame's one in
// this test both start from their initial state.
template <typename Body>
void onFreshThread(Body&& body) {
    std::thread thread(std::forward<Body>(body));
    thread.join();
}

// The spray predicted with this thread's generator, which stands where the plug-in's does.
std::vector<uint8_t> predictedMask(Rect p, const Sliders& sliders, const std::vector<int32_t>& xs,
                                   const std::vector<int32_t>& ys) {
    const float extent = static_cast<float>(std::max(p.bottom - p.top, p.right - p.left));
    const float bandWidth = static_cast<float>(sliders[0]) * extent * 0.003921568859368563f;
    const double density = (255 - sliders[1]) * static_cast<double>(0.003921568859368563f) + 1.0;
    const size_t columns = xs.size();
    std::vector<uint8_t> mask(columns * ys.size(), 255);
    for (size_t row = 0; row < ys.size(); ++row)
        for (size_t column = 0; column < columns; ++column) {
            const int32_t x = xs[column], y = ys[row];
            const int32_t d = std::min({x - p.left, p.right - x, y - p.top, p.bottom - y});
            if (d + (x + y) % 6 >= bandWidth) continue;
            const int32_t r = kuv::rand();
            if (bandWidth == 0.0f || !(d / bandWidth * 32767.0 < density * r)) continue;
            mask[row * columns + column] = 0;
            if (row > 0 && column > 0) {
                mask[row * columns + column - 1] = 0;
                mask[(row - 1) * columns + column] = 0;
                mask[(row - 1) * columns + column - 1] = 0;
            }
        }
    return mask;
}

}  // namespace

TEST_F(Zerstaeuber, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Zerst\xe4uber", 0x680, 30, 0,
                                 {{{"Randbreite", 1, 51},
                                   {"Punktdichte", 1, 128},
                                   {"ANZAHL", 0, 75},
                                   {"ROTATION", 0, 237},
                                   {"ECKEN", 0, 42},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 192}}}});
}

TEST_F(Zerstaeuber, CallsContinueTheRunningSequence) {
    ASSERT_TRUE(plugin);
    const Rect picture{-20, 10, 180, 130};
    const std::vector<int32_t> xs = kuvhost::coordinateRun(-20, 180, 1);
    const std::vector<int32_t> ys = kuvhost::coordinateRun(10, 130, 1);
    onFreshThread([&] {
        // The first call on a thread starts where every process starts.
        const MaskResult first = computeMask(*plugin, picture, kDefaults, xs, ys);
        EXPECT_EQ(first.mask, predictedMask(picture, kDefaults, xs, ys));
        const MaskResult second = computeMask(*plugin, picture, kDefaults, xs, ys);
        EXPECT_EQ(second.mask, predictedMask(picture, kDefaults, xs, ys));
        EXPECT_NE(first.mask, second.mask);
        EXPECT_GT(countBytes(first, 0), 0u);
        EXPECT_EQ(first.sliders, kDefaults);
    });
}

TEST_F(Zerstaeuber, SlidersAndGridsShapeTheBand) {
    ASSERT_TRUE(plugin);
    struct Case {
        Rect picture;
        Sliders sliders;
        int32_t step;
    };
    const Case cases[] = {
        // The whole picture is band; the dots thin out less with S1 = 0.
        {{0, 0, 60, 40}, {255, 0, 0, 0, 0, 0, 0}, 1},
        {{0, 0, 60, 40}, {255, 255, 0, 0, 0, 0, 0}, 1},
        // A coarse grid and one of a single row.
        {{0, 0, 300, 200}, kDefaults, 3},
        {{0, 0, 300, 1}, {200, 100, 0, 0, 0, 0, 0}, 1},
        // Negative sums of coordinates stagger the band the other way.
        {{-90, -70, -10, -5}, {128, 60, 0, 0, 0, 0, 0}, 1},
    };
    onFreshThread([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "S0 " << int(c.sliders[0]) << " step " << c.step);
            const std::vector<int32_t> xs = kuvhost::coordinateRun(c.picture.left, c.picture.right, c.step);
            const std::vector<int32_t> ys = kuvhost::coordinateRun(c.picture.top, c.picture.bottom, c.step);
            EXPECT_EQ(computeMask(*plugin, c.picture, c.sliders, xs, ys).mask,
                      predictedMask(c.picture, c.sliders, xs, ys));
        }
    });
}

TEST_F(Zerstaeuber, EdgeSamplesAreDots) {
    ASSERT_TRUE(plugin);
    // d = 0 is a dot unless its number is 0: the left column and top row of a full band.
    onFreshThread([&] {
        const MaskResult result = computePictureMask(*plugin, {0, 0, 50, 50}, {255, 128, 0, 0, 0, 0, 0});
        for (int32_t k = 0; k < 50; ++k) {
            EXPECT_EQ(result.at(0, k), 0) << k;
            EXPECT_EQ(result.at(k, 0), 0) << k;
        }
    });
}

TEST_F(Zerstaeuber, NoBandWidthSpraysNothing) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 100, 80};
    const std::vector<int32_t> xs = kuvhost::coordinateRun(0, 100, 1);
    const std::vector<int32_t> ys = kuvhost::coordinateRun(0, 80, 1);
    onFreshThread([&] {
        // S0 = 0: every sample shows and none draws a number.
        EXPECT_EQ(countBytes(computeMask(*plugin, picture, {0, 128, 0, 0, 0, 0, 0}, xs, ys), 255),
                  xs.size() * ys.size());
        // An empty picture has no band either; samples with d + s below 0 (here all but the
        // origin's diagonal) draw their number but still show, where a band of width 0 would
        // divide by it.
        const std::vector<int32_t> outside{-3, -2, -1, 0};
        const MaskResult empty = computeMask(*plugin, {0, 0, 0, 0}, kDefaults, outside, outside);
        EXPECT_EQ(countBytes(empty, 255), 16u);
        for (int k = 0; k < 15; ++k) kuv::rand();
        // The next call continues after those 15 numbers.
        EXPECT_EQ(computeMask(*plugin, picture, kDefaults, xs, ys).mask,
                  predictedMask(picture, kDefaults, xs, ys));
    });
}

// S0 = 51 on a 640-wide picture: 51 × 640 / 255 is 128 and a hair more, which single
// precision rounds to 128 exactly. At (128, 202) d = 128 and (x + y) % 6 = 0, so the sample
// lies on the band's inner edge, shows and draws no number; in doubles it would be band and
// draw one, shifting every dot of the next call.
TEST_F(Zerstaeuber, BandWidthIsRoundedToSingle) {
    ASSERT_TRUE(plugin);
    onFreshThread([&] {
        const Rect picture{0, 0, 640, 640};
        EXPECT_EQ(computeMask(*plugin, picture, kDefaults, {128}, {202}).mask, std::vector<uint8_t>{255});
        const std::vector<int32_t> band = kuvhost::coordinateRun(0, 90, 1);
        EXPECT_EQ(computeMask(*plugin, picture, kDefaults, band, band).mask,
                  predictedMask(picture, kDefaults, band, band));
    });
}

TEST_F(Zerstaeuber, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {{255, 0, 0, 0, 0, 0, 0}, {0, 255, 0, 0, 0, 0, 0}}, std::nullopt);
}
