#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{100, 100, 1, 85, 43, 86, 128};

struct Kacheln : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("kacheln");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Kacheln, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Kacheln", 316, 0, 0,
                                 {{{"H\xf6he", 1, 100},
                                   {"Breite", 1, 100},
                                   {"BLAU", 0, 1},
                                   {"RESTFARBE", 0, 85},
                                   {"Rot", 1, 43},
                                   {"Gr\xfcn", 1, 86},
                                   {"Blau", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Kacheln, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // k0 = k1 = 3: p = fixedSineShifted(150) × fixedSine(300) = 548 × 987; g = 193, w = 222.
        {kDefaults, 100, 50, {23, 0, 222, 255}},
        // S0, S1 49 still give k = 1; 50 gives 2; 255 gives 6.
        {{49, 49, 1, 85, 128, 128, 128}, 100, 50, {60, 0, 43, 255}},
        {{50, 50, 1, 85, 128, 128, 128}, 100, 50, {16, 0, 77, 255}},
        {{255, 255, 1, 85, 128, 128, 128}, 100, 50, {96, 0, 4, 255}},
        // k0 ≠ k1, so taking the frequency or divisor from the wrong slider shows.
        // k0 = 3, k1 = 1: p = fixedSineShifted(50) × fixedSine(300) = 946 × 987 = 933702;
        // p / 3 = 311234, / 3 = 103744, % 256 gives g = 64; 311234 / 120 = 2593 gives w = 33.
        {{120, 30, 1, 85, 128, 128, 128}, 100, 50, {64, 0, 33, 255}},
        // k0 = 1, k1 = 3: p = fixedSineShifted(150) × fixedSine(100) = 548 × 590 = 323320;
        // g = 323320 % 256 = 248; 323320 / 120 = 2694 gives w = 134.
        {{30, 120, 1, 85, 128, 128, 128}, 100, 50, {248, 0, 134, 255}},
        // p = 0 on the column X = 0 and the rows k1 × Y ≡ 242: every byte is 2 × 200 − 256.
        {{100, 100, 1, 85, 200, 200, 200}, 0, 77, {144, 144, 144, 255}},
        {{100, 100, 1, 85, 200, 200, 200}, 333, (242 + 1024) / 3, {144, 144, 144, 255}},
    };
    expectSamples(*plugin, picture, cases, SlidersAfter::Unchanged);
}

TEST_F(Kacheln, ForcesHeightAndWidthButNotTheUnreadSliders) {
    ASSERT_TRUE(plugin);
    // 0 paints as 1 (k = 1 for both); S2 and S3 are neither read nor forced.
    Sliders forced{0, 0, 0, 0, 128, 128, 128}, ones{1, 1, 255, 255, 128, 128, 128};
    EXPECT_EQ(paintSample(*plugin, picture, forced, 100, 50), paintSample(*plugin, picture, ones, 100, 50));
    EXPECT_EQ(forced, (Sliders{1, 1, 0, 0, 128, 128, 128}));

    // A call without samples forces S0 only: S1 is forced sample by sample.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, kUnsetPicture, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 2});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 0);
}

TEST_F(Kacheln, GreenAndBlueCarryOppositeHalvesOfTheProduct) {
    ASSERT_TRUE(plugin);
    // Across negative coordinates, with a coarse grid showing the sampled pixels.
    const Sliders sliders{160, 60, 1, 85, 128, 128, 128};
    const kuvhost::RenderResult fine =
        expectCoarseGridMatchesFineRender(*plugin, {-512, -256, 512, 256}, sliders, 2);
    int32_t green = 0, blue = 0;
    for (size_t k = 0; k < fine.picture.rgb.size(); k += 3) {
        ASSERT_FALSE(fine.picture.rgb[k + 1] > 0 && fine.picture.rgb[k + 2] > 0) << k / 3;
        green += fine.picture.rgb[k + 1] > 0;
        blue += fine.picture.rgb[k + 2] > 0;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(blue, 0);
}

TEST_F(Kacheln, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{0, 0, 0, 23, 0, 222}));
}
