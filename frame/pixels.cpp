/*
 * Turns an offset in picture pixels into a source address: the grid's first two coordinates give
 * the spacing, the offset is divided by it, and the resulting place is clamped to the grid's
 * edges.
 */
#include "frame/pixels.h"

#include "frame/values.h"

namespace kuv {

int32_t coordinateStep(const PixelGeometry& grid) {
    if (grid.columns > 1) return wrapSub(grid.xCoords[1], grid.xCoords[0]);
    if (grid.rows > 1) return wrapSub(grid.yCoords[1], grid.yCoords[0]);
    return 1;
}

GridPlace fetchPlace(const PixelGeometry& grid, int32_t column, int32_t row, int32_t dx,
                     int32_t dy) {
    int32_t step = coordinateStep(grid);
    // Two samples on one coordinate carry no spacing: count the offset in samples then.
    if (step == 0) step = 1;
    // The division cuts toward zero: with a step of 4, offsets of 7 and -7 both move by one
    // sample, and 3 moves by none.
    int32_t c = wrapAdd(column, wrapDiv(dx, step));
    int32_t r = wrapAdd(row, wrapDiv(dy, step));
    if (c < 0) c = 0;
    if (r < 0) r = 0;
    if (c >= grid.columns) c = grid.columns - 1;
    if (r >= grid.rows) r = grid.rows - 1;
    return {c, r};
}

const uint8_t* fetchPixel(const PixelGeometry& grid, const uint8_t* base, int32_t column,
                          int32_t row, int32_t dx, int32_t dy) {
    const GridPlace place = fetchPlace(grid, column, row, dx, dy);
    return base + place.row * grid.sourceStride + place.column * grid.sourcePixelBytes;
}

}  // namespace kuv
