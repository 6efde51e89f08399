#include <gtest/gtest.h>

#include "frame/random.h"
#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

// "Restfarbe" 255, "Helligkeit" 120, no blur, gains 128: only the grain changes a pixel.
constexpr Sliders kGrainOnly{255, 120, 30, 0, 128, 128, 128};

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
    // Every case is the first sample of a fresh thread: draw 41, w = -15, g = S2 × -15 / 30.
    const PixelCase cases[] = {
        // Defaults on a 1 × 1 grid (n = 3, a = p): E = 116; byte 0: 116 + 84 × 30 / 255 = 125,
        // × 128 / 120 = 133, - 15; byte 1: 116 - 480 / 255 = 115 (toward zero), 122, 107.
        {"defaults", {30, 128, 30, 30, 128, 128, 128}, {200, 100, 50, 9}, {118, 107, 101, 9}},
        // -1 × 30 / 255 truncates toward zero: E = 100 for all three bytes.
        {"toward zero", {30, 120, 0, 0, 128, 128, 128}, {99, 101, 101, 0}, {100, 100, 100, 0}},
        // No colour kept: grey 116 × 128 / 120 = 123 in every byte.
        {"grey", {0, 128, 0, 0, 128, 128, 128}, {200, 100, 50, 0}, {123, 123, 123, 0}},
        // Brightness 0 leaves the grain alone, here -15: black.
        {"dark", {30, 0, 30, 0, 128, 128, 128}, {200, 100, 50, 0}, {0, 0, 0, 0}},
        // Grain 255: 255 × -15 / 30 = -127.
        {"coarse grain", {255, 120, 255, 0, 128, 128, 128}, {200, 150, 127, 0}, {73, 23, 0, 0}},
        // Gain 255 saturates: 250 × 255 / 128 = 498 stores 255, not 242.
        {"gain", {255, 120, 0, 0, 255, 128, 64}, {250, 250, 250, 0}, {255, 250, 125, 0}},
    };
    expectPixels(*plugin, cases);
}

TEST_F(Schwarzweissfoto, GrainContinuesTheRunningSequence) {
    ASSERT_TRUE(plugin);
    // A first call without grain leaves the picture but takes one draw a sample; a second
    // call's grain continues after those 30 draws, sample by sample in row order.
    kuvhost::SampleGrid picture = patternedGrid(6, 5);
    kuvhost::SampleGrid grey = uniformGrid(7, 3, {128, 128, 128, 255});
    onFreshThread([&] {
        Sliders noGrain = kGrainOnly;
        noGrain[2] = 0;
        ASSERT_EQ(filterGrid(*plugin, picture, noGrain), 0);
        Sliders grain = kGrainOnly;
        ASSERT_EQ(filterGrid(*plugin, grey, grain), 0);
    });
    EXPECT_EQ(picture.dest, picture.source);

    std::vector<int32_t> draws;
    onFreshThread([&] {
        for (int k = 0; k < 30; ++k) kuv::rand();
        for (int k = 0; k < 21; ++k) draws.push_back(kuv::randomInRange(-15, 15));
    });
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 7; ++column) {
            const auto value = static_cast<uint8_t>(128 + draws[row * 7 + column]);
            EXPECT_EQ(destPixelOf(grey, row, column), (Pixel{value, value, value, 255}))
                << "row " << row << ", column " << column;
        }
}
