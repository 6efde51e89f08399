// Where a sample's neighbours lie on the grid. Inline: the colour filters fetch several
// neighbours a sample.
#pragma once

#include <cstdint>

#include "frame/records.h"
#include "frame/values.h"

namespace kuv {

// Picture pixels between neighbouring samples.
inline int32_t coordinateStep(const PixelGeometry& grid) {
    if (grid.columns > 1) return wrapSub(grid.xCoords[1], grid.xCoords[0]);
    if (grid.rows > 1) return wrapSub(grid.yCoords[1], grid.yCoords[0]);
    return 1;
}

struct GridPlace {
    int32_t column, row;
};

// Picture pixels over the step, in samples; a step of 1 needs no division.
inline int32_t samplesAway(int32_t offset, int32_t step) {
    return step == 1 ? offset : wrapDiv(offset, step);
}

// The sample dx, dy picture pixels away from sample (column, row), kept on the grid.
inline GridPlace fetchPlace(const PixelGeometry& grid, int32_t column, int32_t row, int32_t dx,
                            int32_t dy) {
    int32_t step = coordinateStep(grid);
    // Two samples on one coordinate carry no spacing: count the offset in samples then.
    if (step == 0) step = 1;
    int32_t c = wrapAdd(column, samplesAway(dx, step));
    int32_t r = wrapAdd(row, samplesAway(dy, step));
    if (c < 0) c = 0;
    if (r < 0) r = 0;
    if (c >= grid.columns) c = grid.columns - 1;
    if (r >= grid.rows) r = grid.rows - 1;
    return {c, r};
}

// The source pixel at that sample.
inline const uint8_t* fetchPixel(const PixelGeometry& grid, const uint8_t* base, int32_t column,
                                 int32_t row, int32_t dx, int32_t dy) {
    const GridPlace place = fetchPlace(grid, column, row, dx, dy);
    return base + place.row * grid.sourceStride + place.column * grid.sourcePixelBytes;
}

}  // namespace kuv
