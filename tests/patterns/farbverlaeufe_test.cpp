#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{192, 128, 64, 85, 128, 128, 128};

struct Farbverlaeufe : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("farbverlaeufe");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Farbverlaeufe, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Farbverl\xe4ufe", 316, 0, 0,
                                 {{{"Winkel Rot", 1, 192},
                                   {"Winkel Gr\xfcn", 1, 128},
                                   {"Winkel Blau", 1, 64},
                                   {"RESTFARBE", 0, 85},
                                   {"Breite Rot", 1, 128},
                                   {"Breite Gr\xfcn", 1, 128},
                                   {"Breite Blau", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

// In a 640 × 480 picture with the defaults: byte 0 has a = -256 / 640, k = 88 / 4 / 480;
// byte 1 a = 0, k = -255 / 480; byte 2 a = 256 / 640, k = -22 / 480; every zero line
// passes through (320, 240).
TEST_F(Farbverlaeufe, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // On all three zero lines: v = a + k, below 1.
        {kDefaults, 320, 240, {0, 0, 0, 255}},
        // Byte 2: 641 × 0.4 − 481 × 22 / 480 = 234.35.
        {kDefaults, 0, 0, {0, 0, 234, 255}},
        // Byte 1: −119 × −255 / 480 = 63.2; byte 2: 441 × 0.4 + 119 × 22 / 480 = 181.9.
        {kDefaults, 100, 300, {0, 63, 181, 255}},
        // Far on the rising side of byte 0 and 1; byte 2 falls below 0.
        {kDefaults, 639, 479, {232, 253, 0, 255}},
        // S5 = 255 moves the zero line of byte 1 up and out of the picture: 255 everywhere below it.
        {{192, 128, 64, 85, 128, 255, 128}, 100, 300, {0, 255, 181, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(Farbverlaeufe, ComputesInTrueDoublePrecision) {
    ASSERT_TRUE(plugin);
    // W = 800, H = 600, S1 = 33, S5 = 44: D × k is exactly −31360 in doubles, so Q = 55 and
    // byte 1 = 116. With excess precision Q would truncate to 54 and byte 1 to 115.
    Sliders sliders{192, 33, 64, 85, 128, 44, 128};
    EXPECT_EQ(paintSample(*plugin, {0, 0, 800, 600}, sliders, 0, 0), (Bytes{0, 116, 234, 255}));
}

TEST_F(Farbverlaeufe, AngleZeroRampsDownTheRowsAlone) {
    ASSERT_TRUE(plugin);
    // S1 = 0: a = 0, k = 255 / 480 and Q = 240; v = (2 × (240 − Y) + 1) × 255 / 480.
    const struct {
        int32_t y;
        uint8_t byte1;
    } rows[] = {{0, 255}, {100, 149}, {239, 1}, {240, 0}, {241, 0}, {479, 0}};
    for (const auto& row : rows)
        for (int32_t x : {0, 333, 639}) {
            Sliders sliders{192, 0, 64, 85, 128, 128, 128};
            EXPECT_EQ(paintSample(*plugin, picture, sliders, x, row.y)[1], row.byte1) << x << "," << row.y;
            EXPECT_EQ(sliders[1], 0);   // only S0 is forced
        }
}

TEST_F(Farbverlaeufe, ForcesTheRedAngleToOneFirstOfAll) {
    ASSERT_TRUE(plugin);
    // S0 = 0 paints with the angle 4 steps: at (0, 200) byte 0 is 641 × 25 / 2560 + 81 × 1018 / 1920
    // = 49.2, where the angle 0 would give 81 × 1020 / 1920 = 43.
    Sliders sliders{0, 128, 64, 85, 128, 128, 128};
    EXPECT_EQ(paintSample(*plugin, picture, sliders, 0, 200)[0], 49);
    EXPECT_EQ(sliders, (Sliders{1, 128, 64, 85, 128, 128, 128}));

    // Once per call, even when the call produces no sample.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 2});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 0);
}

TEST_F(Farbverlaeufe, FlatPictureWritesNothingButStillForces) {
    ASSERT_TRUE(plugin);
    for (const Rect flat : {Rect{0, 0, 0, 480}, Rect{10, 20, 650, 20}, Rect{5, 5, 5, 5}})
        EXPECT_EQ(slidersAfterUnpaintedPicture(*plugin, flat, {0, 128, 64, 85, 128, 128, 128})[0], 1);
}

TEST_F(Farbverlaeufe, ZeroLinesAreMeasuredFromTheCoordinateOrigin) {
    ASSERT_TRUE(plugin);
    // The same width and height elsewhere: P and Q do not move with left and top.
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {100, 50, 740, 530}, {0, 0},
                                  {{100, 300}, {0, 0}, {639, 479}});
}

TEST_F(Farbverlaeufe, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {0, 100}, {0}, 3),
              (std::vector<uint8_t>{0, 0, 234, 0, 0, 154}));
}

TEST_F(Farbverlaeufe, CoarseTiledGridShowsTheSampledPixels) {
    ASSERT_TRUE(plugin);
    // Per-call values depend on the picture alone, not on the tile or the step.
    const Sliders sliders{20, 200, 90, 0, 100, 170, 240};
    // 52 x 40 at step 2: 26 x 20 samples.
    expectCoarseGridMatchesSamples(*plugin, {-30, 17, 22, 57}, sliders, 2);
}
