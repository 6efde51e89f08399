#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

using Bytes = std::array<uint8_t, 4>;
using Sliders = std::array<uint8_t, 7>;

constexpr Sliders kDefaults{128, 128, 128, 128, 107, 149, 192};

struct Blattquerschnitt : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("blattquerschnitt");
    const Rect picture{0, 0, 400, 300};
};

}  // namespace

TEST_F(Blattquerschnitt, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Blattquerschnitt", 316, 0, 0,
                                 {{{"Winkel", 1, 128},
                                   {"Struktur", 1, 128},
                                   {"Dichte", 1, 128},
                                   {"Variation", 1, 128},
                                   {"Rot", 1, 107},
                                   {"Gr\xfcn", 1, 149},
                                   {"Blau", 1, 192}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Blattquerschnitt, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleInPictureCase cases[] = {
        // The origin, whatever the rectangle: s = 2 × 85 + 256 = 426, k × s = 1704,
        // fixedSine = −878, % 261 = −95.
        {picture, kDefaults, 0, 0, {0, 0, 81, 255}},
        {{-50, 7, 3000, 20}, kDefaults, 0, 0, {0, 0, 81, 255}},
        // s = 333, fixedSine(1332) = 972, % 261 = 189.
        {picture, kDefaults, 100, 50, {147, 136, 222, 255}},
        // Twice the picture and twice the coordinates: the same bytes.
        {{0, 0, 800, 600}, kDefaults, 200, 100, {147, 136, 222, 255}},
        // Coordinates as they come: the rectangle's left and top only change W and H.
        {{100, 50, 500, 350}, kDefaults, 100, 50, {147, 136, 222, 255}},
        // S1 = 255: k = 7, fixedSine(2331) = 1010, % 261 = 227.
        {picture, {128, 255, 128, 128, 107, 149, 192}, 100, 50, {185, 155, 241, 255}},
    };
    expectSamples(*plugin, cases, SlidersAfter::Unchanged);
}

TEST_F(Blattquerschnitt, ForcesBeforeReading) {
    ASSERT_TRUE(plugin);
    // S2 is forced at every sample before it is read: 0 paints as 1 (s = 229, A = −108),
    // not as 0 would (s = 224, A = −202).
    Sliders sliders{128, 128, 0, 128, 107, 149, 192};
    EXPECT_EQ(paintSample(*plugin, picture, sliders, 100, 50), (Bytes{0, 0, 74, 255}));
    EXPECT_EQ(sliders[2], 1);
    // S0 and S1 give the same slope and factor for 0 and 1, and read 1 afterwards.
    expectPaintsAsForced(*plugin, picture, {0, 0, 1, 0, 128, 128, 128}, {1, 1, 1, 0, 128, 128, 128},
                         100, 50);

    // A call without samples forces S0 only.
    const Sliders after =
        slidersAfterEmptyRange(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 2, 2});
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(after[2], 0);
}

TEST_F(Blattquerschnitt, FlatPictureWritesNothingAfterTheOnceForcing) {
    ASSERT_TRUE(plugin);
    for (const Rect flat : {Rect{0, 0, 0, 300}, Rect{10, 20, 410, 20}}) {
        const Sliders after =
            slidersAfterUnpaintedPicture(*plugin, flat, {0, 0, 0, 128, 107, 149, 192});
        // No sample was produced, so only the once-per-call forcing took place.
        EXPECT_EQ(after[0], 1);
        EXPECT_EQ(after[1], 0);
        EXPECT_EQ(after[2], 0);
    }
}

TEST_F(Blattquerschnitt, SliderProductsWrapOnTallPictures) {
    ASSERT_TRUE(plugin);
    // H = 1, Y = 32767: hY = 12000 × 32767 / 2 = 196602000, and S2 × hY (255 ×) wraps to
    // −1406097552, / 120 = −11717479.
    Sliders sliders{128, 128, 255, 128, 107, 149, 192};
    EXPECT_EQ(paintSample(*plugin, {0, 0, 400, 1}, sliders, 100, 32767), (Bytes{26, 76, 162, 255}));
    // Far beyond any picture the scaled coordinates wrap as well; the call must simply complete.
    for (const int32_t far : {INT32_MIN, INT32_MAX}) {
        sliders = {255, 255, 255, 255, 255, 255, 255};
        paintSample(*plugin, {0, 0, -1, 1}, sliders, far, far);
        paintSample(*plugin, {0, 0, 1, -1}, sliders, far, ~far);
    }
}

TEST_F(Blattquerschnitt, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    EXPECT_EQ(paintGuarded(*plugin, picture, kDefaults, {0, 100}, {50}, 3, DestRange{1, 2, 0, 1}),
              (std::vector<uint8_t>{147, 136, 222}));
}
