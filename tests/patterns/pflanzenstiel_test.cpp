#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 128, 10, 85, 64, 85, 64};

struct Pflanzenstiel : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("pflanzenstiel");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Pflanzenstiel, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Pflanzenstiel", 316, 0, 0,
                                 {{{"Strahlenzahl", 1, 128},
                                   {"Kreiszahl", 1, 128},
                                   {"Variation", 0, 10},
                                   {"RESTFARBE", 0, 85},
                                   {"Rot", 1, 64},
                                   {"Gr\xfcn", 1, 85},
                                   {"Blau", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Pflanzenstiel, WorkedSamples) {
    ASSERT_TRUE(plugin);
    constexpr Sliders kBare{128, 128, 10, 85, 0, 0, 0};
    const SampleCase cases[] = {
        // The centre: k = 7, a = 4, v = (−252 × 1013) % 255 = −21; lifted by 2 S.
        {kDefaults, 320, 240, {107, 149, 107, 255}},
        // r = 10, A = 767: a = 232, v = −87.
        {kDefaults, 330, 240, {41, 83, 41, 255}},
        // r = 400, A = 152: a = 56, v = −130.
        {kDefaults, 0, 0, {0, 40, 0, 255}},
        // Only a from 257 up folds to a positive v: a = 257 gives 248, a = 258 gives 241.
        {kBare, 22, 102, {248, 248, 248, 255}},
        {kBare, 22, 99, {241, 241, 241, 255}},
        // S2 and S3 are not read.
        {{128, 128, 255, 0, 64, 85, 64}, 330, 240, {41, 83, 41, 255}},
    };
    expectSamples(*plugin, picture, cases, SlidersAfter::Unchanged);
}

TEST_F(Pflanzenstiel, CentreFollowsThePictureRectangle) {
    ASSERT_TRUE(plugin);
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {-200, 300, 440, 780}, {-200, 300},
                                  {{320, 240}, {330, 240}, {0, 0}});
}

TEST_F(Pflanzenstiel, ForcesLobesAndRingsOncePerCall) {
    ASSERT_TRUE(plugin);
    // Zero paints as 1 (the ring divisor would otherwise be 0).
    for (const auto& [x, y] : {std::pair{400, 400}, std::pair{330, 250}})
        expectPaintsAsForced(*plugin, picture, {0, 0, 10, 85, 64, 85, 64}, {1, 1, 10, 85, 64, 85, 64}, x, y);
    // Also a call that produces no sample.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 85, 64, 85, 64}, {1, 1, 0, 2});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[2], 0);   // not read, not forced
}

TEST_F(Pflanzenstiel, LobeCountSteps) {
    ASSERT_TRUE(plugin);
    // k = (S0 + 30) / 20: 0 to 9 all give 1, 250 to 255 all give 14.
    for (const auto& [low, high] : {std::pair{0, 9}, std::pair{250, 255}}) {
        Sliders a{uint8_t(low), 128, 10, 85, 64, 85, 64}, b{uint8_t(high), 128, 10, 85, 64, 85, 64};
        EXPECT_EQ(paintSample(*plugin, picture, a, 123, 45), paintSample(*plugin, picture, b, 123, 45));
    }
}

TEST_F(Pflanzenstiel, EmptyAndExtremePicturesStayDefined) {
    ASSERT_TRUE(plugin);
    // Nothing divides by the picture's sides: a flat picture still paints about its centre.
    Sliders sliders = kDefaults;
    EXPECT_EQ(paintSample(*plugin, {320, 240, 320, 240}, sliders, 320, 240), (Bytes{107, 149, 107, 255}));
    paintExtremeCoordinates(*plugin, {{-32768, -32768, 32767, 32767}}, {255, 1, 0, 0, 255, 255, 255});
}

TEST_F(Pflanzenstiel, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {320, 330}, {240}, 3),
              (std::vector<uint8_t>{107, 149, 107, 41, 83, 41}));
}

TEST_F(Pflanzenstiel, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {200, 3, 10, 85, 64, 85, 64}, 2);
}
