#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 128, 128, 128, 64, 128, 64};

struct BenzinAufWasser : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("benzin-auf-wasser");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(BenzinAufWasser, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Benzin auf Wasser", 316, 0, 0,
                                 {{{"Dehnen horizontal", 1, 128},
                                   {"Dehnen vertikal", 1, 128},
                                   {"Amplitude", 1, 128},
                                   {"Frequenz", 1, 128},
                                   {"Farbschicht Rot", 1, 64},
                                   {"Farbschicht Gr\xfcn", 1, 128},
                                   {"Farbschicht Blau", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(BenzinAufWasser, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // m = 40 * fss(fss(0) + fs(0)) = 40 * fss(1020); u = |fs(fss(0) + fs(0)) / 2| = 12.
        {kDefaults, 0, 0, {122, 106, 122, 255}},
        // u = 353.
        {kDefaults, 100, 50, {60, 201, 60, 255}},
        // Equal layer sliders paint grey.
        {{128, 128, 128, 128, 100, 100, 100}, 123, 45, {25, 25, 25, 255}},
        // Negative coordinates are ordinary angles.
        {kDefaults, -37, -91, {203, 180, 203, 255}},
        // Far out every S × coordinate wraps at 32 bits before the division by 50.
        {{255, 255, 255, 255, 64, 128, 64}, 20000003, -30000001, {146, 112, 146, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(BenzinAufWasser, NoByteExceeds204) {
    ASSERT_TRUE(plugin);
    for (const Sliders& sliders : {kDefaults, Sliders{1, 1, 1, 1, 1, 1, 1}, Sliders{255, 3, 77, 255, 1, 2, 255}}) {
        const kuvhost::RenderResult result = renderWith(*plugin, 64, 48, sliders);
        for (uint8_t byte : result.picture.rgb) ASSERT_LE(byte, 204);
    }
}

TEST_F(BenzinAufWasser, ForcesSliderZeroPerCallAndAllSlidersPerSample) {
    ASSERT_TRUE(plugin);
    // A call without samples forces S0 alone.
    EXPECT_EQ(slidersAfterEmptyRange(*plugin, kUnsetPicture, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 1, 1}),
              (Sliders{1, 0, 0, 0, 0, 0, 0}));

    // One sample forces all seven and paints as sliders at 1 (X and Y past 50 so S0 .. S3 matter).
    EXPECT_EQ(expectPaintsAsForced(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1},
                                   123, 77),
              (Bytes{144, 144, 144, 255}));
}

TEST_F(BenzinAufWasser, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    // Pixels 3 bytes apart.
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{105, 105, 105, 60, 201, 60}));
}

TEST_F(BenzinAufWasser, CoarseOffsetTilesPaintWhatSingleSamplesPaint) {
    ASSERT_TRUE(plugin);
    // Step 2 over a picture left of and above the origin; zero sliders read 1 after the walk.
    const Sliders sliders{0, 200, 0, 90, 0, 128, 40};
    const kuvhost::RenderResult tiled =
        expectCoarseGridMatchesSamples(*plugin, {-40, -30, 40, 30}, sliders, 2);
    EXPECT_EQ(tiled.slidersAfter, (Sliders{1, 200, 1, 90, 1, 128, 40}));
}
