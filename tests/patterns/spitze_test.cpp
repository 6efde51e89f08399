/*
 * Loads the built spitze plugin and checks what it declares, paints and writes back to its
 * sliders. A sample's colour follows from its angle about the picture's centre and not from its
 * distance, which the fixed samples, the rays and the moved picture test in turn. Zeros in S0 and
 * S1 become 1 as a sample is painted, so sliders that went through a call can come back changed.
 */
#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

// S0 = 0 is a value the pattern forces to 1, so painting with these defaults also exercises the
// forcing.
constexpr Sliders kDefaults{0, 51, 0, 128, 128, 86, 43};

struct Spitze : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("spitze");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Spitze, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Spitze", 316, 0, 0,
                                 {{{"Drehung", 1, 0},
                                   {"Anzahl", 1, 51},
                                   {"Variation", 1, 0},
                                   {"DRUCK 4", 0, 128},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 86},
                                   {"Blau", 1, 43}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Spitze, WorkedSamples) {
    ASSERT_TRUE(plugin);
    constexpr Sliders kWave{1, 51, 128, 128, 128, 86, 43};
    // Each colour byte is v + 2 S − 256, limited to 0..255: v = 142 gives 142 for S4 = 128, 142 +
    // 172 − 256 = 58 for S5 = 86, and −28, so 0, for S6 = 43.
    const SampleCase cases[] = {
        // S0 acts as 1, k = 4, S2 = 0 (factor 1020). The centre: A = 512, a = 1, v = 0.
        {kDefaults, 320, 240, {0, 0, 0, 255}},
        // A = 152: a = 143, v = 142.
        {kDefaults, 0, 0, {142, 58, 0, 255}},
        // A = 257: a = 7, v = 6.
        {kDefaults, 300, 240, {6, 0, 0, 255}},
        // A = 319: the lobe sine is 1024, so a = 255, not 256, and v = 254.
        {kDefaults, 260, 264, {254, 170, 84, 255}},
        // S2 = 128: the modulating wave.
        {kWave, 0, 0, {139, 55, 0, 255}},
        {kWave, 320, 200, {0, 0, 0, 255}},   // A = 1023: v = −3
        // S3 is not read.
        {{1, 51, 0, 0, 128, 86, 43}, 0, 0, {142, 58, 0, 255}},
        // The rotation moves the lobes: phase 8 instead of 4.
        {{2, 51, 0, 128, 128, 86, 43}, 0, 0, {147, 63, 0, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(Spitze, EveryRayHasOneColour) {
    ASSERT_TRUE(plugin);
    const Sliders sliders{9, 200, 77, 128, 200, 150, 100};
    const auto paint = [&](int32_t x, int32_t y) {
        Sliders s = sliders;
        return paintSample(*plugin, picture, s, x, y);
    };
    // One ray per quadrant: n scales both offsets alike, so their ratio and the angle stay.
    for (const auto& [dx, dy] : {std::pair{3, 1}, std::pair{-2, -5}, std::pair{-4, 1}, std::pair{1, -1}})
        for (int32_t n = 2; n <= 40; n += 7)
            EXPECT_EQ(paint(320 + n * dx, 240 + n * dy), paint(320 + dx, 240 + dy)) << dx << "," << dy;
    // Straight down from the centre shares the centre's angle, 512.
    EXPECT_EQ(paint(320, 400), paint(320, 240));
}

TEST_F(Spitze, CentreFollowsThePictureRectangle) {
    ASSERT_TRUE(plugin);
    // Picture and samples move together, so (300, 240) stays 20 pixels left of the centre.
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {1000, 77, 1640, 557}, {1000, 77},
                                  {{0, 0}, {300, 240}, {260, 264}});
}

TEST_F(Spitze, ForcesRotationAndCountAtEverySample) {
    ASSERT_TRUE(plugin);
    expectPaintsAsForced(*plugin, picture, {0, 0, 40, 128, 128, 86, 43}, {1, 1, 40, 128, 128, 86, 43},
                         17, 400);

    // A call that produces no sample forces nothing.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 128, 128, 86, 43}, {0, 0, 0, 2});
    // The range had two rows but no columns, so forcing once per call or per row would show here
    // as 1.
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 0);
}

TEST_F(Spitze, EmptyAndExtremePicturesStayDefined) {
    ASSERT_TRUE(plugin);
    Sliders sliders = kDefaults;
    // Without width or height the centre is (320, 240) itself, so (0, 0) has the same offset as in
    // the 640 × 480 picture.
    EXPECT_EQ(paintSample(*plugin, {320, 240, 320, 240}, sliders, 0, 0), (Bytes{142, 58, 0, 255}));
    paintExtremeCoordinates(*plugin, {{-32768, -32768, 32767, 32767}},
                            {255, 255, 255, 0, 255, 255, 255});
}

TEST_F(Spitze, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {0}, {0}, 3),
              (std::vector<uint8_t>{142, 58, 0}));
}

TEST_F(Spitze, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    // The centre is (−7, 48) here, and both forced sliders are above 0, so forcing plays no part.
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {30, 120, 90, 128, 128, 86, 43}, 2);
}
