// Grids for the colour filter tests whose every sample has a pixel of its own, so that a test
// can name the bytes a blur, a mirror or a scatter reads, and calls of them on fresh threads.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/colour_checks.h"

namespace kuvtest {

// Source byte k of sample (row, column); byte 3 differs from the colour bytes and by column.
constexpr uint8_t patternByte(int32_t row, int32_t column, int32_t k) {
    if (k == 3) return static_cast<uint8_t>(200 - column);
    return static_cast<uint8_t>((row * 37 + column * 23 + k * 71 + row * column * 5) % 256);
}

inline Pixel patternPixel(int32_t row, int32_t column) {
    return {patternByte(row, column, 0), patternByte(row, column, 1), patternByte(row, column, 2),
            patternByte(row, column, 3)};
}

// A grid like uniformGrid whose every source pixel is patternPixel of its sample.
inline kuvhost::SampleGrid patternedGrid(int32_t columns, int32_t rows, int32_t pixelBytes = 4,
                                         int32_t step = 1) {
    kuvhost::SampleGrid grid = uniformGrid(columns, rows, {}, pixelBytes, step);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            setSourcePixel(grid, row, column, patternPixel(row, column));
    return grid;
}

// A copy whose geometry points at its own coordinate tables.
inline kuvhost::SampleGrid copyOf(const kuvhost::SampleGrid& grid) {
    kuvhost::SampleGrid copy = grid;
    copy.geometry.xCoords = copy.xCoords.data();
    copy.geometry.yCoords = copy.yCoords.data();
    return copy;
}

// One filterGrid call on a fresh thread; returns the destination bytes.
inline std::vector<uint8_t> freshFilter(const kuvhost::Plugin& plugin,
                                        const kuvhost::SampleGrid& given, Sliders sliders,
                                        FilterCall options = {}) {
    kuvhost::SampleGrid grid = copyOf(given);
    onFreshThread([&] { EXPECT_EQ(filterGrid(plugin, grid, sliders, options), 0); });
    return grid.dest;
}

// The pixel a call paints at the middle of a row of three samples `left`, `centre`, `right`
// with `sliders` set to blur by radius 1: its cross is left, centre and the centre twice more
// (n = 4); `right` lies past the run, which ends one sample before centre + radius.
inline Pixel paintMiddleOfThree(const kuvhost::Plugin& plugin, Pixel left, Pixel centre,
                                Pixel right, Sliders sliders) {
    kuvhost::SampleGrid grid = uniformGrid(3, 1, right);
    setSourcePixel(grid, 0, 0, left);
    setSourcePixel(grid, 0, 1, centre);
    EXPECT_EQ(filterGrid(plugin, grid, sliders), 0);
    return destPixelOf(grid, 0, 1);
}

}  // namespace kuvtest
