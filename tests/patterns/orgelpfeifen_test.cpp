#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{64, 192, 128, 85, 0, 128, 128};

struct Orgelpfeifen : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("orgelpfeifen");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Orgelpfeifen, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Orgelpfeifen", 316, 0, 0,
                                 {{{"Anzahl", 1, 64},
                                   {"Struktur", 1, 192},
                                   {"Maserung", 1, 128},
                                   {"RESTFARBE", 0, 85},
                                   {"Rot", 1, 0},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Orgelpfeifen, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // k0 = 8, k1 = 16, k2 = 12: p = fixedSine(800) × fixedSineShifted(50) = −1004 × 946;
        // g = 82, o = 163, w = 0.
        {kDefaults, 100, 50, {0, 122, 81, 255}},
        {{64, 192, 128, 85, 128, 128, 128}, 100, 50, {41, 122, 81, 255}},
        // S2 = 0 is not forced: k2 = 4 makes g = |−59361 / 4 % 256| = 248.
        {{64, 192, 0, 85, 128, 128, 128}, 100, 50, {124, 205, 81, 255}},
        // p = 0 on the column X = 0 and the rows Y ≡ 242, 754: every byte is 2 × 200 − 256.
        {{64, 192, 128, 85, 200, 200, 200}, 0, 77, {144, 144, 144, 255}},
        {{64, 192, 128, 85, 200, 200, 200}, 333, 242, {144, 144, 144, 255}},
        {{64, 192, 128, 85, 200, 200, 200}, 333, 754 - 1024, {144, 144, 144, 255}},
    };
    expectSamples(*plugin, picture, cases, SlidersAfter::Unchanged);
}

TEST_F(Orgelpfeifen, ForcesCountAndStructure) {
    ASSERT_TRUE(plugin);
    // 0 paints as 1 (k0 = k1 = 4 for both), and the host reads 1 afterwards.
    expectPaintsAsForced(*plugin, picture, {0, 0, 0, 85, 128, 128, 128}, {1, 1, 0, 85, 128, 128, 128},
                         100, 50);

    // A call without samples forces S0 only: S1 is forced sample by sample.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, kUnsetPicture, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 1, 1});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 0);
}

TEST_F(Orgelpfeifen, CoarseGridShowsTheSampledPixels) {
    ASSERT_TRUE(plugin);
    // Across negative coordinates too; with the default S4 = 0 byte 0 stays 0 everywhere.
    const kuvhost::RenderResult fine =
        expectCoarseGridMatchesFineRender(*plugin, {-600, -300, 600, 300}, kDefaults, 2);
    for (size_t k = 0; k < fine.picture.rgb.size(); k += 3) ASSERT_EQ(fine.picture.rgb[k], 0);
    EXPECT_EQ(fine.slidersAfter, kDefaults);
}

TEST_F(Orgelpfeifen, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{0, 0, 0, 0, 122, 81}));
}
