#include <gtest/gtest.h>

#include <climits>

#include "tests/patterns/coarse_grid.h"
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
    struct Case {
        Sliders sliders;
        Rect picture;
        int32_t x, y;
        Bytes bytes;
    } cases[] = {
        // u = 0, v = 147, w = 151.
        {kDefaults, picture, 0, 0, {0, 75, 21, 255}},
        {kPlainMeans, picture, 0, 0, {73, 75, 149, 255}},
        // u = v = w = 149.
        {kDefaults, picture, 320, 240, {21, 149, 21, 255}},
        // u = 149, v = 123, w = 35.
        {kDefaults, picture, 100, 50, {8, 92, 0, 255}},
        // W = 300, H = 200 and the coordinates as given: W − X = −50 gives v = 75, u = 218, w = 50.
        {kPlainMeans, {100, 100, 400, 300}, 350, 120, {146, 134, 62, 255}},
        // S3 is not read.
        {{64, 128, 128, 255, 64, 128, 64}, picture, 100, 50, {8, 92, 0, 255}},
    };
    for (const Case& c : cases) {
        Sliders sliders = c.sliders;
        EXPECT_EQ(paintSample(*plugin, c.picture, sliders, c.x, c.y), c.bytes) << c.x << "," << c.y;
    }
}

TEST_F(Schuppenpanzer, RingsStayAtTheCoordinateCorners) {
    ASSERT_TRUE(plugin);
    // Moving the picture's left and top without changing W and H changes no sample.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{100, 50}}) {
        Sliders atOrigin = kDefaults, shifted = kDefaults;
        EXPECT_EQ(paintSample(*plugin, {300, -200, 940, 280}, shifted, x, y),
                  paintSample(*plugin, picture, atOrigin, x, y));
    }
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
    Sliders zero{0, 128, 128, 64, 64, 128, 64}, one{1, 128, 128, 64, 64, 128, 64};
    EXPECT_EQ(paintSample(*plugin, picture, zero, 123, 456), paintSample(*plugin, picture, one, 123, 456));
    EXPECT_EQ(zero, one);

    // Also a call that produces no sample.
    kuvhost::HostRecords records;
    records.setPicture(0, 0, 640, 480);
    records.setSliders({0, 0, 0, 0, 64, 128, 64});
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 1}, {0, 1}, 4, 4);
    grid.setRange(2, 2, 0, 2);
    grid.dest.assign(8, 0xAB);
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, std::vector<uint8_t>(8, 0xAB));
    EXPECT_EQ(records.sliders()[0], 1);
    EXPECT_EQ(records.sliders()[1], 0);
}

TEST_F(Schuppenpanzer, ExtremeCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    for (const auto& [x, y] : {std::pair{INT_MIN, INT_MAX}, std::pair{INT_MAX, INT_MIN},
                               std::pair{INT_MIN, INT_MIN}, std::pair{46341, -46341}}) {
        for (const Rect rect : {picture, Rect{0, 0, 0, 0}, Rect{32767, 32767, -32768, -32768}}) {
            Sliders sliders{255, 255, 255, 0, 255, 255, 255};
            paintSample(*plugin, rect, sliders, x, y);
        }
    }
}

TEST_F(Schuppenpanzer, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    kuvhost::HostRecords records;
    records.setPicture(0, 0, 640, 480);
    records.setSliders(kDefaults);
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 320}, {240, 0}, 3, 3);
    grid.setRange(0, 1, 1, 2);   // (0, 0)
    grid.dest.assign(grid.dest.size() + 1, 0xAB);
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, (std::vector<uint8_t>{0, 75, 21, 0xAB}));
}

TEST_F(Schuppenpanzer, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {200, 30, 90, 64, 64, 128, 64}, 2);
}
