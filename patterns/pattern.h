// The pixel loop every pattern shares: each destination pixel of the current range gets
// the three bytes its sample's picture coordinates give; four-byte pixels are made opaque.
#pragma once

#include <cstdint>

#include "frame/records.h"
#include "frame/values.h"

namespace kuv {

struct PatternColour {
    int32_t byte0, byte1, byte2;   // already limited to 0 .. 255
};

// `sample(X, Y)` computes one pixel; it may read and force sliders as its pattern needs.
template <typename Sample>
int32_t paintPattern(const FilterParams& call, Sample&& sample) {
    const PixelGeometry& grid = *call.grid;
    for (int32_t row = grid.firstRow; row < grid.endRow; ++row) {
        uint8_t* pixel = call.destPixels + (row - grid.firstRow) * grid.destStride;
        const int32_t y = grid.yCoords[row];
        for (int32_t column = grid.firstColumn; column < grid.endColumn; ++column) {
            const PatternColour colour = sample(grid.xCoords[column], y);
            pixel[0] = static_cast<uint8_t>(colour.byte0);
            pixel[1] = static_cast<uint8_t>(colour.byte1);
            pixel[2] = static_cast<uint8_t>(colour.byte2);
            if (grid.destPixelBytes == 4) pixel[3] = 255;
            pixel += grid.destPixelBytes;
        }
    }
    return 0;
}

}  // namespace kuv
