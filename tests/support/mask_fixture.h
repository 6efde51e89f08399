// Helpers for tests of the mask-producing borders: one KUV_computeBorder call over a grid,
// into a mask followed by guard bytes that must not change.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/plugin_fixture.h"

namespace kuvtest {

struct MaskResult {
    std::vector<uint8_t> mask;        // rows × columns bytes, row after row
    std::array<uint8_t, 7> sliders;   // as the host reads them after the call
    int32_t columns = 0;

    uint8_t at(int32_t row, int32_t column) const { return mask[row * columns + column]; }
};

inline size_t countBytes(const MaskResult& result, uint8_t value) {
    return size_t(std::count(result.mask.begin(), result.mask.end(), value));
}

inline constexpr uint8_t kMaskGuard = 0x5A;
inline constexpr size_t kMaskGuardBytes = 16;

// One call for the grid `xCoords` × `yCoords` in `picture`; the mask starts as `fill`.
inline MaskResult computeMask(const kuvhost::Plugin& plugin, Rect picture,
                              const std::array<uint8_t, 7>& sliders, std::vector<int32_t> xCoords,
                              std::vector<int32_t> yCoords, uint8_t fill = 0x77) {
    kuvhost::HostRecords records;
    records.setPicture(picture.left, picture.top, picture.right, picture.bottom);
    records.setSliders(sliders);
    kuvhost::SampleGrid grid = kuvhost::makeGrid(std::move(xCoords), std::move(yCoords), 4, 4);
    const size_t bytes = size_t(grid.geometry.columns) * grid.geometry.rows;
    std::vector<uint8_t> buffer(bytes + kMaskGuardBytes, kMaskGuard);
    std::fill(buffer.begin(), buffer.begin() + bytes, fill);
    EXPECT_EQ(plugin.call.computeBorder(&records.context(), &grid.geometry, buffer.data()), 0);
    for (size_t k = bytes; k < buffer.size(); ++k)
        EXPECT_EQ(buffer[k], kMaskGuard) << "mask written past its end at " << k - bytes;
    MaskResult result;
    result.mask.assign(buffer.begin(), buffer.begin() + bytes);
    std::copy(records.sliders(), records.sliders() + 7, result.sliders.begin());
    result.columns = grid.geometry.columns;
    return result;
}

// The full grid of `picture` at `step`.
inline MaskResult computePictureMask(const kuvhost::Plugin& plugin, Rect picture,
                                     const std::array<uint8_t, 7>& sliders, int32_t step = 1) {
    return computeMask(plugin, picture, sliders,
                       kuvhost::coordinateRun(picture.left, picture.right, step),
                       kuvhost::coordinateRun(picture.top, picture.bottom, step));
}

}  // namespace kuvtest
