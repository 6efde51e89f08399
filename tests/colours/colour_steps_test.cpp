// The colour pixel loop, the cross blur and the mask blend, seen through built colour filters.
// Gasentladung with "Stärke" at 255 and its gains at 128 stores the blurred pixel itself,
// so it shows the cross blur of the radius its slider 3 sets.
#include <gtest/gtest.h>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

Sliders blurProbe(int32_t radius) {
    return {0, 0, 255, static_cast<uint8_t>(26 * radius), 128, 128, 128};
}

struct ColourSteps : ::testing::Test {
    kuvhost::PluginHandle probe = loadBuiltPlugin("gasentladung");

    // Byte 0 of the blurred pixel at (row, column) of `grid`, all of it produced in one call.
    int32_t blurred(kuvhost::SampleGrid& grid, int32_t radius, int32_t row, int32_t column) {
        Sliders sliders = blurProbe(radius);
        EXPECT_EQ(filterGrid(*probe, grid, sliders), 0);
        return destPixelOf(grid, row, column)[0];
    }
};

// A grid of `columns` × `rows` black pixels but for the bytes 0 listed.
struct Dot {
    int32_t row, column;
    uint8_t value;
};
kuvhost::SampleGrid dottedGrid(int32_t columns, int32_t rows, std::initializer_list<Dot> dots,
                               int32_t step = 1) {
    kuvhost::SampleGrid grid = uniformGrid(columns, rows, {0, 0, 0, 0}, 4, step);
    for (const Dot& dot : dots) grid.sourcePixel(dot.row, dot.column)[0] = dot.value;
    return grid;
}

}  // namespace

TEST_F(ColourSteps, RadiusZeroGivesTheCentrePixel) {
    ASSERT_TRUE(probe);
    kuvhost::SampleGrid grid = patternedGrid(6, 5);
    Sliders sliders = {0, 0, 255, 25, 128, 128, 128};   // 25 / 26 = 0
    ASSERT_EQ(filterGrid(*probe, grid, sliders), 0);
    for (int32_t row = 0; row < 5; ++row)
        for (int32_t column = 0; column < 6; ++column)
            EXPECT_EQ(destPixelOf(grid, row, column), patternPixel(row, column))
                << "row " << row << ", column " << column;
}

TEST_F(ColourSteps, CrossRunsFromRadiusBeforeToRadiusLessOneAfter) {
    ASSERT_TRUE(probe);
    // Interior sample (20, 20), radius 9: n = 37, the centre counted three times. The run ends
    // at +8; the 255s at +9 lie outside it. 37 × 3 + 4 × 37 = 259, and 259 / 37 = 7
    // (a 38th sample would give 6).
    kuvhost::SampleGrid grid = dottedGrid(
        41, 41, {{20, 20, 37}, {20, 11, 37}, {20, 28, 37}, {11, 20, 37}, {28, 20, 37},
                 {20, 29, 255}, {29, 20, 255}, {20, 10, 255}, {10, 20, 255}, {21, 21, 255}});
    EXPECT_EQ(blurred(grid, 9, 20, 20), 7);
}

TEST_F(ColourSteps, RunsAreCutAtTheGridsEnds) {
    ASSERT_TRUE(probe);
    const struct {
        const char* what;
        kuvhost::SampleGrid grid;
        int32_t radius, row, column, value;
    } cases[] = {
        // Column 0, radius 3: columns 0, 1, 2 and rows 7 … 12: n = 10, (3 × 10 + 10) / 10.
        {"first column", dottedGrid(12, 20, {{10, 0, 10}, {10, 2, 10}, {10, 3, 200}}), 3, 10, 0, 4},
        // The last column, radius 3: the last four columns, the centre the last of them,
        // and six rows: n = 11, (3 × 11 + 11) / 11.
        {"last column", dottedGrid(12, 20, {{10, 11, 11}, {10, 8, 11}, {10, 7, 200}}), 3, 10, 11,
         4},
        // One column: the row run is the centre alone; rows 8 … 11: n = 6, 3 × 60 / 6.
        {"one column", dottedGrid(1, 20, {{10, 0, 60}, {12, 0, 200}}), 2, 10, 0, 30},
        // One sample: n = 3, and the mean is the pixel.
        {"one sample", dottedGrid(1, 1, {{0, 0, 101}}), 9, 0, 0, 101},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(blurred(c.grid, c.radius, c.row, c.column), c.value);
    }
}

