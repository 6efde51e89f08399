#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{191, 128, 85, 64, 64, 170, 128};

struct GrueneHuegel : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("gruene-huegel");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(GrueneHuegel, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Gr\xfcne H\xfcgel", 316, 0, 0,
                                 {{{"horiz. Amplitude", 1, 191},
                                   {"Anzahl", 1, 128},
                                   {"vert. Amplitude", 1, 85},
                                   {"Anzahl", 1, 64},
                                   {"Rot", 1, 64},
                                   {"Gr\xfcn", 1, 170},
                                   {"Blau", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(GrueneHuegel, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // The second wave is 0 at the origin: g = 0, o = 40, w = 0.
        {kDefaults, 0, 0, {0, 124, 0, 255}},
        // q = -104: g = 156, o = 74, w = 0.
        {kDefaults, 100, 50, {28, 158, 0, 255}},
        // q = 168: g = 252, o = clampByte(-16) = 0, w = 84; neutral offsets show them as they are.
        {{191, 128, 85, 64, 128, 128, 128}, 3, 0, {252, 0, 84, 255}},
        {kDefaults, 3, 0, {124, 84, 84, 255}},
        {kDefaults, -37, -91, {0, 151, 0, 255}},
        // Far out every S × coordinate wraps at 32 bits before its division.
        {{255, 255, 255, 255, 64, 170, 128}, 20000003, -30000001, {0, 130, 0, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(GrueneHuegel, SlidersAtZeroAreUsedAsZeroAndLeftAlone) {
    ASSERT_TRUE(plugin);
    // S0 = S1 = 0 flatten the second wave: every sample shows the offsets of 0, 40 and 0.
    const Sliders flat{0, 0, 85, 64, 64, 170, 128};
    const kuvhost::RenderResult result = renderWith(*plugin, 48, 32, flat, 1, -20, -10);
    EXPECT_EQ(result.slidersAfter, flat);
    for (size_t k = 0; k < result.picture.rgb.size(); k += 3)
        ASSERT_EQ(std::vector<uint8_t>(result.picture.rgb.begin() + k, result.picture.rgb.begin() + k + 3),
                  (std::vector<uint8_t>{0, 124, 0}));

    Sliders zeros{0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(paintSample(*plugin, picture, zeros, 123, 77), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(zeros, (Sliders{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GrueneHuegel, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{23, 157, 0, 28, 158, 0}));
}

TEST_F(GrueneHuegel, CoarseOffsetTilesPaintWhatSingleSamplesPaint) {
    ASSERT_TRUE(plugin);
    // Step 2 over a picture left of and above the origin.
    expectCoarseGridMatchesSamples(*plugin, {-40, -30, 40, 30}, kDefaults, 2);
}
