// Where a sample's neighbours lie on the grid.
#pragma once

#include <cstdint>

#include "frame/records.h"

namespace kuv {

// Picture pixels between neighbouring samples.
int32_t coordinateStep(const PixelGeometry& grid);

struct GridPlace {
    int32_t column, row;
};

// The sample dx, dy picture pixels away from sample (column, row), kept on the grid.
GridPlace fetchPlace(const PixelGeometry& grid, int32_t column, int32_t row, int32_t dx,
                     int32_t dy);

// The source pixel at that sample.
const uint8_t* fetchPixel(const PixelGeometry& grid, const uint8_t* base, int32_t column,
                          int32_t row, int32_t dx, int32_t dy);

}  // namespace kuv
