#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

struct Mondspiegelung : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("mondspiegelung");
};

// One row of 41 samples from x = `left`, grey 2 but for a few pixels: with equal weights and
// S4 = 4 the band number is 5 × V, odd where the mean V is odd.
kuvhost::SampleGrid bandRow(int32_t left) {
    kuvhost::SampleGrid grid =
        kuvhost::makeGrid(kuvhost::coordinateRun(left, left + 41, 1), {0}, 4, 4);
    for (int32_t column = 0; column < 41; ++column)
        setSourcePixel(grid, 0, column, {2, 2, 2, static_cast<uint8_t>(column)});
    setSourcePixel(grid, 0, 0, {1, 1, 1, 100});      // V = 1: odd
    setSourcePixel(grid, 0, 5, {11, 11, 11, 105});   // V = 11: odd
    setSourcePixel(grid, 0, 6, {12, 12, 12, 106});   // V = 12: even
    setSourcePixel(grid, 0, 20, {13, 13, 13, 120});  // odd, and on the centre line
    setSourcePixel(grid, 0, 35, {200, 100, 50, 135});  // V = 116: even
    setSourcePixel(grid, 0, 40, {7, 8, 9, 140});       // V = 8: even
    return grid;
}

}  // namespace

TEST_F(Mondspiegelung, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Mondspiegelung", 2472, 30, 0,
                                 {{{"Komplexit\xe4t", 1, 128},
                                   {"Struktur", 1, 128},
                                   {"Gl\xe4tte", 1, 128},
                                   {"Ausgleich", 1, 128},
                                   {"Verschiebung", 1, 128},
                                   {"Schattentiefe", 0, 100},
                                   {"Schattenst\xe4rke", 0, 100}}}});
}

TEST_F(Mondspiegelung, OddBandsShowTheSourceMirroredAboutTheCentreLine) {
    ASSERT_TRUE(plugin);
    // The picture is the row itself, 41 wide: the centre line lies 20 columns in, so column
    // j mirrors to column 40 - j, wherever the picture starts.
    for (int32_t left : {0, 10, -7}) {
        SCOPED_TRACE("picture from x = " + std::to_string(left));
        kuvhost::SampleGrid grid = bandRow(left);
        Sliders sliders = {0, 1, 1, 1, 4, 0, 0};
        ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
        EXPECT_EQ(destPixelOf(grid, 0, 5), (Pixel{200, 100, 50, 105}));
        EXPECT_EQ(destPixelOf(grid, 0, 0), (Pixel{7, 8, 9, 100}));
        EXPECT_EQ(destPixelOf(grid, 0, 20), (Pixel{13, 13, 13, 120}));
        for (int32_t column : {1, 6, 35, 40}) {
            const uint8_t* source = grid.sourcePixel(0, column);
            EXPECT_EQ(destPixelOf(grid, 0, column),
                      (Pixel{source[0], source[1], source[2], source[3]}))
                << "column " << column;
        }
    }
    // A picture wider than the grid (centre line 50) mirrors beyond the last column, which
    // stands in for it.
    kuvhost::SampleGrid grid = bandRow(0);
    Sliders sliders = {0, 1, 1, 1, 4, 0, 0};
    ASSERT_EQ(filterGrid(*plugin, grid, sliders, {.picture = {0, 0, 100, 1}}), 0);
    EXPECT_EQ(destPixelOf(grid, 0, 5), (Pixel{7, 8, 9, 105}));
    EXPECT_EQ(destPixelOf(grid, 0, 20), (Pixel{7, 8, 9, 120}));
}

