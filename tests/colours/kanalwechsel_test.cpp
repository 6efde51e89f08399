/*
 * Tests a filter that picks a source for each output byte by slider band, then adds a common
 * brightness and a shift per channel. The band tests keep brightness and shifts neutral, and the
 * shift tests mostly keep each byte on itself, so a failure points to one stage. The last two
 * tests combine the stages under a mask, in strips and on coarse grids. A failed load ends a test
 * before the handle is dereferenced.
 */
#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

// 60 lies in the band 51 … 101, where a byte selects itself, and 128 adds nothing, so the defaults
// reproduce the source.
constexpr Sliders kDefaults{60, 60, 60, 128, 128, 128, 128};

// Output byte 0 chosen by S0, the other sliders at their defaults.
constexpr Sliders redFrom(uint8_t s0) { return {s0, 60, 60, 128, 128, 128, 128}; }

struct Kanalwechsel : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("kanalwechsel");
};

}  // namespace

TEST_F(Kanalwechsel, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Kanalwechsel", 2496, 30, 20,
                                 {{{"Rotwechsel", 1, 60},
                                   {"Gr\xfcnwechsel", 1, 60},
                                   {"Blauwechsel", 1, 60},
                                   {"Helligkeit", 1, 128},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128}}}});
    expectStepping(*plugin, true, 6500);
}

TEST_F(Kanalwechsel, BandsSelectTheSourceOfEachByte) {
    ASSERT_TRUE(plugin);
    const Pixel source{10, 20, 30, 4};
    // The band is S / 51: 0 gives 0, 1 the byte itself, 2 the next byte, 3 the one after, 4 and up
    // 255. The S0 cases sit on both sides of each edge.
    const ColourCase cases[] = {
        {kDefaults, source, {10, 20, 30}},
        {redFrom(50), source, {0, 20, 30}},
        {redFrom(51), source, {10, 20, 30}},
        {redFrom(101), source, {10, 20, 30}},
        {redFrom(102), source, {20, 20, 30}},
        {redFrom(152), source, {20, 20, 30}},
        {redFrom(153), source, {30, 20, 30}},
        {redFrom(203), source, {30, 20, 30}},
        {redFrom(204), source, {255, 20, 30}},
        // Counted cyclically from each byte itself.
        {{120, 120, 120, 128, 128, 128, 128}, source, {20, 30, 10}},
        {{170, 170, 170, 128, 128, 128, 128}, source, {30, 10, 20}},
        {{0, 0, 0, 128, 128, 128, 128}, {200, 100, 50, 4}, {0, 0, 0}},
        {{255, 255, 255, 128, 128, 128, 128}, {200, 100, 50, 4}, {255, 255, 255}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Kanalwechsel, BrightnessAndChannelShifts) {
    ASSERT_TRUE(plugin);
    // Each byte gets (S3 - 128) + 2 × (own slider - 128). In the last case byte 1 is 0 - 28 + 144
    // = 116; clamping after the brightness alone would give 144.
    const ColourCase cases[] = {
        {{60, 60, 60, 0, 128, 128, 128}, {200, 100, 50, 4}, {72, 0, 0}},
        {{60, 60, 60, 255, 128, 128, 128}, {200, 100, 50, 4}, {255, 227, 177}},
        {{60, 60, 60, 128, 255, 128, 128}, {10, 20, 30, 4}, {255, 20, 30}},
        {{60, 60, 60, 128, 128, 118, 0}, {10, 120, 250, 4}, {10, 100, 0}},
        // The shifts act on the selected byte: full intensity lowered, black raised.
        {{204, 0, 60, 100, 128, 200, 128}, {10, 120, 250, 4}, {227, 116, 222}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Kanalwechsel, MaskBlendsWithTheSource) {
    ASSERT_TRUE(plugin);
    // Paints 20, 10, 255, which differs from the source in every byte, so the blend shows in each.
    expectMaskBlend(*plugin, {120, 170, 220, 128, 128, 128, 128}, {10, 20, 30, 77}, {10, 20, 30});
}

TEST_F(Kanalwechsel, StripsWithMarginsPaintAsOneCall) {
    ASSERT_TRUE(plugin);
    // Bytes 0 and 1 trade places and byte 2 stays; brightness and shifts then add -44, +12 and
    // +56.
    const Sliders swapped{120, 170, 60, 140, 100, 128, 150};
    expectStripsPaintAsWhole(*plugin, swapped, {.margin = 30, .maskEnabled = true});
    expectStripsPaintAsWhole(*plugin, swapped, {.step = 3, .margin = 30, .pixelBytes = 3});
    expectGridPaintsEachSampleAlone(*plugin, swapped, {.step = 2});
}
