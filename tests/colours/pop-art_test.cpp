#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

struct PopArt : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("pop-art");
};

}  // namespace

TEST_F(PopArt, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Pop Art", 384, 30, 0,
                                 {{{"Helligkeit", 1, 128},
                                   {"Kanaltausch", 1, 128},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128},
                                   {"Weichzeichner", 1, 128},
                                   {"Schattenst\xe4rke", 0, 100}}}});
}

TEST_F(PopArt, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // On a 1 × 1 grid the blurred pixel is the pixel. For (250, 220, 40) with the rotation
    // 2, 0, 1 (S1 100 … 149): t0 = 40 × 210 × 128 / 6000 = 179, t1 = 250 × 180 × … → 255,
    // t2 = |220 × -30 × 128 / 6000| = 140 (toward zero, not 141); E = 140.
    const Pixel kDisc{250, 220, 40, 33};
    const ColourCase cases[] = {
        // Pulled 128 / 30 of the way toward E: 179 - 166 = 13, 255 - 490, 140; folded, less 50.
        {{128, 128, 128, 128, 128, 128, 100}, kDisc, {0, 185, 90, 33}},
        // S1 and S1 + 150 rotate alike.
        {{128, 100, 128, 128, 128, 128, 100}, kDisc, {0, 185, 90, 33}},
        {{128, 250, 128, 128, 128, 128, 100}, kDisc, {0, 185, 90, 33}},
        // A pull of 30 sets every term to E, 60 mirrors it about E.
        {{128, 128, 30, 30, 30, 0, 100}, kDisc, {90, 90, 90, 33}},
        {{128, 128, 60, 60, 60, 0, 100}, kDisc, {51, 0, 90, 33}},
        // Rotation 0, 1, 2: a pure red keeps only t0 = 255 (the zero weights silence the rest).
        {{128, 0, 0, 0, 0, 0, 100}, {255, 0, 0, 0}, {205, 0, 0, 0}},
        // No gain, or a grey: every term is 0.
        {{0, 0, 0, 0, 0, 0, 100}, {255, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 0, 0, 0, 0, 0, 100}, {90, 90, 90, 0}, {0, 0, 0, 0}},
        // Quotients of exactly 100 and -85: 200 × 30 × 100 / 6000 and 170 × -30 × 100 / 6000.
        {{100, 0, 0, 0, 0, 0, 100}, {200, 170, 170, 7}, {50, 0, 35, 7}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(PopArt, WeightsAreCentreBytesDifferencesBlurred) {
    ASSERT_TRUE(plugin);
    // a = (200, 220, 40), the weights 40, 250, 220 from the centre: t0 = 40 × 160 × 128 / 6000
    // = 136, t1 → 255, t2 = 220 × 20 × 128 / 6000 = 93; pulled: 136 - 183, 255 - 691, 93.
    EXPECT_EQ(paintMiddleOfThree(*plugin, {50, 220, 40, 0}, {250, 220, 40, 61}, {0, 0, 0, 0},
                                 {128, 128, 128, 128, 128, 26, 100}),
              (Pixel{0, 255, 43, 61}));
}
