#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{0, 10, 0, 85, 133, 123, 133};

struct Hypnose : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("hypnose");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Hypnose, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Hypnose", 316, 0, 0,
                                 {{{"Spiralarm", 1, 0},
                                   {"Farbe", 1, 10},
                                   {"Regler 3", 0, 0},
                                   {"RESTFARBE", 0, 85},
                                   {"Rotblende", 1, 133},
                                   {"Gr\xfcnblende", 1, 123},
                                   {"Blaublende", 1, 133}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Hypnose, WorkedSamples) {
    ASSERT_TRUE(plugin);
    constexpr Sliders kSpiral{70, 10, 0, 85, 133, 123, 133};
    const SampleCase cases[] = {
        // Rings (q = 0): the centre has s = 0.
        {kDefaults, 320, 240, {255, 255, 255, 255}},
        // r = 10: s = realSine(5000) / 4 = −172.
        {kDefaults, 330, 240, {217, 227, 255, 255}},
        // r = 60: s = 245.
        {kDefaults, 320, 300, {144, 114, 104, 255}},
        // q = 10: A = 767 gives s = 183.25; r = 178, A = 587 gives s = −203.75.
        {kSpiral, 330, 240, {206, 176, 166, 255}},
        {kSpiral, 400, 400, {186, 196, 226, 255}},
        // s = −3.25 with S1 = 5: t1 = 6 from 6.75, not −3 + 10 = 7.
        {{70, 5, 0, 85, 0, 0, 0}, 323, 290, {253, 250, 240, 255}},
        // s = 256 (the sine at its peak): byte 0 is S4 itself.
        {{0, 10, 0, 85, 100, 123, 133}, 341, 240, {100, 103, 93, 255}},
        // S2 and S3 are not read.
        {{0, 10, 255, 0, 133, 123, 133}, 330, 240, {217, 227, 255, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(Hypnose, FewArmsPaintRings) {
    ASSERT_TRUE(plugin);
    // S0 below 7 gives q = 0: every sample at radius 10 has the same colour, whatever its angle.
    constexpr Sliders kFewArms{6, 10, 0, 85, 133, 123, 133};
    const SampleCase cases[] = {
        {kFewArms, 330, 240, {217, 227, 255, 255}},
        {kFewArms, 320, 250, {217, 227, 255, 255}},
        {kFewArms, 310, 240, {217, 227, 255, 255}},
        {kFewArms, 326, 248, {217, 227, 255, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(Hypnose, NeverWritesTheSliders) {
    ASSERT_TRUE(plugin);
    Sliders zeros{};
    // s = −172 at r = 10: 256 − 172 = 84 for byte 0; byte 1 and 2 add nothing.
    EXPECT_EQ(paintSample(*plugin, picture, zeros, 330, 240), (Bytes{84, 84, 84, 255}));
    EXPECT_EQ(zeros, Sliders{});
}

TEST_F(Hypnose, CentreFollowsThePictureRectangle) {
    ASSERT_TRUE(plugin);
    constexpr Sliders kSpiral{70, 10, 0, 85, 133, 123, 133};
    expectMovedPicturePaintsAlike(*plugin, kSpiral, picture, {-640, -480, 0, 0}, {-640, -480},
                                  {{330, 240}, {400, 400}, {0, 479}});
}

TEST_F(Hypnose, ExtremeCoordinatesStayDefined) {
    ASSERT_TRUE(plugin);
    // The double sum of squares does not wrap; the sine's angle leaves 32 bits out there.
    paintExtremeCoordinates(*plugin, {{-32768, -32768, 32767, 32767}},
                            {255, 255, 0, 0, 255, 255, 255});
}

TEST_F(Hypnose, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {330}, {240}, 3),
              (std::vector<uint8_t>{217, 227, 255}));
}

TEST_F(Hypnose, CoarseGridPaintsTheSampledCoordinates) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesSamples(*plugin, {-37, 25, 23, 71}, {100, 17, 0, 85, 133, 123, 133}, 2);
}
