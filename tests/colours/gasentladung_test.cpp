#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{130, 50, 30, 20, 128, 128, 128};

struct Gasentladung : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("gasentladung");
};

}  // namespace

TEST_F(Gasentladung, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Gasentladung", 2432, 30, 0,
                                 {{{"Helligkeit", 1, 130},
                                   {"Farbzahl", 1, 50},
                                   {"St\xe4rke", 1, 30},
                                   {"Weichzeichner", 1, 20},
                                   {"Rotausgleich", 1, 128},
                                   {"Gr\xfcnausgleich", 1, 128},
                                   {"Blauausgleich", 1, 128}}}});
}

TEST_F(Gasentladung, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // The defaults blur with radius 0: the glow comes from the centre pixel itself.
    const ColourCase cases[] = {
        // A grey glows at (130 / 3) × 50 / 20 = 107 whatever its level; 30 / 255 of the way
        // back: 107 - 7 × 30 / 255 (toward zero) = 107, and 107 + 93 × 30 / 255 = 117.
        {kDefaults, {100, 100, 100, 1}, {107, 107, 107, 1}},
        {kDefaults, {200, 200, 200, 2}, {117, 117, 117, 2}},
        // E = 116, w = -73: glow 317 → 255, 67, -57 → 0; mixed back 249, 70, 5.
        {kDefaults, {200, 100, 50, 3}, {249, 70, 5, 3}},
        // Full glow.
        {{130, 50, 0, 20, 128, 128, 128}, {200, 100, 50, 0}, {255, 67, 0, 0}},
        // No stretch: the darkened softened pixel a × 30 / 255.
        {{130, 0, 30, 20, 128, 128, 128}, {200, 100, 50, 0}, {23, 11, 5, 0}},
        // Gains: 249 × 255 / 128 = 496 stores 255; 70 × 64 / 128 = 35; 0.
        {{130, 50, 30, 20, 255, 64, 0}, {200, 100, 50, 0}, {255, 35, 0, 0}},
        // Mixed all the way back, without the blur: the pixel itself.
        {{0, 0, 255, 0, 128, 128, 128}, {200, 100, 50, 4}, {200, 100, 50, 4}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Gasentladung, NeverWritesTheSliders) {
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid grid = patternedGrid(4, 3);
    Sliders zeros{};
    ASSERT_EQ(filterGrid(*plugin, grid, zeros), 0);
    EXPECT_EQ(zeros, Sliders{});
}
