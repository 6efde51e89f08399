/*
 * Checks the built brillanz colour filter from outside: what it declares, hand-worked pixels, the
 * mask blend and coarse grids. The fixture loads the plugin anew for each test, and each test
 * asserts the handle before dereferencing it, so a failed load ends that test.
 */
#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

// Repeats the default values listed in Declarations; a change to one needs the other.
constexpr Sliders kDefaults{255, 100, 100, 0, 42, 100, 100};
// 128 is the neutral point of the first two sliders: a gain of 128 / 128 = 1 and a warmth shift of
// 0.
constexpr Sliders kNeutral{128, 128, 0, 0, 42, 100, 100};

struct Brillanz : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("brillanz");
};

}  // namespace

TEST_F(Brillanz, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Brillanz", 256, 0, 0,
                                 {{{"Brillianz", 1, 255},
                                   {"W\xe4rme", 1, 100},
                                   {"Helligkeit", 1, 100},
                                   {"S\xe4ttigung", 1, 0},
                                   {"ECKEN", 0, 42},
                                   {"ZIRKOL", 0, 100},
                                   {"SCHATTENSTAERKE", 0, 100}}}});
    expectStepping(*plugin, false, 0);
}

TEST_F(Brillanz, WorkedPixels) {
    ASSERT_TRUE(plugin);
    // The gain spreads bytes about their mean. For 200, 100, 50 that is 350 / 3 = 116; with
    // kDefaults byte 1 goes 116 - 16 × 255 / 128 = 85, less 3 is 82, × 356 / 256 = 114, plus 3 =
    // 117.
    const ColourCase cases[] = {
        // Gain 1, no warmth, brightness or saturation: unchanged.
        {kNeutral, {200, 100, 50, 9}, {200, 100, 50}},
        {kNeutral, {0, 255, 17, 9}, {0, 255, 17}},
        // Warmth 100 shifts by -28 / 5 = -5, -28 / 8 = -3 and 28 / 8 = 3 (toward zero), then
        // × 356 / 256 and + 100 / 30.
        {kDefaults, {100, 100, 100, 9}, {135, 137, 146}},
        {kDefaults, {0, 0, 0, 9}, {0, 0, 7}},
        {kDefaults, {255, 255, 255, 9}, {255, 255, 255}},
        {kDefaults, {200, 100, 50, 9}, {255, 117, 0}},
        {{255, 255, 255, 255, 0, 0, 0}, {0, 0, 0, 9}, {57, 37, 0}},
        // Brightness 30: 100 × 286 / 256 = 111, and 30 / 30 adds 1.
        {{128, 128, 30, 0, 0, 0, 0}, {100, 100, 100, 9}, {112, 112, 112}},
        // Saturation alone: d = 84, -16, -66 with S3 = 255 adds 856, -163, -673 (toward zero).
        {{128, 128, 0, 255, 0, 0, 0}, {200, 100, 50, 9}, {255, 0, 0}},
        {{128, 128, 0, 25, 0, 0, 0}, {130, 120, 110, 9}, {140, 120, 100}},
        // A negative distance under the gain truncates toward zero: 1 × -1 / 128 = 0.
        {{1, 128, 0, 0, 0, 0, 0}, {10, 11, 12, 9}, {11, 11, 11}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Brillanz, MaskBlendsWithTheSource) {
    ASSERT_TRUE(plugin);
    // The blend base equals the source colours because no blur comes before it.
    expectMaskBlend(*plugin, kDefaults, {200, 100, 50, 77}, {200, 100, 50});
}

TEST_F(Brillanz, CoarseGridPaintsEachSampleAlone) {
    ASSERT_TRUE(plugin);
    expectGridPaintsEachSampleAlone(*plugin, kDefaults, {.step = 3});
    // kDefaults has saturation 0, so this call sets it to 90.
    expectGridPaintsEachSampleAlone(*plugin, {60, 200, 30, 90, 0, 0, 0}, {.step = 2, .pixelBytes = 3});
}
