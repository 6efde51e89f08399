#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{1, 1, 1, 85, 42, 100, 100};

struct Farbenverstellen : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("farbenverstellen");
};

}  // namespace

TEST_F(Farbenverstellen, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Farbenverstellen", 256, 0, 0,
                                 {{{"Rot", 1, 1},
                                   {"Gr\xfcn", 1, 1},
                                   {"Blau", 1, 1},
                                   {"Restfarbe", 1, 85},
                                   {"Ecken", 0, 42},
                                   {"ZIRKOL", 0, 100},
                                   {"SCHATTENSTAERKE", 0, 100}}}});
    expectStepping(*plugin, false, 0);
}

TEST_F(Farbenverstellen, WorkedPixels) {
    ASSERT_TRUE(plugin);
    const ColourCase cases[] = {
        // Grey passes at every setting.
        {kDefaults, {77, 77, 77, 3}, {77, 77, 77}},
        {{0, 255, 3, 200, 0, 0, 0}, {77, 77, 77, 3}, {77, 77, 77}},
        // Stretched by 127 / 30 about the minimum 50, then 85 / 256 of it kept against 116.
        {kDefaults, {200, 100, 50, 3}, {255, 180, 95}},
        // Nothing kept: the grey level.
        {{1, 1, 1, 0, 0, 0, 0}, {200, 100, 50, 3}, {116, 116, 116}},
        // No stretch, nearly all kept: within one of the source, toward the grey level.
        {{128, 128, 128, 255, 0, 0, 0}, {200, 100, 50, 3}, {199, 101, 51}},
        // Pulled past the minimum: v = -435, -111 (not -112), 50, folded to positive.
        {{255, 255, 255, 255, 0, 0, 0}, {200, 100, 50, 3}, {255, 112, 51}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Farbenverstellen, MaskBlendsWithTheSource) {
    ASSERT_TRUE(plugin);
    expectMaskBlend(*plugin, kDefaults, {200, 100, 50, 77}, {200, 100, 50});
}

TEST_F(Farbenverstellen, CoarseGridPaintsEachSampleAlone) {
    ASSERT_TRUE(plugin);
    expectGridPaintsEachSampleAlone(*plugin, kDefaults, {.step = 3});
    expectGridPaintsEachSampleAlone(*plugin, {200, 90, 20, 170, 0, 0, 0}, {.step = 2, .pixelBytes = 3});
}
