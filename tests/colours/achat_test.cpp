#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

struct Achat : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("achat");
};

}  // namespace

TEST_F(Achat, Declarations) {
    ASSERT_TRUE(plugin);
    // A margin of 30, although the class word lacks the margin bit.
    expectDeclarations(*plugin, {"Color: Achat", 256, 30, 0,
                                 {{{"Maserung", 1, 100},
                                   {"Abstufung", 1, 100},
                                   {"Helligkeit", 1, 128},
                                   {"Dichte", 1, 200},
                                   {"Rotausgleich", 1, 128},
                                   {"Gr\xfcnausgleich", 1, 128},
                                   {"Blauausgleich", 1, 128}}}});
}

TEST_F(Achat, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // On a 1 × 1 grid the blurred pixel is the pixel, whatever the radius.
    const ColourCase cases[] = {
        // Z = 60, H = I = 60: each byte a third of the way toward 60.
        {{0, 0, 1, 1, 128, 128, 128}, {10, 20, 30, 5}, {26, 33, 40, 5}},
        // H = 56: every byte gains Z mod 7 = 4.
        {{0, 0, 7, 1, 128, 128, 128}, {10, 20, 30, 0}, {30, 37, 44, 0}},
        // I = 50 as well.
        {{0, 0, 7, 50, 128, 128, 128}, {10, 20, 30, 0}, {27, 34, 40, 0}},
        // I = 0: the third of -10 truncates toward zero to -3, so byte 0 keeps 7.
        {{0, 0, 1, 255, 128, 128, 128}, {10, 20, 30, 0}, {7, 14, 20, 0}},
        // The sum wraps: 255 gives 141, 258 gives Z = 2 and 58.
        {{0, 0, 1, 1, 128, 128, 128}, {85, 85, 85, 0}, {141, 141, 141, 0}},
        {{0, 0, 1, 1, 128, 128, 128}, {86, 86, 86, 0}, {58, 58, 58, 0}},
        // Defaults: Z = 104, H = I = 0, steps of 101: 171, 184, 198 all come out 168.
        {{100, 100, 128, 200, 128, 128, 128}, {100, 120, 140, 0}, {168, 168, 168, 0}},
        // Gains: 141 × 255 / 128 = 280 saturates; 141 × 64 / 128 = 70.
        {{0, 0, 1, 1, 255, 64, 0}, {85, 85, 85, 0}, {255, 70, 0, 0}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Achat, ForcesModulusAndQuantiserAtEverySample) {
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid grid = uniformGrid(3, 2, {10, 20, 30, 0});
    Sliders sliders = {0, 0, 0, 0, 128, 128, 128};
    ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
    EXPECT_EQ(sliders, (Sliders{0, 0, 1, 1, 128, 128, 128}));
    EXPECT_EQ(destPixelOf(grid, 1, 2), (Pixel{26, 33, 40, 0}));
    EXPECT_EQ(slidersAfterEmptyRange(*plugin, {0, 0, 2, 2}, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 1, 1}),
              (Sliders{}));
}
