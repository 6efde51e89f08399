#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 85, 85, 128, 64, 128, 192};

struct BuntesWasser : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("buntes-wasser");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(BuntesWasser, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Buntes Wasser", 316, 0, 0,
                                 {{{"horiz. Dehnung", 1, 128},
                                   {"vert. Dehnung", 1, 85},
                                   {"horiz. Breite", 1, 85},
                                   {"vert. Breite", 1, 128},
                                   {"Rot", 1, 64},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 192}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(BuntesWasser, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // u = 1023, t = 838, w = 186.
        {kDefaults, 0, 0, {58, 186, 255, 255}},
        // w = 85.
        {kDefaults, 100, 50, {0, 85, 213, 255}},
        // Neutral colour sliders show the grey value itself.
        {{128, 85, 85, 128, 128, 128, 128}, 123, 77, {70, 70, 70, 255}},
        // A colour slider at 0 reads as 1: w - 254 is never above 0.
        {{128, 85, 85, 128, 0, 128, 0}, 0, 0, {0, 186, 0, 255}},
        {kDefaults, -37, -91, {0, 60, 188, 255}},
        // Far out every S × coordinate wraps at 32 bits before the division by 50.
        {{255, 255, 255, 255, 64, 128, 192}, 20000003, -30000001, {0, 15, 143, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(BuntesWasser, ForcesAllSlidersOncePerCall) {
    ASSERT_TRUE(plugin);
    // Even a call without samples forces all seven.
    EXPECT_EQ(slidersAfterEmptyRange(*plugin, kUnsetPicture, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 2}),
              (Sliders{1, 1, 1, 1, 1, 1, 1}));

    // Frequencies at 0 paint as at 1 (X and Y past 50, so the difference shows).
    EXPECT_EQ(expectPaintsAsForced(*plugin, picture, {0, 0, 0, 0, 128, 128, 128},
                                   {1, 1, 1, 1, 128, 128, 128}, 123, 77),
              (Bytes{185, 185, 185, 255}));
}

TEST_F(BuntesWasser, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{0, 74, 202, 0, 85, 213}));
}

TEST_F(BuntesWasser, CoarseOffsetTilesPaintWhatSingleSamplesPaint) {
    ASSERT_TRUE(plugin);
    // Step 2 over a picture left of and above the origin.
    const Sliders sliders{200, 0, 37, 255, 128, 0, 255};
    const kuvhost::RenderResult tiled =
        expectCoarseGridMatchesSamples(*plugin, {-40, -30, 40, 30}, sliders, 2);
    EXPECT_EQ(tiled.slidersAfter, (Sliders{200, 1, 37, 255, 128, 1, 255}));
}
