// The pixel loop every pattern shares: each destination pixel of the current range gets
// the three bytes its sample's picture coordinates give; four-byte pixels are made opaque.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/records.h"
#include "frame/values.h"

namespace kuv {

struct PatternColour {
    int32_t byte0, byte1, byte2;   // already limited to 0 .. 255
};

// `sample(X, Y)` computes one pixel; it may read and force sliders as its pattern needs.
template <typename Sample>
int32_t paintPattern(const FilterParams& call, Sample&& sample) {
    // The geometry and the pixels stay put during the call; only the sliders may change.
    const PixelGeometry& grid = *call.grid;
    const int32_t* const xCoords = grid.xCoords;
    const int32_t* const yCoords = grid.yCoords;
    const int32_t firstColumn = grid.firstColumn, endColumn = grid.endColumn;
    const int32_t firstRow = grid.firstRow, endRow = grid.endRow;
    const int32_t pixelBytes = grid.destPixelBytes, stride = grid.destStride;
    uint8_t* const dest = call.destPixels;
    for (int32_t row = firstRow; row < endRow; ++row) {
        uint8_t* pixel = dest + (row - firstRow) * stride;
        const int32_t y = yCoords[row];
        if (pixelBytes == 4) {
            // One store a pixel: the bytes in memory order, the fourth opaque.
            for (int32_t column = firstColumn; column < endColumn; ++column) {
                const PatternColour colour = sample(xCoords[column], y);
                const uint32_t word = static_cast<uint32_t>(colour.byte0) |
                                      static_cast<uint32_t>(colour.byte1) << 8 |
                                      static_cast<uint32_t>(colour.byte2) << 16 | 0xFF000000u;
                std::memcpy(pixel, &word, 4);
                pixel += 4;
            }
            continue;
        }
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const PatternColour colour = sample(xCoords[column], y);
            pixel[0] = static_cast<uint8_t>(colour.byte0);
            pixel[1] = static_cast<uint8_t>(colour.byte1);
            pixel[2] = static_cast<uint8_t>(colour.byte2);
            pixel += pixelBytes;
        }
    }
    return 0;
}

}  // namespace kuv