TEST_F(ColourSteps, CoarseGridReadsNoSampleOutsideTheGrid) {
    // xCoords 0, 2, 4, 6: fetchPixel moves the run's start only left / 2 samples back, so the
    // run counted in full would leave the grid at the last column or row. It is cut there:
    // n is 1 plus the samples it adds. Schwarzweißfoto with S3 = 26 and nothing but the blur.
    kuvhost::PluginHandle plugin = loadBuiltPlugin("schwarzweissfoto");
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid source = patternedGrid(4, 4, 4, 2);
    ASSERT_EQ(source.xCoords, (std::vector<int32_t>{0, 2, 4, 6}));
    const auto v = [](int32_t row, int32_t column) { return patternByte(row, column, 0); };
    const struct {
        uint8_t blurSlider;
        int32_t row, column, value;
    } cases[] = {
        // Radius 1: the runs start at the centre (-1 / 2 = 0) and end at the grid: n = 3.
        {26, 3, 3, v(3, 3)},
        {26, 3, 0, v(3, 0)},
        // Radius 1 inside: columns 1, 2 and rows 1, 2, n = 5.
        {26, 1, 1, (3 * v(1, 1) + v(1, 2) + v(2, 1)) / 5},
        // Radius 2: columns 2, 3 (-2 / 2 = -1), rows 2, 3; cut to n = 5.
        {52, 3, 3, (3 * v(3, 3) + v(3, 2) + v(2, 3)) / 5},
        // Radius 9: left = 1, so the runs start at the centre; columns 1 … 3, rows 1 … 3.
        {234, 1, 1, (3 * v(1, 1) + v(1, 2) + v(1, 3) + v(2, 1) + v(3, 1)) / 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("S3 " + std::to_string(c.blurSlider) + " at (" + std::to_string(c.row) +
                     ", " + std::to_string(c.column) + ")");
        kuvhost::SampleGrid grid = copyOf(source);
        // "Restfarbe" 255, "Helligkeit" 120, no grain, gains 128: the blurred pixel itself.
        Sliders sliders = {255, 120, 0, c.blurSlider, 128, 128, 128};
        ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
        EXPECT_EQ(destPixelOf(grid, c.row, c.column)[0], c.value);
    }
}

TEST_F(ColourSteps, ZeroAndDescendingStepsStayOnTheGrid) {
    ASSERT_TRUE(probe);
    // Equal coordinates count offsets in samples, as a step of 1 does.
    kuvhost::SampleGrid fine = patternedGrid(7, 6);
    kuvhost::SampleGrid flat = patternedGrid(7, 6);
    std::fill(flat.xCoords.begin(), flat.xCoords.end(), 5);
    std::fill(flat.yCoords.begin(), flat.yCoords.end(), 5);
    Sliders sliders = blurProbe(3);
    ASSERT_EQ(filterGrid(*probe, fine, sliders), 0);
    ASSERT_EQ(filterGrid(*probe, flat, sliders, {.picture = {0, 0, 7, 6}}), 0);
    EXPECT_EQ(flat.dest, fine.dest);

    // A descending step of -2 moves the runs' start forward (-1 / -2 = 0): at (1, 1) with
    // radius 2 the runs are columns 1 … 3 and rows 1 … 3, n = 7.
    kuvhost::SampleGrid descending = patternedGrid(4, 4);
    const int32_t reversed[] = {6, 4, 2, 0};
    std::copy(std::begin(reversed), std::end(reversed), descending.xCoords.begin());
    std::copy(std::begin(reversed), std::end(reversed), descending.yCoords.begin());
    const auto v = [](int32_t row, int32_t column) { return patternByte(row, column, 0); };
    EXPECT_EQ(blurred(descending, 2, 1, 1),
              (3 * v(1, 1) + v(1, 2) + v(1, 3) + v(2, 1) + v(3, 1)) / 7);
    EXPECT_EQ(blurred(descending, 2, 3, 3), v(3, 3));
}

TEST_F(ColourSteps, PartialRangeReadsTheSourceAndMaskAtGridIndices) {
    ASSERT_TRUE(probe);
    kuvhost::SampleGrid whole = patternedGrid(6, 5);
    for (size_t k = 0; k < whole.mask.size(); ++k) whole.mask[k] = static_cast<uint8_t>(k * 9);
    kuvhost::SampleGrid part = copyOf(whole);
    part.setRange(2, 5, 1, 4);
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "unmasked");
        Sliders sliders = {0, 0, 200, 52, 160, 128, 100};
        ASSERT_EQ(filterGrid(*probe, whole, sliders, {.maskEnabled = masked}), 0);
        ASSERT_EQ(filterGrid(*probe, part, sliders, {.maskEnabled = masked}), 0);
        for (int32_t row = 1; row < 4; ++row)
            for (int32_t column = 2; column < 5; ++column)
                EXPECT_EQ(destPixelOf(part, row, column), destPixelOf(whole, row, column))
                    << "row " << row << ", column " << column;
    }
}

