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
    struct Case {
        Sliders sliders;
        int32_t x, y;
        Bytes bytes;
    } cases[] = {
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
    for (const Case& c : cases) {
        Sliders sliders = c.sliders;
        EXPECT_EQ(paintSample(*plugin, picture, sliders, c.x, c.y), c.bytes) << c.x << "," << c.y;
        EXPECT_EQ(sliders, c.sliders);
    }
}

TEST_F(Orgelpfeifen, ForcesCountAndStructure) {
    ASSERT_TRUE(plugin);
    // 0 paints as 1 (k0 = k1 = 4 for both), and the host reads 1 afterwards.
    Sliders forced{0, 0, 0, 85, 128, 128, 128}, ones{1, 1, 0, 85, 128, 128, 128};
    EXPECT_EQ(paintSample(*plugin, picture, forced, 100, 50), paintSample(*plugin, picture, ones, 100, 50));
    EXPECT_EQ(forced, (Sliders{1, 1, 0, 85, 128, 128, 128}));

    // A call without samples forces S0 only: S1 is forced sample by sample.
    kuvhost::HostRecords records;
    records.setSliders({0, 0, 0, 0, 0, 0, 0});
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 1}, {0, 1}, 4, 4);
    grid.setRange(0, 2, 1, 1);
    grid.dest.assign(8, 0xAB);
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, std::vector<uint8_t>(8, 0xAB));
    EXPECT_EQ(records.sliders()[0], 1);
    EXPECT_EQ(records.sliders()[1], 0);
}

TEST_F(Orgelpfeifen, CoarseGridShowsTheSampledPixels) {
    ASSERT_TRUE(plugin);
    // Across negative coordinates too; with the default S4 = 0 byte 0 stays 0 everywhere.
    const int32_t left = -600, top = -300, width = 1200, height = 600;
    const kuvhost::RenderResult fine = renderWith(*plugin, width, height, kDefaults, 1, left, top);
    const kuvhost::RenderResult coarse = renderWith(*plugin, width, height, kDefaults, 2, left, top);
    ASSERT_EQ(coarse.picture.width, width / 2);
    ASSERT_EQ(coarse.picture.height, height / 2);
    for (int32_t row = 0; row < coarse.picture.height; ++row)
        for (int32_t column = 0; column < coarse.picture.width; ++column)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(coarse.picture.rgb[(row * coarse.picture.width + column) * 3 + c],
                          fine.picture.rgb[(2 * row * width + 2 * column) * 3 + c])
                    << row << "," << column;
    for (size_t k = 0; k < fine.picture.rgb.size(); k += 3) ASSERT_EQ(fine.picture.rgb[k], 0);
    EXPECT_EQ(fine.slidersAfter, kDefaults);
}

TEST_F(Orgelpfeifen, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    kuvhost::HostRecords records;
    records.setSliders(kDefaults);
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 100}, {50}, 3, 3);
    grid.dest.assign(grid.dest.size() + 1, 0xAB);   // one guard byte after the range
    EXPECT_EQ(kuvhost::callFilter(*plugin, records, grid), 0);
    EXPECT_EQ(grid.dest, (std::vector<uint8_t>{0, 0, 0, 0, 122, 81, 0xAB}));
}
