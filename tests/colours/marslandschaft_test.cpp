#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{130, 98, 64, 255, 128, 128, 128};
constexpr Pixel kGrey{128, 128, 128, 0x42};

struct Marslandschaft : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("marslandschaft");
};

// A grey grid of 5 × 5 samples `step` apart in which sample (column, row) of the upper right
// neighbour is grey 100 and that of the lower left one grey 160 (or the other way round).
kuvhost::SampleGrid slopeGrid(int32_t step, Point upperRight, Point lowerLeft, bool exchanged) {
    kuvhost::SampleGrid grid = uniformGrid(5, 5, kGrey, 4, step);
    const Pixel dark{100, 100, 100, 0}, bright{160, 160, 160, 0};
    setSourcePixel(grid, upperRight.y, upperRight.x, exchanged ? bright : dark);
    setSourcePixel(grid, lowerLeft.y, lowerLeft.x, exchanged ? dark : bright);
    return grid;
}

}  // namespace

TEST_F(Marslandschaft, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Marslandschaft", 256, 0, 0,
                                 {{{"Licht", 1, 130},
                                   {"Struktur", 1, 98},
                                   {"Helligkeit", 1, 64},
                                   {"Restfarbe", 1, 255},
                                   {"Rotausgleich", 1, 128},
                                   {"Gr\xfcnausgleich", 1, 128},
                                   {"Blauausgleich", 1, 128}}}});
    expectStepping(*plugin, false, 0);
}

TEST_F(Marslandschaft, FlatPicturesHaveNoShade) {
    ASSERT_TRUE(plugin);
    // A single sample is its own neighbour on both sides.
    const ColourCase cases[] = {
        // e = 145, 145, 182 and J = 157.
        {kDefaults, kGrey, {136, 136, 154}},
        {kDefaults, {0, 0, 0, 1}, {30, 30, 34}},
        {kDefaults, {255, 255, 255, 1}, {241, 241, 254}},
        // Nothing of the colour kept: half the relief mean, by the gain of each byte.
        {{130, 98, 64, 0, 255, 128, 0}, kGrey, {155, 78, 0}},
        // Byte 2 is compressed to 2/3 and lifted by 138: e = 126, 62, 186 and J = 124; the
        // deviation of byte 1, -62 × 255 / 256, truncates toward zero to -61.
        {{130, 98, 0, 255, 128, 128, 128}, {160, 32, 200, 1}, {142, 47, 192}},
        // Negative compressions truncate toward zero: -127 / 2 = -63, -1 / 2 = 0 and
        // -254 / 3 = -84 give e = 62, 145, 71 and J = 92.
        {kDefaults, {1, 127, 1, 1}, {31, 135, 36}},
    };
    expectColourCases(*plugin, cases);
}

TEST_F(Marslandschaft, DiagonalSlopeShadesThroughTheSine) {
    ASSERT_TRUE(plugin);
    const struct {
        const char* what;
        int32_t step;
        Sliders sliders;
        Point upperRight, lowerLeft;   // the neighbours of sample (2, 2)
        bool exchanged;
        Pixel expected;
    } cases[] = {
        // o = 60: angle 768, sine -1024, shade -81.
        {"step 1", 1, kDefaults, {4, 0}, {0, 4}, false, {83, 83, 100, 0x42}},
        // Exchanged: a negative angle, shade +81.
        {"step 1 exchanged", 1, kDefaults, {4, 0}, {0, 4}, true, {190, 190, 190, 0x42}},
        // Light 95: shade -1024 × 125 / 2000 = -64 exactly; e = 60, 60, 97 and J = 72.
        {"light 95", 1, {95, 98, 64, 255, 128, 128, 128}, {4, 0}, {0, 4}, false, {94, 94, 111, 0x42}},
        // The strongest light: shade -145, every e clamped to 0.
        {"full light", 1, {255, 98, 64, 255, 128, 128, 128}, {4, 0}, {0, 4}, false, {63, 63, 63, 0x42}},
        // Step 2: the neighbours lie one sample away.
        {"step 2", 2, kDefaults, {3, 1}, {1, 3}, false, {83, 83, 100, 0x42}},
        // Step 3: 2 / 3 is 0, both neighbours are the sample itself.
        {"step 3", 3, kDefaults, {3, 1}, {1, 3}, false, {136, 136, 154, 0x42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kuvhost::SampleGrid grid = slopeGrid(c.step, c.upperRight, c.lowerLeft, c.exchanged);
        Sliders sliders = c.sliders;
        ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
        EXPECT_EQ(sliders, c.sliders);
        EXPECT_EQ(destPixelOf(grid, 2, 2), c.expected);
    }
}

TEST_F(Marslandschaft, NeighboursAreClampedToTheGrid) {
    ASSERT_TRUE(plugin);
    // At the corner (0, 0) of a 3 × 3 grid the neighbours are (2, 0) and (0, 2).
    for (int32_t pixelBytes : {4, 3}) {
        kuvhost::SampleGrid grid = uniformGrid(3, 3, kGrey, pixelBytes);
        setSourcePixel(grid, 0, 2, {100, 100, 100, 0});
        setSourcePixel(grid, 2, 0, {160, 160, 160, 0});
        Sliders sliders = kDefaults;
        ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
        EXPECT_EQ(destPixelOf(grid, 0, 0), (Pixel{83, 83, 100, uint8_t(pixelBytes == 4 ? 0x42 : 0)}));
    }
}

TEST_F(Marslandschaft, GridsWithoutSpacingOrRunningBackwards) {
    ASSERT_TRUE(plugin);
    // Equal first coordinates count the offsets in samples; descending ones (step -1) turn the
    // diagonal round, so the same slope shades the other way.
    const struct {
        const char* what;
        std::vector<int32_t> xs;
        Pixel expected;
    } cases[] = {
        {"step 0", {7, 7, 7, 7, 7}, {83, 83, 100, 0x42}},
        {"descending", {4, 3, 2, 1, 0}, {190, 190, 190, 0x42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kuvhost::SampleGrid grid = kuvhost::makeGrid(c.xs, {0, 1, 2, 3, 4}, 4, 4);
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t column = 0; column < 5; ++column) setSourcePixel(grid, row, column, kGrey);
        setSourcePixel(grid, 0, 4, {100, 100, 100, 0});
        setSourcePixel(grid, 4, 0, {160, 160, 160, 0});
        Sliders sliders = kDefaults;
        ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
        EXPECT_EQ(destPixelOf(grid, 2, 2), c.expected);
    }
}

TEST_F(Marslandschaft, MaskBlendsWithTheSource) {
    ASSERT_TRUE(plugin);
    expectMaskBlend(*plugin, kDefaults, {200, 100, 50, 77}, {200, 100, 50});
}