TEST_F(ColourSteps, MaskBlendsTheClampedResultWithTheBase) {
    ASSERT_TRUE(probe);
    // Gain 255 on byte 0: the result 100 × 255 / 128 = 199 (or 398 from 200) before the clamp;
    // Gasentladung's base is the blurred pixel, here the centre (radius 0).
    const struct {
        uint8_t mask, source0, stored0;
    } cases[] = {
        {0, 100, 100},
        {255, 100, 199},
        {128, 100, (199 * 128 + 100 * 127) / 255},   // 149
        {255, 200, 255},                               // 398 clamped
        {1, 200, (398 * 1 + 200 * 254) / 255},         // 200
        {128, 200, 255},                               // 299 clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + ", source " + std::to_string(c.source0));
        kuvhost::SampleGrid grid = uniformGrid(1, 1, {c.source0, 50, 60, 77});
        grid.mask = {c.mask};
        Sliders sliders = {0, 0, 255, 0, 255, 128, 128};
        ASSERT_EQ(filterGrid(*probe, grid, sliders, {.maskEnabled = true}), 0);
        EXPECT_EQ(destPixelOf(grid, 0, 0), (Pixel{c.stored0, 50, 60, 77}));
    }
    // Without the mask the result is stored clamped as well.
    kuvhost::SampleGrid grid = uniformGrid(1, 1, {200, 50, 60, 77});
    Sliders sliders = {0, 0, 255, 0, 255, 128, 128};
    ASSERT_EQ(filterGrid(*probe, grid, sliders), 0);
    EXPECT_EQ(destPixelOf(grid, 0, 0), (Pixel{255, 50, 60, 77}));
}

TEST_F(ColourSteps, NoMaskByteIsReadWhileTheMaskIsOff) {
    ASSERT_TRUE(probe);
    kuvhost::SampleGrid grid = patternedGrid(5, 4);
    std::vector<uint8_t>().swap(grid.mask);
    ASSERT_EQ(grid.mask.data(), nullptr);   // the parameter block carries no mask
    grid.setRange(1, 4, 1, 3);
    Sliders sliders = blurProbe(0);
    ASSERT_EQ(filterGrid(*probe, grid, sliders), 0);
    EXPECT_EQ(destPixelOf(grid, 2, 3), patternPixel(2, 3));
}

TEST_F(ColourSteps, ByteThreeIsCarriedOrLeftAlone) {
    ASSERT_TRUE(probe);
    const Sliders sliders = blurProbe(1);
    const struct {
        int32_t sourceBytes, destBytes;
        uint8_t byte3;   // of the destination pixel of (1, 2)
    } cases[] = {
        {4, 4, patternByte(1, 2, 3)},
        // A 3-byte source has no byte 3: the pixel comes out opaque.
        {3, 4, 255},
        {4, 3, 0},
        {3, 3, 0},
    };
    for (const auto& c : cases) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(std::to_string(c.sourceBytes) + "-byte source, " +
                         std::to_string(c.destBytes) + "-byte destination" +
                         (masked ? ", masked" : ""));
            kuvhost::SampleGrid grid = patternedGrid(3, 2, c.sourceBytes);
            grid.geometry.destPixelBytes = c.destBytes;
            grid.setRange(0, 3, 0, 2);
            // The destination holds exactly the pixels, then one guard byte.
            grid.dest.assign(grid.dest.size(), 0);
            grid.dest.push_back(0xAB);
            grid.dest.shrink_to_fit();
            // The source ends at its last pixel: a read of byte 3 beyond it shows in the
            // sanitizer build.
            grid.source.shrink_to_fit();
            std::fill(grid.mask.begin(), grid.mask.end(), masked ? 90 : 255);
            Sliders given = sliders;
            ASSERT_EQ(filterGrid(*probe, grid, given, {.maskEnabled = masked}), 0);
            EXPECT_EQ(grid.dest.back(), 0xAB);
            const uint8_t* pixel = grid.dest.data() + (1 * 3 + 2) * c.destBytes;
            if (c.destBytes == 4) {
                EXPECT_EQ(pixel[3], c.byte3);
            }
            // Pixels lie destPixelBytes apart: the last one holds the blur of (1, 2).
            kuvhost::SampleGrid reference = patternedGrid(3, 2, 4);
            reference.mask = grid.mask;
            Sliders again = sliders;
            ASSERT_EQ(filterGrid(*probe, reference, again, {.maskEnabled = masked}), 0);
            EXPECT_EQ(pixel[0], destPixelOf(reference, 1, 2)[0]);
        }
    }
}