TEST_F(Mondspiegelung, BandNumberFromWeightsAndDivisor) {
    ASSERT_TRUE(plugin);
    const struct {
        const char* what;
        Sliders sliders;
        Pixel centre;
        bool mirrored;
    } cases[] = {
        // Weighted toward byte 0: V = 102 × 255 / 257 = 101, K = 505.
        {"weights", {0, 255, 1, 1, 4, 0, 0}, {102, 0, 0, 0}, true},
        {"equal weights", {0, 1, 1, 1, 4, 0, 0}, {102, 0, 0, 0}, false},
        // S4 = 255: K = V × 20 / 255 turns odd at V = 13.
        {"wide bands, 13", {0, 9, 9, 9, 255, 0, 0}, {13, 13, 13, 0}, true},
        {"wide bands, 12", {0, 9, 9, 9, 255, 0, 0}, {12, 12, 12, 0}, false},
        // Divisors whose every band number is even.
        {"S4 1", {0, 1, 1, 1, 1, 0, 0}, {11, 11, 11, 0}, false},
        {"S4 2", {0, 1, 1, 1, 2, 0, 0}, {11, 11, 11, 0}, false},
        {"S4 5", {0, 1, 1, 1, 5, 0, 0}, {11, 11, 11, 0}, false},
        {"S4 10", {0, 1, 1, 1, 10, 0, 0}, {11, 11, 11, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In a picture 0 .. 5 wide x = 1 mirrors about x = 2 to x = 3, past the grid's last
        // column 2, which stands in for it.
        kuvhost::SampleGrid grid = uniformGrid(3, 1, {50, 60, 70, 0});
        setSourcePixel(grid, 0, 1, c.centre);
        grid.setRange(1, 2, 0, 1);
        Sliders sliders = c.sliders;
        ASSERT_EQ(filterGrid(*plugin, grid, sliders, {.picture = {0, 0, 5, 1}}), 0);
        EXPECT_EQ(destPixelOf(grid, 0, 1), (c.mirrored ? Pixel{50, 60, 70, 0} : c.centre));
    }
}

TEST_F(Mondspiegelung, ForcesTheWeightsAndDivisorAtEverySample) {
    ASSERT_TRUE(plugin);
    // Read as 1 after the call and computed with 1: K = 20 × V is even, the blurred picture.
    kuvhost::SampleGrid zeros = patternedGrid(5, 4);
    kuvhost::SampleGrid ones = patternedGrid(5, 4);
    Sliders forced = {52, 0, 0, 0, 0, 0, 7};
    Sliders given = {52, 1, 1, 1, 1, 0, 7};
    ASSERT_EQ(filterGrid(*plugin, zeros, forced), 0);
    ASSERT_EQ(filterGrid(*plugin, ones, given), 0);
    EXPECT_EQ(forced, (Sliders{52, 1, 1, 1, 1, 0, 7}));
    EXPECT_EQ(zeros.dest, ones.dest);
    // Radius 0 gives the source itself.
    Sliders sharp = {0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(filterGrid(*plugin, zeros, sharp), 0);
    EXPECT_EQ(sharp, (Sliders{0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(zeros.dest, zeros.source);
    // A call that produces nothing forces nothing.
    EXPECT_EQ(slidersAfterEmptyRange(*plugin, {0, 0, 2, 2}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 2}),
              (Sliders{}));
}

TEST_F(Mondspiegelung, CoarseGridMirrorsToTheSamePicturePosition) {
    ASSERT_TRUE(plugin);
    // Without the blur; the offset 2 × (20 - X) is divided by the step.
    expectCoarseGridMatchesFineRender(*plugin, {0, 0, 41, 30}, {0, 128, 128, 128, 4, 0, 0}, 2);
}

TEST_F(Mondspiegelung, TheMirrorPixelIsNotBlurred) {
    ASSERT_TRUE(plugin);
    // Radius 1 on one row: sample 1 blurs to (3 × 1 + 1) / 4 = 1, an odd band, and mirrors
    // about x = 2 to column 3, whose own pixel shows, not its blur (150, 75, 37).
    kuvhost::SampleGrid grid = uniformGrid(5, 1, {1, 1, 1, 40});
    setSourcePixel(grid, 0, 2, {0, 0, 0, 0});
    setSourcePixel(grid, 0, 3, {200, 100, 50, 0});
    setSourcePixel(grid, 0, 4, {9, 9, 9, 0});
    grid.setRange(1, 2, 0, 1);
    Sliders sliders = {26, 1, 1, 1, 4, 0, 0};
    ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
    EXPECT_EQ(destPixelOf(grid, 0, 1), (Pixel{200, 100, 50, 40}));
}
