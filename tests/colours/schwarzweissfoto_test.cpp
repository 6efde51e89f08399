#include <gtest/gtest.h>

#include "frame/random.h"
#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

// "Restfarbe" 255, "Helligkeit" 120, no blur, gains 128: the picture as it is but for the
// grain that S2 adds.
constexpr Sliders kGrainOnly{255, 120, 0, 0, 128, 128, 128};

struct Schwarzweissfoto : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("schwarzweissfoto");
};

}  // namespace

TEST_F(Schwarzweissfoto, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Schwarzwei\xdf" "foto", 384, 30, 0,
                                 {{{"Restfarbe", 1, 30},
                                   {"Helligkeit", 1, 128},
                                   {"K\xf6rnung", 1, 30},
                                   {"Weichzeichner", 1, 30},
                                   {"Ausgleich Rot", 1, 128},
                                   {"Ausgleich Gr\xfcn", 1, 128},
                                   {"Ausgleich Blau", 1, 128}}}});
}

TEST_F(Schwarzweissfoto, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // Without grain, on a 1 × 1 grid (n = 3, a = p).
    const ColourCase cases[] = {
        // -1 × 30 / 255 truncates toward zero: E = 100 for all three bytes.
        {{30, 120, 0, 0, 128, 128, 128}, {99, 101, 101, 7}, {100, 100, 100, 7}},
        // No colour kept: grey 116 × 128 / 120 = 123 in every byte.
        {{0, 128, 0, 0, 128, 128, 128}, {200, 100, 50, 0}, {123, 123, 123, 0}},
        // Brightness 0: black.
        {{30, 0, 0, 0, 128, 128, 128}, {200, 100, 50, 0}, {0, 0, 0, 0}},
        // Gain 255 saturates: 250 × 255 / 128 = 498 stores 255, not 242.
        {{255, 120, 0, 0, 255, 128, 64}, {250, 250, 250, 0}, {255, 250, 125, 0}},
    };
    expectColourCases(*plugin, cases);

    // With grain, as the first sample of a fresh thread: draw 41, w = -15, g = S2 × -15 / 30.
    const ColourCase grainy[] = {
        // Defaults: E = 116; byte 0: 116 + 84 × 30 / 255 = 125, × 128 / 120 = 133, - 15;
        // byte 1: 116 - 480 / 255 = 115 (toward zero), 122, 107.
        {{30, 128, 30, 30, 128, 128, 128}, {200, 100, 50, 9}, {118, 107, 101, 9}},
        // Brightness 0 leaves the grain alone, here -15: black.
        {{30, 0, 30, 0, 128, 128, 128}, {200, 100, 50, 0}, {0, 0, 0, 0}},
        // Grain 255: 255 × -15 / 30 = -127.
        {{255, 120, 255, 0, 128, 128, 128}, {200, 150, 127, 0}, {73, 23, 0, 0}},
    };
    for (const ColourCase& c : grainy) {
        SCOPED_TRACE(describe(c.sliders) + ", " + describe(c.source));
        Pixel painted{};
        onFreshThread([&] { painted = filterPixel(*plugin, c.source, c.sliders); });
        EXPECT_EQ(painted, c.expected);
    }
}

TEST_F(Schwarzweissfoto, GrainContinuesTheRunningSequence) {
    ASSERT_TRUE(plugin);
    // A first call without grain leaves the picture but takes one draw a sample; a second
    // call's grain continues after those 30 draws, sample by sample in row order.
    for (uint8_t grainSlider : {30, 255}) {
        SCOPED_TRACE("grain " + std::to_string(grainSlider));
        kuvhost::SampleGrid picture = patternedGrid(6, 5);
        kuvhost::SampleGrid grey = uniformGrid(7, 3, {128, 128, 128, 255});
        onFreshThread([&] {
            Sliders sliders = kGrainOnly;
            sliders[2] = 0;
            ASSERT_EQ(filterGrid(*plugin, picture, sliders), 0);
            sliders[2] = grainSlider;
            ASSERT_EQ(filterGrid(*plugin, grey, sliders), 0);
        });
        EXPECT_EQ(picture.dest, picture.source);

        std::vector<int32_t> draws;
        onFreshThread([&] {
            for (int k = 0; k < 30; ++k) kuv::rand();
            for (int k = 0; k < 21; ++k) draws.push_back(kuv::randomInRange(-15, 15));
        });
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 7; ++column) {
                const int32_t grain = grainSlider * draws[row * 7 + column] / 30;
                const auto value = static_cast<uint8_t>(std::clamp(128 + grain, 0, 255));
                EXPECT_EQ(destPixelOf(grey, row, column), (Pixel{value, value, value, 255}))
                    << "row " << row << ", column " << column;
            }
    }
}