TEST_F(ColourSteps, EmptyRangesWriteNothing) {
    ASSERT_TRUE(probe);
    kuvhost::SampleGrid grid = patternedGrid(3, 3);
    for (const DestRange range : {DestRange{1, 1, 0, 3}, DestRange{0, 3, 2, 2}}) {
        grid.setRange(range.firstColumn, range.endColumn, range.firstRow, range.endRow);
        grid.dest.assign(8, 0xCD);
        Sliders sliders = blurProbe(2);
        ASSERT_EQ(filterGrid(*probe, grid, sliders), 0);
        EXPECT_EQ(grid.dest, std::vector<uint8_t>(8, 0xCD));
    }
}

namespace {

// A copy of `grid` whose source, mask and destination rows each end in padding bytes, as a
// host with aligned rows passes them.
kuvhost::SampleGrid paddedCopy(const kuvhost::SampleGrid& grid) {
    kuvhost::SampleGrid padded = copyOf(grid);
    const PixelGeometry& plain = grid.geometry;
    PixelGeometry& g = padded.geometry;
    g.sourceStride = plain.sourceStride + 5;
    g.maskStride = plain.maskStride + 3;
    g.destStride = plain.destStride + 6;
    padded.source.assign(static_cast<size_t>(g.sourceStride) * g.rows, 0xEE);
    padded.mask.assign(static_cast<size_t>(g.maskStride) * g.rows, 0x11);
    for (int32_t row = 0; row < g.rows; ++row) {
        std::copy_n(grid.source.begin() + row * plain.sourceStride, plain.sourceStride,
                    padded.source.begin() + row * g.sourceStride);
        std::copy_n(grid.mask.begin() + row * plain.maskStride, plain.maskStride,
                    padded.mask.begin() + row * g.maskStride);
    }
    padded.dest.assign(static_cast<size_t>(g.destStride) * (g.endRow - g.firstRow), 0xCD);
    return padded;
}

}  // namespace

TEST(ColourLoop, PaddedRowsAreAddressedByTheirStrides) {
    // Every colour filter, masked, over part of a grid: the rows of source, mask and
    // destination lie a stride apart, not a row of pixels apart.
    const struct {
        const char* name;
        Sliders sliders;
    } filters[] = {
        {"schwarzweissfoto", {30, 128, 30, 52, 128, 140, 100}},
        {"mondspiegelung", {52, 128, 128, 128, 4, 100, 100}},
        {"milchglas", {52, 90, 128, 237, 42, 100, 100}},
        {"gasentladung", {130, 50, 30, 52, 128, 100, 128}},
        {"achat", {52, 10, 128, 200, 128, 128, 90}},
        {"pop-art", {128, 128, 10, 20, 40, 52, 100}},
        {"fingerfarben", {40, 128, 200, 100, 52, 100, 100}},
        {"primaerfarben-broeseln", {3, 2, 0, 4, 2, 2, 0}},
        {"primaerfarben-verschieben", {129, 127, 126, 130, 128, 131, 0}},
        {"wisch-wasch", {15, 10, 12, 20, 140, 128, 100}},
        {"farbschichten", {100, 140, 128, 150, 0, 0, 0}},
        {"kanalwechsel", {120, 170, 60, 140, 100, 128, 150}},
        {"brillanz", {255, 100, 100, 40, 42, 100, 100}},
        {"farbenverstellen", {1, 1, 1, 85, 42, 100, 100}},
        {"marslandschaft", {130, 98, 64, 255, 128, 128, 128}},
    };
    kuvhost::SampleGrid plain = patternedGrid(9, 8);
    for (size_t k = 0; k < plain.mask.size(); ++k) plain.mask[k] = static_cast<uint8_t>(k * 37);
    plain.setRange(1, 8, 2, 7);
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.name);
        kuvhost::PluginHandle plugin = loadBuiltPlugin(filter.name);
        ASSERT_TRUE(plugin);
        kuvhost::SampleGrid padded = paddedCopy(plain);
        const std::vector<uint8_t> expected =
            freshFilter(*plugin, plain, filter.sliders, {.maskEnabled = true});
        const std::vector<uint8_t> painted =
            freshFilter(*plugin, padded, filter.sliders, {.maskEnabled = true});
        const int32_t rowBytes = 7 * 4, paddedStride = padded.geometry.destStride;
        for (int32_t row = 0; row < 5; ++row) {
            EXPECT_TRUE(std::equal(painted.begin() + row * paddedStride,
                                   painted.begin() + row * paddedStride + rowBytes,
                                   expected.begin() + row * rowBytes))
                << "row " << row;
            EXPECT_TRUE(std::all_of(painted.begin() + row * paddedStride + rowBytes,
                                    painted.begin() + (row + 1) * paddedStride,
                                    [](uint8_t b) { return b == 0xCD; }))
                << "padding after row " << row;
        }
    }
}
