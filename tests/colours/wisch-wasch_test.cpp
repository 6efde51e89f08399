/*
 * Tests the plugin wisch-wasch, which fetches a whole pixel from a random place in a window around
 * the sample and then tints its first three bytes. Sliders 0 to 3 set the four sides of the
 * window, 4 to 6 the tints. The function smeared repeats this with the shared generator as the
 * reference, and has to match the plugin's two draws per sample in number and order. Tints, tiny
 * windows and mask blending are checked against fixed values instead.
 */
#include <gtest/gtest.h>

#include "frame/pixels.h"
#include "frame/random.h"
#include "frame/values.h"
#include "tests/support/draw_checks.h"

using namespace kuvtest;

namespace {

// Empty windows and neutral tints of 128 leave the picture as it is, while both draws per sample
// still take place.
constexpr Sliders kDefaults{0, 0, 0, 0, 128, 128, 128};

// Per sample the vertical offset is drawn first, each a fifth of its draw; then the fetched
// pixel is tinted.
std::vector<uint8_t> smeared(kuvhost::SampleGrid& grid, const Sliders& s, bool maskEnabled) {
    return modelPaint(grid, maskEnabled, [&](int32_t row, int32_t column) {
        // The offset points to where the pixel is read: on ascending coordinates slider 2 reaches
        // toward later rows and slider 3 toward earlier ones. The division truncates toward zero,
        // so a draw of 255 gives 51 and one of -9 gives -1.
        const int32_t dy = kuv::randomInRange(-s[3], s[2]) / 5;
        const int32_t dx = kuv::randomInRange(-s[1], s[0]) / 5;
        const kuv::GridPlace from = kuv::fetchPlace(grid.geometry, column, row, dx, dy);
        const uint8_t* pixel = grid.sourcePixel(from.row, from.column);
        return std::array<int32_t, 3>{kuv::applyChannelOffset(pixel[0], s[4]),
                                      kuv::applyChannelOffset(pixel[1], s[5]),
                                      kuv::applyChannelOffset(pixel[2], s[6])};
    });
}

struct WischWasch : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("wisch-wasch");
    const std::vector<int32_t> xs = kuvhost::coordinateRun(0, 12, 1), ys = kuvhost::coordinateRun(0, 9, 1);
};

}  // namespace

TEST_F(WischWasch, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Wisch-Wasch", 448, 52, 20,
                                 {{{"Links-Wisch", 1, 0},
                                   {"Rechts-Wasch", 1, 0},
                                   {"Oben-Wisch", 1, 0},
                                   {"Unten-Wasch", 1, 0},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128}}}});
    // No stepping of its own, yet the part size of a strip.
    expectStepping(*plugin, false, 6500);
}

TEST_F(WischWasch, TintsEachByte) {
    ASSERT_TRUE(plugin);
    // Without a window the pixel is its own smear.
    const ColourCase cases[] = {
        {kDefaults, {200, 100, 50, 6}, {200, 100, 50}},
        {{0, 0, 0, 0, 255, 128, 0}, {200, 100, 50, 6}, {255, 100, 0}},
        {{0, 0, 0, 0, 130, 120, 140}, {200, 100, 50, 6}, {204, 84, 74}},
    };
    // A tint adds twice the slider's distance from 128 and clamps to 0 .. 255: 130 turns 200 into
    // 204, 120 turns 100 into 84, and 255 makes 200 + 254, stored as 255.
    expectColourCases(*plugin, cases);
}

TEST_F(WischWasch, WindowsBelowFiveNeverMove) {
    ASSERT_TRUE(plugin);
    // Draws of -4 .. 4 are 0 after the division by 5.
    kuvhost::SampleGrid grid = pictureGrid(xs, ys);
    paintOnce(*plugin, grid, {4, 4, 4, 4, 128, 128, 128});
    EXPECT_TRUE(grid.dest == grid.source);
}

TEST_F(WischWasch, SequenceRunsOnAcrossCallsAndStartsOnEveryThread) {
    ASSERT_TRUE(plugin);
    // The defaults draw two numbers a sample; then a lopsided window, 0 .. 51 columns to the
    // right and -20 .. 2 rows.
    expectSequenceRunsOn(*plugin, xs, ys, kDefaults, {255, 0, 10, 100, 128, 140, 100}, smeared);
    expectThreadsStartAfresh(*plugin, xs, ys, {30, 60, 90, 120, 128, 128, 128}, smeared);
}

TEST_F(WischWasch, MaskedCoarseAndUnevenGrids) {
    ASSERT_TRUE(plugin);
    using kuvhost::coordinateRun;
    // In "one sample" the window has no effect, since the only pixel is fetched whatever is drawn;
    // what remains is the tint and the mask.
    const DrawCase cases[] = {
        {"masked", xs, ys, 4, true, {40, 40, 40, 40, 200, 60, 128}},
        {"3 bytes", xs, ys, 3, false, {255, 255, 255, 255, 128, 128, 128}},
        {"3 bytes masked", xs, ys, 3, true, {20, 0, 0, 20, 0, 255, 129}},
        {"step 2", coordinateRun(0, 40, 2), coordinateRun(0, 30, 2), 4, false, {30, 30, 30, 30, 128, 128, 128}},
        {"step 3 masked", coordinateRun(0, 60, 3), coordinateRun(0, 27, 3), 4, true, {60, 0, 60, 0, 90, 128, 170}},
        {"step 0", {9, 9, 9, 9, 9}, {1, 2, 3}, 4, false, {20, 20, 20, 20, 128, 128, 128}},
        {"descending", {40, 30, 20, 10, 0}, {50, 45, 40, 35}, 4, true, {255, 0, 255, 0, 128, 128, 128}},
        {"inner range masked", xs, ys, 4, true, {30, 30, 30, 30, 128, 128, 128}, true},
        {"one sample", {5}, {5}, 4, true, {255, 255, 255, 255, 255, 0, 128}},
    };
    expectDrawsAsModel(*plugin, cases, smeared);
}

TEST_F(WischWasch, MaskBlendsWithTheUntintedCentre) {
    ASSERT_TRUE(plugin);
    // The tinted pixel is (255, 0, 50), from 200 + 144, 100 - 136 and 50 + 0, while the blend
    // partner keeps the source bytes (200, 100, 50).
    expectMaskBlend(*plugin, {9, 9, 9, 9, 200, 60, 128}, {200, 100, 50, 77}, {200, 100, 50});
}
