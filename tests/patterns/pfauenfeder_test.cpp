#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{1, 192, 192, 192, 1, 1, 1};

struct Pfauenfeder : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("pfauenfeder");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Pfauenfeder, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Pfauenfeder", 316, 0, 0,
                                 {{{"Muster", 1, 1},
                                   {"Rot", 1, 192},
                                   {"Gr\xfcn", 1, 192},
                                   {"Blau", 1, 192},
                                   {"ROT", 0, 1},
                                   {"GR\xdcN", 0, 1},
                                   {"BLAU", 0, 1}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Pfauenfeder, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // Every band 0: byte 2 = (100 − 192) / 25 − 192 + 355 = 160.
        {kDefaults, 0, 0, {0, 0, 160, 255}},
        // The centre: h = 192, g = 18 for all three bands.
        {kDefaults, 320, 240, {54, 53, 55, 255}},
        // rx = ry = 254.
        {kDefaults, 639, 479, {225, 196, 0, 255}},
        // Every colour slider at 128: g = 80.
        {{1, 128, 128, 128, 128, 128, 128}, 0, 0, {255, 38, 164, 255}},
        // Beyond the picture the ramps pass 255 and below 0; only the final clamp limits them.
        {kDefaults, 1280, 0, {255, 0, 0, 255}},
        {kDefaults, -640, -480, {0, 0, 255, 255}},
    };
    expectSamples(*plugin, picture, cases, SlidersAfter::Unchanged);   // nothing is forced
}

TEST_F(Pfauenfeder, BandProductWrapsAtThirtyTwoBits) {
    ASSERT_TRUE(plugin);
    // S0 = 255 (d = 257), Y = 0, W = 32767 (rx = 22 at both X): S4 = 88 makes g0 = h0, and byte 0
    // = (355 − 22 − 255) × 88 / 25 − 255 + h0 + 22 + 100 = 141 + h0.
    // X = 2890: 2890² × 257 = 2146489700, / 60 = 35774828, % 256 = 108.
    // X = 2891: 2891² × 257 wraps to −2146991879, / 60 = −35783197, |…| % 256 = 29
    // (without the wrap it would be 38).
    const Sliders sliders{255, 255, 128, 128, 88, 128, 128};
    const Rect wide{0, 0, 32767, 32767};
    Sliders s = sliders;
    EXPECT_EQ(paintSample(*plugin, wide, s, 2890, 0)[0], 141 + 108);
    s = sliders;
    EXPECT_EQ(paintSample(*plugin, wide, s, 2891, 0)[0], 141 + 29);
}

TEST_F(Pfauenfeder, ExtremeCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    // Sums, products and the ramp's −255 × X all wrap here; the call must simply complete.
    paintExtremeCoordinates(*plugin, {picture, Rect{0, 0, -1, -1}, Rect{32767, 32767, -32768, -32768}},
                            {255, 0, 255, 0, 255, 255, 255});
}

TEST_F(Pfauenfeder, UsesCoordinatesAsGiven) {
    ASSERT_TRUE(plugin);
    // Moving the picture's left and top leaves W and H and every sample's bytes alone.
    expectMovedPicturePaintsAlike(*plugin, kDefaults, picture, {100, 50, 740, 530}, {0, 0},
                                  {{0, 0}, {320, 240}, {639, 479}});
}

TEST_F(Pfauenfeder, FlatPictureWritesNothing) {
    ASSERT_TRUE(plugin);
    for (const Rect flat : {Rect{0, 0, 0, 480}, Rect{10, 20, 650, 20}})
        slidersAfterUnpaintedPicture(*plugin, flat, kDefaults);
}

TEST_F(Pfauenfeder, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {0, 320}, {240}, 3, DestRange{1, 2, 0, 1}),
              (std::vector<uint8_t>{54, 53, 55}));
}
