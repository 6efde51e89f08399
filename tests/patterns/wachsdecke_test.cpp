#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{51, 51, 85, 128, 128, 128, 140};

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
    const SampleCase cases[] = {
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
    expectSamples(*plugin, picture, cases);
}

TEST_F(Wachsdecke, ForcesTheFrequenciesAtEverySampleOnly) {
    ASSERT_TRUE(plugin);
    // A call without samples forces nothing.
    EXPECT_EQ(slidersAfterEmptyRange(*plugin, kUnsetPicture, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 1, 1}),
              (Sliders{0, 0, 0, 0, 0, 0, 0}));

    // One sample forces S0 .. S2 alone, and they paint as at 1.
    EXPECT_EQ(expectPaintsAsForced(*plugin, picture, {0, 0, 0, 0, 128, 128, 140},
                                   {1, 1, 1, 0, 128, 128, 140}, 123, 77),
              (Bytes{255, 158, 255, 255}));
    Sliders colours{51, 51, 85, 0, 0, 0, 0};
    paintSample(*plugin, picture, colours, 123, 77);
    EXPECT_EQ(colours, (Sliders{51, 51, 85, 0, 0, 0, 0}));
}

TEST_F(Wachsdecke, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, kUnsetPicture, kDefaults, {0, 100}, {50}, 3),
              (std::vector<uint8_t>{128, 128, 152, 32, 82, 24}));
}

TEST_F(Wachsdecke, CoarseOffsetTilesPaintWhatSingleSamplesPaint) {
    ASSERT_TRUE(plugin);
    // Step 2 over a picture left of and above the origin; the zero frequency reads 1 after it.
    const Sliders sliders{51, 0, 85, 128, 128, 128, 140};
    const kuvhost::RenderResult tiled =
        expectCoarseGridMatchesSamples(*plugin, {-40, -30, 40, 30}, sliders, 2);
    EXPECT_EQ(tiled.slidersAfter, (Sliders{51, 1, 85, 128, 128, 128, 140}));
}
