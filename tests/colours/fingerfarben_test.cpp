#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

struct Fingerfarben : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("fingerfarben");
};

}  // namespace

TEST_F(Fingerfarben, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Fingerfarben", 384, 30, 0,
                                 {{{"St\xe4rke", 1, 128},
                                   {"Rot-Kanal", 1, 128},
                                   {"Gr\xfcn-Kanal", 1, 128},
                                   {"Blau-Kanal", 1, 128},
                                   {"Weichzeichner", 1, 128},
                                   {"ZIRKOL", 0, 100},
                                   {"SCHATTENSTAERKE", 0, 100}}}});
}

TEST_F(Fingerfarben, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // On a 1 × 1 grid the blurred pixel is the pixel.
    const ColourCase cases[] = {
        // u0 = 20000 / 129 = 155, u1 = 38, u2 = 77; F = 78, G = 117, I = 39: only G - I > 0.
        {{15, 128, 128, 128, 128, 100, 100}, {200, 100, 50, 8}, {0, 117, 0, 8}},
        // No gain, or a grey with equal divisors: all contrasts vanish.
        {{0, 128, 128, 128, 128, 100, 100}, {200, 100, 50, 0}, {0, 0, 0, 0}},
        {{255, 90, 90, 90, 128, 100, 100}, {140, 140, 140, 0}, {0, 0, 0, 0}},
        // Divisor 2: u0 = 600 / 2 saturates at 255; u1 = 1, u2 = 2; G - I = 253.
        {{10, 128, 128, 255, 0, 100, 100}, {30, 20, 10, 0}, {0, 253, 0, 0}},
        // Divisor 257: 255 × 255 / 257 = 253 against two saturated products.
        {{100, 0, 255, 255, 0, 100, 100}, {255, 255, 255, 0}, {0, 0, 20, 0}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Fingerfarben, ProductsOfTheBlurredChannels) {
    ASSERT_TRUE(plugin);
    // a = (150, 100, 50); u = 116, 38, 58; F = 58, G = 78, I = 20.
    EXPECT_EQ(paintMiddleOfThree(*plugin, {0, 100, 50, 0}, {200, 100, 50, 62}, {255, 255, 255, 0},
                                 {10, 128, 128, 128, 26, 100, 100}),
              (Pixel{0, 58, 0, 62}));
}
