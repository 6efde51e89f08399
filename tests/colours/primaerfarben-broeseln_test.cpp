/*
 * Tests the plugin primaerfarben-broeseln, which fetches the first three bytes of each pixel from
 * separately drawn random places nearby. The model crumbled makes the same draws from the shared
 * generator and is handed to the shared checks as the reference for the plugin's output. Both
 * sides must take equally many draws in the same order, since one too many or too few would shift
 * the numbers of the samples after it. The tests without the model look at which bytes change, at
 * mask blending and at painting in strips.
 */
#include <gtest/gtest.h>

#include "frame/pixels.h"
#include "frame/random.h"
#include "tests/support/draw_checks.h"

using namespace kuvtest;

namespace {

// Ranges of 0 leave each byte at its own sample but still use up draws, because randomInRange
// consumes a number even when both bounds are equal.
constexpr Sliders kDefaults{0, 0, 0, 0, 0, 0, 0};

// Per sample and channel the vertical offset is drawn first, then the horizontal one.
std::vector<uint8_t> crumbled(kuvhost::SampleGrid& grid, const Sliders& s, bool maskEnabled) {
    return modelPaint(grid, maskEnabled, [&](int32_t row, int32_t column) {
        std::array<int32_t, 3> bytes{};
        for (int k = 0; k < 3; ++k) {
            // Slider 2k is horizontal and 2k + 1 vertical: for byte 1, dy lies within ±s[3] and dx
            // within ±s[2]. Reordering these draws would hand the numbers to other offsets.
            const int32_t dy = kuv::randomInRange(-s[2 * k + 1], s[2 * k + 1]);
            const int32_t dx = kuv::randomInRange(-s[2 * k], s[2 * k]);
            const kuv::GridPlace from = kuv::fetchPlace(grid.geometry, column, row, dx, dy);
            bytes[k] = grid.sourcePixel(from.row, from.column)[k];
        }
        return bytes;
    });
}

struct PrimaerfarbenBroeseln : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("primaerfarben-broeseln");
    const std::vector<int32_t> xs = kuvhost::coordinateRun(0, 12, 1), ys = kuvhost::coordinateRun(0, 9, 1);
};

}  // namespace

TEST_F(PrimaerfarbenBroeseln, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Prim\xe4rfarben br\xf6seln", 448, 52, 20,
                                 {{{"Rot horizontal", 1, 0},
                                   {"Rot vertikal", 1, 0},
                                   {"Gr\xfcn horizontal", 1, 0},
                                   {"Gr\xfcn vertikal", 1, 0},
                                   {"Blau horizontal", 1, 0},
                                   {"Blau vertikal", 1, 0},
                                   {"SCHATTENSTAERKE", 0, 0}}}});
    expectStepping(*plugin, true, 6500);
}

TEST_F(PrimaerfarbenBroeseln, EachSliderPairScattersItsOwnByte) {
    ASSERT_TRUE(plugin);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "pair of byte " << k);
        Sliders sliders = kDefaults;
        sliders[2 * k] = sliders[2 * k + 1] = 255;
        kuvhost::SampleGrid grid = pictureGrid(xs, ys);
        paintOnce(*plugin, grid, sliders);
        int32_t moved = 0, others = 0;
        for (int32_t row = 0; row < 9; ++row)
            for (int32_t column = 0; column < 12; ++column)
                for (int byte = 0; byte < 4; ++byte) {
                    const bool same = destPixelOf(grid, row, column)[byte] == grid.sourcePixel(row, column)[byte];
                    (byte == k ? moved : others) += !same;
                }
        // No exact count is asked for: a draw can land on the sample itself or on one with an
        // equal byte.
        EXPECT_GT(moved, 0);
        // The other two pairs have range 0, so their bytes must stay put; byte 3 is counted here
        // too.
        EXPECT_EQ(others, 0);
    }
}

TEST_F(PrimaerfarbenBroeseln, SequenceRunsOnAcrossCallsAndStartsOnEveryThread) {
    ASSERT_TRUE(plugin);
    // The defaults draw six numbers a sample, so the second call starts 6 × 108 numbers on.
    expectSequenceRunsOn(*plugin, xs, ys, kDefaults, {30, 10, 0, 52, 255, 3, 0}, crumbled);
    expectThreadsStartAfresh(*plugin, xs, ys, {20, 40, 60, 5, 1, 255, 0}, crumbled);
}

TEST_F(PrimaerfarbenBroeseln, MaskedCoarseAndUnevenGrids) {
    ASSERT_TRUE(plugin);
    using kuvhost::coordinateRun;
    // In "step 0" the first two columns coincide, and a step of 1 is used instead. In "one sample"
    // an offset of any size is clamped back to the only sample.
    const DrawCase cases[] = {
        {"masked", xs, ys, 4, true, {6, 6, 0, 9, 40, 2, 0}},
        {"3 bytes", xs, ys, 3, false, {6, 6, 0, 9, 40, 2, 0}},
        {"3 bytes masked", xs, ys, 3, true, {255, 255, 255, 255, 255, 255, 0}},
        {"step 2", coordinateRun(0, 40, 2), coordinateRun(0, 30, 2), 4, false, {1, 1, 3, 3, 20, 20, 0}},
        {"step 3 masked", coordinateRun(0, 60, 3), coordinateRun(0, 27, 3), 4, true, {7, 7, 2, 2, 60, 0, 0}},
        {"step 0", {9, 9, 9, 9, 9}, {1, 2, 3}, 4, false, {3, 3, 2, 2, 1, 1, 0}},
        {"descending", {40, 30, 20, 10, 0}, {50, 45, 40, 35}, 4, true, {40, 12, 0, 20, 255, 255, 0}},
        {"inner range masked", xs, ys, 4, true, {30, 30, 30, 30, 30, 30, 0}, true},
        {"one sample", {5}, {5}, 4, true, {255, 255, 255, 255, 255, 255, 0}},
    };
    expectDrawsAsModel(*plugin, cases, crumbled);
}

TEST_F(PrimaerfarbenBroeseln, MaskBlendsWithTheCentre) {
    ASSERT_TRUE(plugin);
    // A uniform picture shows the blend whatever the draws.
    expectMaskBlend(*plugin, {9, 9, 9, 9, 9, 9, 0}, {200, 100, 50, 77}, {200, 100, 50});
}

TEST_F(PrimaerfarbenBroeseln, StripsWithMarginsPaintAsOneCall) {
    ASSERT_TRUE(plugin);
    // Ranges up to the margin keep every scattered byte inside the strip's source area.
    const Sliders sliders{52, 52, 10, 40, 0, 52, 0};
    // The largest slider equals the margin. A wider range could reach past a strip's source area,
    // where clamping picks another sample than painting the whole would.
    expectStripsPaintAsWhole(*plugin, sliders, {.margin = 52, .maskEnabled = true});
    expectStripsPaintAsWhole(*plugin, sliders, {.step = 2, .margin = 52, .pixelBytes = 3});
}
