// What the ragged edges share: a profile of depths drawn once per pixel column or row of the
// picture rectangle, whatever the grid samples, and the cuts it makes in the grid's columns
// and rows. Header-only.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/records.h"

namespace kuv {

// Every byte of the mask to `value`; a grid without rows or columns has no bytes.
inline void fillMask(const PixelGeometry& grid, uint8_t* mask, uint8_t value) {
    if (grid.rows <= 0 || grid.columns <= 0) return;
    std::memset(mask, value, static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns));
}

constexpr int32_t kNoSample = -1;

// One step per pixel first … end − 1, in order: `step(pixel, index)` gets the index of the
// grid column or row at that pixel in the increasing table `coords` of `count` entries, or
// kNoSample. The scan never reads past the table.
template <typename Step>
void edgeProfilePass(int32_t first, int32_t end, const int32_t* coords, int32_t count, Step&& step) {
    int32_t k = 0;
    for (int32_t pixel = first; pixel < end; ++pixel) {
        while (k < count && coords[k] < pixel) ++k;
        if (k < count && coords[k] == pixel) {
            step(pixel, k);
            ++k;
        } else {
            step(pixel, kNoSample);
        }
    }
}

// Border in grid column `column` above `top` and below `bottom` (both limits exclusive).
inline void cutColumn(const PixelGeometry& grid, uint8_t* mask, int32_t column, int32_t top,
                      int32_t bottom) {
    for (int32_t row = 0; row < grid.rows; ++row) {
        const int32_t y = grid.yCoords[row];
        if (y < top || y > bottom) mask[row * grid.columns + column] = 0;
    }
}

// Column cuts gathered and made a batch at a time, row after row, so that the mask is written
// along its rows rather than down its columns. Cuts only clear bytes: their order is free.
struct ColumnCut {
    int32_t column, top, bottom;
};

constexpr int32_t kColumnBatch = 256;

struct ColumnCuts {
    ColumnCut cuts[kColumnBatch];
    int32_t count;
};

inline void flushColumnCuts(const PixelGeometry& grid, uint8_t* mask, ColumnCuts& batch) {
    if (batch.count == 0) return;
    // Rows between the lowest bottom and the highest top keep every byte of the batch.
    int32_t highestTop = batch.cuts[0].top, lowestBottom = batch.cuts[0].bottom;
    for (int32_t k = 1; k < batch.count; ++k) {
        if (batch.cuts[k].top > highestTop) highestTop = batch.cuts[k].top;
        if (batch.cuts[k].bottom < lowestBottom) lowestBottom = batch.cuts[k].bottom;
    }
    for (int32_t row = 0; row < grid.rows; ++row) {
        const int32_t y = grid.yCoords[row];
        if (y >= highestTop && y <= lowestBottom) continue;
        uint8_t* out = mask + row * grid.columns;
        for (int32_t k = 0; k < batch.count; ++k)
            if (y < batch.cuts[k].top || y > batch.cuts[k].bottom) out[batch.cuts[k].column] = 0;
    }
    batch.count = 0;
}

// cutColumn, made with the batch; flushColumnCuts before the mask is read.
inline void addColumnCut(const PixelGeometry& grid, uint8_t* mask, ColumnCuts& batch,
                         int32_t column, int32_t top, int32_t bottom) {
    batch.cuts[batch.count++] = {column, top, bottom};
    if (batch.count == kColumnBatch) flushColumnCuts(grid, mask, batch);
}

// Border in grid row `row` left of `left` and right of `right` (both limits exclusive).
inline void cutRow(const PixelGeometry& grid, uint8_t* mask, int32_t row, int32_t left,
                   int32_t right) {
    uint8_t* out = mask + row * grid.columns;
    for (int32_t column = 0; column < grid.columns; ++column) {
        const int32_t x = grid.xCoords[column];
        if (x < left || x > right) out[column] = 0;
    }
}

}  // namespace kuv
