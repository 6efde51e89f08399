// Helpers for tests of the plug-ins that transform a source picture: fill a grid's source,
// run one KUV_filter call over it and read what it wrote and what the host's sliders became.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/plugin_fixture.h"

namespace kuvtest {

using Pixel = std::array<uint8_t, 4>;

// A grid of `columns` × `rows` samples `step` apart from (0, 0), every source pixel `fill`.
inline kuvhost::SampleGrid uniformGrid(int32_t columns, int32_t rows, Pixel fill,
                                       int32_t pixelBytes = 4, int32_t step = 1) {
    kuvhost::SampleGrid grid = kuvhost::makeGrid(kuvhost::coordinateRun(0, columns * step, step),
                                                 kuvhost::coordinateRun(0, rows * step, step),
                                                 pixelBytes, pixelBytes);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            std::copy(fill.begin(), fill.begin() + pixelBytes, grid.sourcePixel(row, column));
    return grid;
}

inline void setSourcePixel(kuvhost::SampleGrid& grid, int32_t row, int32_t column, Pixel bytes) {
    std::copy(bytes.begin(), bytes.begin() + grid.geometry.sourcePixelBytes,
              grid.sourcePixel(row, column));
}

// The destination pixel of (row, column); byte 3 is 0 for 3-byte pixels.
inline Pixel destPixelOf(kuvhost::SampleGrid& grid, int32_t row, int32_t column) {
    Pixel bytes{};
    const uint8_t* pixel = grid.destPixel(row, column);
    std::copy(pixel, pixel + grid.geometry.destPixelBytes, bytes.begin());
    return bytes;
}

struct FilterCall {
    bool maskEnabled = false;
    Rect picture{0, 0, 0, 0};   // the grid's extent when left empty
};

// One KUV_filter call over the grid's range with fresh records; `sliders` reads as the
// host's after it. Returns what the call returned.
inline int32_t filterGrid(const kuvhost::Plugin& plugin, kuvhost::SampleGrid& grid,
                          std::array<uint8_t, 7>& sliders, FilterCall options = {}) {
    kuvhost::HostRecords records;
    Rect picture = options.picture;
    if (picture.right == picture.left && picture.bottom == picture.top && !grid.xCoords.empty() &&
        !grid.yCoords.empty())
        picture = {grid.xCoords.front(), grid.yCoords.front(), grid.xCoords.back() + 1,
                   grid.yCoords.back() + 1};
    records.setPicture(picture.left, picture.top, picture.right, picture.bottom);
    records.setSliders(sliders);
    records.state().maskEnabled = options.maskEnabled ? 1 : 0;
    const int32_t result = kuvhost::callFilter(plugin, records, grid);
    std::copy(records.sliders(), records.sliders() + 7, sliders.begin());
    return result;
}

// The single pixel one call paints for a 1 × 1 grid of `source`.
inline Pixel filterPixel(const kuvhost::Plugin& plugin, Pixel source, std::array<uint8_t, 7> sliders,
                         int32_t pixelBytes = 4) {
    kuvhost::SampleGrid grid = uniformGrid(1, 1, source, pixelBytes);
    EXPECT_EQ(filterGrid(plugin, grid, sliders), 0);
    return destPixelOf(grid, 0, 0);
}

}  // namespace kuvtest
