/*
 * Tests a filter that shifts each channel by 2 × (slider - 128), clamps it, ORs it with the next
 * channel cyclically, then adds S3 - 128 and clamps again. The worked pixels pin that arithmetic
 * slider by slider; the later tests cover mask blending and grids painted in pieces. Every test
 * gets its own plug-in handle from the fixture and stops at once if it is empty, because the
 * helpers take the dereferenced handle.
 */
#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

// 128 is neutral for the first four sliders: offsets and brightness are 0, so only the layering
// remains.
constexpr Sliders kDefaults{128, 128, 128, 128, 42, 100, 100};

struct Farbschichten : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("farbschichten");
};

}  // namespace

TEST_F(Farbschichten, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Farbschichten ", 2472, 30, 0,
                                 {{{"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128},
                                   {"Helligkeit", 1, 128},
                                   {"ECKEN", 0, 42},
                                   {"SCHATTENTIEFE", 0, 100},
                                   {"SCHATTENSTAERKE", 0, 100}}}});
    expectStepping(*plugin, true, 6500);
}

TEST_F(Farbschichten, WorkedPixels) {
    ASSERT_TRUE(plugin);
    const ColourCase cases[] = {
        // Each byte the OR of itself and the next channel.
        {kDefaults, {0x0F, 0xF0, 0x00, 1}, {0xFF, 0xF0, 0x0F}},
        {kDefaults, {90, 90, 90, 1}, {90, 90, 90}},
        {kDefaults, {0, 0, 0, 1}, {0, 0, 0}},
        // Brightness: -128 and +127, clamped.
        {{128, 128, 128, 0, 0, 0, 0}, {0x0F, 0xF0, 0x00, 1}, {127, 112, 0}},
        {{128, 128, 128, 255, 0, 0, 0}, {0x0F, 0xF0, 0x00, 1}, {255, 255, 142}},
        // S0 = 0 empties byte 0 before the layering; S0 = 255 fills it (254 for 0).
        {{0, 128, 128, 128, 0, 0, 0}, {0x0F, 0x30, 0x05, 1}, {0x30, 0x35, 0x05}},
        {{255, 128, 128, 128, 0, 0, 0}, {0x01, 0x30, 0x05, 1}, {255, 0x35, 255}},
        {{255, 128, 128, 128, 0, 0, 0}, {0x00, 0x30, 0x05, 1}, {254, 0x35, 255}},
        // The offset applies per channel: byte 1 + 2 × 10, byte 2 - 2 × 10, clamped at 0.
        {{128, 138, 118, 128, 0, 0, 0}, {0x40, 0x10, 0x05, 1}, {0x64, 0x24, 0x40}},
    };
    expectColourCases(*plugin, cases);
}

// In the first case, layering h = 35, 240, 0 gives 243, 240, 35, and brightness +12 makes that
// 255, 252, 47, so each painted channel differs from its base.
TEST_F(Farbschichten, MaskBlendsWithTheOffsetChannels) {
    ASSERT_TRUE(plugin);
    // The base is h = 0x0F + 20, 0xF0, 0 (the last channel 0 - 256 clamped), not the source.
    expectMaskBlend(*plugin, {138, 128, 0, 140, 0, 0, 0}, {0x0F, 0xF0, 0x50, 9},
                    {0x0F + 20, 0xF0, 0});
    // With zero offsets h equals the source, so here the source is the base.
    expectMaskBlend(*plugin, kDefaults, {0x0F, 0xF0, 0x00, 9}, {0x0F, 0xF0, 0x00});
}

TEST_F(Farbschichten, StripsWithMarginsPaintAsOneCall) {
    ASSERT_TRUE(plugin);
    expectStripsPaintAsWhole(*plugin, {100, 140, 128, 150, 0, 0, 0}, {.margin = 30, .maskEnabled = true});
    expectStripsPaintAsWhole(*plugin, kDefaults, {.step = 3, .margin = 30, .pixelBytes = 3});
    expectGridPaintsEachSampleAlone(*plugin, {100, 140, 128, 150, 0, 0, 0}, {.step = 2});
}
