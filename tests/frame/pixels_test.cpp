/*
 * Checks how coordinateStep derives a grid's step and how fetchPixel uses such a step to turn an
 * offset in picture pixels into the address of a sample. Expected addresses are computed from the
 * grid's stride and pixel size, so the tests see which sample was chosen without reading its
 * bytes.
 */
#include <gtest/gtest.h>

#include "frame/pixels.h"
#include "host/host.h"

using namespace kuv;
using kuvhost::coordinateRun;
using kuvhost::makeGrid;

TEST(CoordinateStep, ComesFromTheFirstTwoCoordinates) {
    EXPECT_EQ(coordinateStep(makeGrid(coordinateRun(0, 20, 2), coordinateRun(0, 20, 4), 3, 3).geometry), 2);
    // With a single column the step comes from the rows; with a single row as well it falls back
    // to 1.
    EXPECT_EQ(coordinateStep(makeGrid({5}, coordinateRun(0, 20, 4), 3, 3).geometry), 4);
    EXPECT_EQ(coordinateStep(makeGrid({5}, {7}, 3, 3).geometry), 1);
}

TEST(FetchPixel, ConvertsPictureOffsetsToSamplesAndClampsToTheGrid) {
    kuvhost::SampleGrid grid = makeGrid(coordinateRun(0, 40, 2), coordinateRun(0, 30, 2), 4, 4);
    const PixelGeometry& g = grid.geometry;
    const uint8_t* base = grid.source.data();
    struct Case {
        int32_t column, row, dx, dy, expectColumn, expectRow;
    } cases[] = {
        {10, 5, -7, 0, 7, 5},     // -7 / 2 truncates to -3
        {1, 5, -7, 0, 0, 5},      // clamped at the left edge
        {10, 5, 7, 3, 13, 6},
        {19, 14, 5, 5, 19, 14},   // clamped at the right and bottom
        {0, 0, -100, -100, 0, 0},
        {10, 5, 1, -1, 10, 5},    // less than a step away is the sample itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fetchPixel(g, base, c.column, c.row, c.dx, c.dy),
                  base + c.expectRow * g.sourceStride + c.expectColumn * g.sourcePixelBytes)
            << c.column << "," << c.row << " by " << c.dx << "," << c.dy;
    }
}

TEST(FetchPixel, OnOneSampleAlwaysGivesThatSample) {
    kuvhost::SampleGrid grid = makeGrid({3}, {9}, 3, 3);
    const uint8_t* base = grid.source.data();
    EXPECT_EQ(fetchPixel(grid.geometry, base, 0, 0, -5, 8), base);
    EXPECT_EQ(fetchPixel(grid.geometry, base, 0, 0, 40, -40), base);
}

TEST(FetchPixel, TreatsCoincidentCoordinatesAsAStepOfOne) {
    kuvhost::SampleGrid grid = makeGrid({4, 4, 4, 4}, {0}, 3, 3);
    const uint8_t* base = grid.source.data();
    // Dividing by a step of 0 would be undefined, so it counts as 1: column 1 plus 2 is column 3,
    // which starts 3 × 3 bytes in.
    EXPECT_EQ(fetchPixel(grid.geometry, base, 1, 0, 2, 0), base + 3 * 3);
}
