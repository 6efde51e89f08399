#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{51, 51, 85, 128, 128, 128, 140};

Sliders slidersOf(kuvhost::HostRecords& records) {
    Sliders values{};
    std::copy(records.sliders(), records.sliders() + 7, values.begin());
    return values;
}

struct Wachsdecke : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("wachsdecke");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Wachsdecke, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Wachsdecke", 316, 0, 0,
                                 {{{"Muster", 1, 51},
                                   {"Gr\xf6\xdf" "e", 1, 51},
                                   {"Struktur", 1, 85},
                                   {"DRUCK 4", 0, 128},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 140}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Wachsdecke, WorkedSamples) {
    ASSERT_TRUE(plugin);
    struct Case {
        Sliders sliders;
        int32_t x, y;
        Bytes bytes;
    } cases[] = {
        // X = 0: every product is 0, each base 128.
        {kDefaults, 0, 0, {128, 128, 152, 255}},
        {kDefaults, 0, 50, {128, 128, 152, 255}},
        // v = -296: negative remainders give bases 32, 82 and 0.
        {kDefaults, 100, 50, {32, 82, 24, 255}},
        // v = 908: bases 236, 255 and 136.
        {kDefaults, 3, 0, {236, 255, 160, 255}},
        {kDefaults, -37, -91, {135, 255, 255, 255}},
        // Y × S × 3 wraps at 32 bits although Y × S does not.
        {{255, 255, 255, 128, 128, 128, 140}, 101, 3000000, {0, 81, 24, 255}},
        // Far out both products with the coordinates wrap.
        {{255, 255, 255, 128, 128, 128, 140}, 20000003, -30000001, {122, 122, 146, 255}},
    };
    for (const Case& c : cases) {
        Sliders sliders = c.sliders;
        EXPECT_EQ(paintSample(*plugin, picture, sliders, c.x, c.y), c.bytes) << c.x << "," << c.y;
    }
}

TEST_F(Wachsdecke, ForcesTheFrequenciesAtEverySampleOnly) {
    ASSERT_TRUE(plugin);
    // A call without samples forces nothing.
    kuvhost::HostRecords records;
    records.setSliders({0, 0, 0, 0, 0, 0, 0});
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 1}, {0, 1}, 4, 4);
    grid.setRange(0, 2, 1, 1);
    grid.dest.assign(8, 0xAB);
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, std::vector<uint8_t>(8, 0xAB));
    EXPECT_EQ(slidersOf(records), (Sliders{0, 0, 0, 0, 0, 0, 0}));

    // One sample forces S0 .. S2 alone, and they paint as at 1.
    Sliders zeros{0, 0, 0, 0, 128, 128, 140};
    Sliders ones{1, 1, 1, 0, 128, 128, 140};
    EXPECT_EQ(paintSample(*plugin, picture, zeros, 123, 77), (Bytes{255, 158, 255, 255}));
    EXPECT_EQ(paintSample(*plugin, picture, ones, 123, 77), (Bytes{255, 158, 255, 255}));
    EXPECT_EQ(zeros, ones);
    Sliders colours{51, 51, 85, 0, 0, 0, 0};
    paintSample(*plugin, picture, colours, 123, 77);
    EXPECT_EQ(colours, (Sliders{51, 51, 85, 0, 0, 0, 0}));
}

TEST_F(Wachsdecke, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    kuvhost::HostRecords records;
    records.setSliders(kDefaults);
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 100}, {50}, 3, 3);
    grid.dest.assign(grid.dest.size() + 1, 0xAB);   // one guard byte after the range
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, (std::vector<uint8_t>{128, 128, 152, 32, 82, 24, 0xAB}));
}

TEST_F(Wachsdecke, CoarseOffsetTilesPaintWhatSingleSamplesPaint) {
    ASSERT_TRUE(plugin);
    // Step 2 over a picture left of and above the origin; the zero frequency reads 1 after it.
    const Sliders sliders{51, 0, 85, 128, 128, 128, 140};
    const kuvhost::RenderResult tiled = renderWith(*plugin, 80, 60, sliders, 2, -40, -30);
    EXPECT_EQ(tiled.slidersAfter, (Sliders{51, 1, 85, 128, 128, 128, 140}));
    for (int32_t row = 0; row < tiled.picture.height; ++row)
        for (int32_t column = 0; column < tiled.picture.width; ++column) {
            Sliders single = sliders;
            const Bytes expected = paintSample(*plugin, {-40, -30, 40, 30}, single, -40 + 2 * column, -30 + 2 * row);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(tiled.picture.rgb[(row * tiled.picture.width + column) * 3 + c], expected[c])
                    << row << "," << column;
        }
}
