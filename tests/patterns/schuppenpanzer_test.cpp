#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{64, 128, 128, 64, 64, 128, 64};
constexpr Sliders kPlainMeans{64, 128, 128, 64, 128, 128, 128};

struct Schuppenpanzer : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("schuppenpanzer");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Schuppenpanzer, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Schuppenpanzer", 316, 0, 0,
                                 {{{"Faktor 1", 1, 64},
                                   {"Faktor 2", 1, 128},
                                   {"Faktor 3", 1, 128},
                                   {"RESTFARBE", 0, 64},
                                   {"Rot", 1, 64},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 64}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Schuppenpanzer, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleInPictureCase cases[] = {
        // u = 0, v = 147, w = 151.
        {picture, kDefaults, 0, 0, {0, 75, 21, 255}},
        {picture, kPlainMeans, 0, 0, {73, 75, 149, 255}},
        // u = v = w = 149.
        {picture, kDefaults, 320, 240, {21, 149, 21, 255}},
        // u = 149, v = 123, w = 35.
        {picture, kDefaults, 100, 50, {8, 92, 0, 255}},
        // W = 300, H = 200 and the coordinates as given: W − X = −50 gives v = 75, u = 218, w = 50.
        {{100, 100, 400, 300}, kPlainMeans, 350, 120, {146, 134, 62, 255}},
        // S3 is not read.
        {picture, {64, 128, 128, 255, 64, 128, 64}, 100, 50, {8, 92, 0, 255}},
    };
    expectSamples(*plugin, cases);
}

TEST_F(Schuppenpanzer, RingsStayAtTheCoordinateCorners) {
    ASSERT_TRUE(plugin);
    // Moving the picture's left and top without changing W and H changes no sample.
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {300, -200, 940, 280}, {0, 0},
                                  {{0, 0}, {320, 240}, {100, 50}});
}

TEST_F(Schuppenpanzer, RingValueWrapsFarFromTheCorner) {
    ASSERT_TRUE(plugin);
    // S0 = 255, S1 = S2 = 0, Y = 0, W = X so that v = 0; S4 = 200 adds 144 to (u + 0) / 2.
    // X = 2900: u = 110, w = 115. X = 2902: q × S0 wraps, u = −179 and w = −174.
    const Sliders sliders{255, 0, 0, 64, 200, 128, 128};
    Sliders s = sliders;
    EXPECT_EQ(paintSample(*plugin, {0, 0, 2900, 10}, s, 2900, 0), (Bytes{199, 112, 57, 255}));
    s = sliders;
    EXPECT_EQ(paintSample(*plugin, {0, 0, 2902, 10}, s, 2902, 0), (Bytes{55, 0, 0, 255}));
}

TEST_F(Schuppenpanzer, ForcesTheDensityOncePerCall) {
    ASSERT_TRUE(plugin);
    expectPaintsAsForced(*plugin, picture, {0, 128, 128, 64, 64, 128, 64}, {1, 128, 128, 64, 64, 128, 64},
                         123, 456);

    // Also a call that produces no sample.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 0, 64, 128, 64}, {2, 2, 0, 2});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 0);
}

TEST_F(Schuppenpanzer, ExtremeCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    paintExtremeCoordinates(*plugin, {picture, Rect{0, 0, 0, 0}, Rect{32767, 32767, -32768, -32768}},
                            {255, 255, 255, 0, 255, 255, 255});
}

TEST_F(Schuppenpanzer, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    // The range is (0, 0) alone.
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {0, 320}, {240, 0}, 3, DestRange{0, 1, 1, 2}),
              (std::vector<uint8_t>{0, 75, 21}));
}

TEST_F(Schuppenpanzer, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {200, 30, 90, 64, 64, 128, 64}, 2);
}
