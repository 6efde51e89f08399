// What every colour filter (and the brightness cut's destination pass) shares: the colour
// pixel loop, the plain channel mean, the cross blur and the blend by the host's mask.
// Header-only, so each plug-in keeps the steps inside its own filter.
#pragma once

#include <array>
#include <cstdint>

#include "frame/pixels.h"
#include "frame/records.h"
#include "frame/values.h"

namespace kuv {

// Columns whose column runs are summed together: one pass down the rows then serves this many
// samples, where a run of each sample alone would walk rows that share the cache's sets.
constexpr int32_t kColumnBlock = 16;

// The runs of the loop's last cross blurs. The next sample's row run, in the same row and moved
// a little along it, only adds the pixels that enter and drops those that leave; its column
// run is taken from the block of column runs summed over the same rows.
struct BlurRuns {
    int32_t row = -1;
    int32_t first = 0, end = 0;   // grid columns first .. end - 1
    int32_t sums[3] = {0, 0, 0};

    int32_t blockRow = -1, blockCount = 0;
    int32_t blockFirst = 0, blockEnd = 0;   // grid columns of the block
    int32_t columnSums[kColumnBlock][3] = {};
};

// One sample as the loop hands it to an effect's formula.
struct ColourSample {
    int32_t row, column;      // grid indices, not picture coordinates
    const uint8_t* centre;    // the source pixel of the sample
    int32_t p0, p1, p2, p3;   // p3 only meaningful for 4-byte destinations
    BlurRuns* blurRuns = nullptr;   // the loop's running sums, if it keeps them
};

// What a formula gives back: the result bytes, and the blend base the mask mixes in.
// Without the mask the result is stored limited to a byte, as the blend limits it too, so a
// formula may hand back a result above 255. Byte 3 is always carried from the source.
struct ColourResult {
    int32_t r0, r1, r2;
    int32_t b0, b1, b2;
};

// For the rare formula that sets byte 3 itself instead of carrying it: r3 is blended with the
// source's byte 3 by the mask like the other bytes are with their base.
struct ColourResultWithByte3 {
    ColourResult colours;
    int32_t r3;
};

struct BlurredPixel {
    int32_t a0, a1, a2;
};

constexpr int32_t channelMean(int32_t x, int32_t y, int32_t z) { return (x + y + z) / 3; }

// The blur radius a slider byte gives: 0 .. 9.
constexpr int32_t blurRadius(int32_t sliderByte) {
    return static_cast<uint8_t>(sliderByte) / 26;
}

namespace detail {

// Adds bytes 0..2 of `count` pixels, `stride` apart, to the sums.
inline void addRun(const uint8_t* pixel, int32_t count, int32_t stride, int32_t sums[3]) {
    int32_t s0 = sums[0], s1 = sums[1], s2 = sums[2];
    for (int32_t k = 0; k < count; ++k, pixel += stride) {
        s0 += pixel[0];
        s1 += pixel[1];
        s2 += pixel[2];
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
}

inline void dropRun(const uint8_t* pixel, int32_t count, int32_t stride, int32_t sums[3]) {
    int32_t s0 = sums[0], s1 = sums[1], s2 = sums[2];
    for (int32_t k = 0; k < count; ++k, pixel += stride) {
        s0 -= pixel[0];
        s1 -= pixel[1];
        s2 -= pixel[2];
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
}

// Adds the column run of `count` samples down from (column, row) to the sums, from the loop's
// block of column runs, summed anew when the run lies outside it. Integer sums in any order
// give exactly what adding the run alone gives.
inline void addColumnRun(const PixelGeometry& grid, const uint8_t* source, int32_t column,
                         int32_t row, int32_t count, BlurRuns* runs, int32_t sums[3]) {
    const int32_t bytes = grid.sourcePixelBytes;
    if (!runs) {
        addRun(source + row * grid.sourceStride + column * bytes, count, grid.sourceStride, sums);
        return;
    }
    if (runs->blockRow != row || runs->blockCount != count || column < runs->blockFirst ||
        column >= runs->blockEnd) {
        const int32_t width = grid.columns - column < kColumnBlock ? grid.columns - column
                                                                     : kColumnBlock;
        runs->blockRow = row;
        runs->blockCount = count;
        runs->blockFirst = column;
        runs->blockEnd = column + width;
        int32_t(&block)[kColumnBlock][3] = runs->columnSums;
        for (int32_t c = 0; c < width; ++c) block[c][0] = block[c][1] = block[c][2] = 0;
        const uint8_t* line = source + row * grid.sourceStride + column * bytes;
        for (int32_t k = 0; k < count; ++k, line += grid.sourceStride) {
            const uint8_t* pixel = line;
            for (int32_t c = 0; c < width; ++c, pixel += bytes) {
                block[c][0] += pixel[0];
                block[c][1] += pixel[1];
                block[c][2] += pixel[2];
            }
        }
    }
    const int32_t(&own)[3] = runs->columnSums[column - runs->blockFirst];
    sums[0] += own[0];
    sums[1] += own[1];
    sums[2] += own[2];
}

// Adds the row run over columns first .. end - 1 of `row` to the sums, sliding the loop's last
// run where it can. Integer sums, so sliding gives exactly what adding anew gives.
inline void addRowRun(const PixelGeometry& grid, const uint8_t* source, int32_t row,
                      int32_t first, int32_t end, BlurRuns* last, int32_t sums[3]) {
    const int32_t bytes = grid.sourcePixelBytes;
    const uint8_t* line = source + row * grid.sourceStride;
    if (!last) {
        addRun(line + first * bytes, end - first, bytes, sums);
        return;
    }
    const bool slides = last->row == row && first >= last->first && first <= last->end &&
                        end >= last->end &&
                        (first - last->first) + (end - last->end) < end - first;
    if (slides) {
        dropRun(line + last->first * bytes, first - last->first, bytes, last->sums);
        addRun(line + last->end * bytes, end - last->end, bytes, last->sums);
    } else {
        last->sums[0] = last->sums[1] = last->sums[2] = 0;
        addRun(line + first * bytes, end - first, bytes, last->sums);
    }
    last->row = row;
    last->first = first;
    last->end = end;
    sums[0] += last->sums[0];
    sums[1] += last->sums[1];
    sums[2] += last->sums[2];
}

// floor(2^32 / n) + 1: (s x that) >> 32 is s / n whenever s x n < 2^32, as a mean of n bytes
// (s <= 255 n) always is for these n.
inline constexpr std::array<uint32_t, 64> kCountReciprocals = [] {
    std::array<uint32_t, 64> table{};
    for (uint32_t n = 2; n < table.size(); ++n)
        table[n] = static_cast<uint32_t>((uint64_t{1} << 32) / n + 1);
    return table;
}();

// The mean of n byte values summed to `sum`, without a division for the counts a blur has.
inline int32_t meanOfCount(int32_t sum, int32_t n) {
    if (n == 1) return sum;
    if (n < static_cast<int32_t>(kCountReciprocals.size()))
        return static_cast<int32_t>((static_cast<uint64_t>(static_cast<uint32_t>(sum)) *
                                     kCountReciprocals[n]) >> 32);
    return sum / n;
}

// How many of a run's `count` samples lie on the grid from `start` on. With a coordinate
// step of 1 the whole run always fits; a coarser or reversed step moves the start that
// fetchPixel finds, and the run is then cut at the grid's end.
inline int32_t runOnGrid(int32_t start, int32_t count, int32_t size) {
    const int32_t room = size - start;
    return count < room ? count : room;
}

inline const ColourResult& colours(const ColourResult& result) { return result; }
inline const ColourResult& colours(const ColourResultWithByte3& result) { return result.colours; }
inline int32_t byte3(const ColourResult&, int32_t p3) { return p3; }
inline int32_t byte3(const ColourResultWithByte3& result, int32_t) { return result.r3; }

}  // namespace detail

// The mean over a cross about sample (row, column): radius samples before the centre, the
// centre and radius - 1 after it, in the row and in the column, cut at the grid's edges; the
// centre counts three times.
inline BlurredPixel crossBlur(const PixelGeometry& grid, const uint8_t* source,
                              const ColourSample& sample, int32_t radius) {
    int32_t sums[3] = {sample.p0, sample.p1, sample.p2};
    int32_t n = 1;
    const int32_t i = sample.row, j = sample.column;

    const int32_t left = j < radius ? j : radius;
    const int32_t right = grid.columns - j < radius ? grid.columns - j : radius;
    if (left + right > 0) {
        const GridPlace first = fetchPlace(grid, j, i, -left, 0);
        const int32_t count = detail::runOnGrid(first.column, left + right, grid.columns);
        detail::addRowRun(grid, source, first.row, first.column, first.column + count,
                          sample.blurRuns, sums);
        n += count;
    }

    const int32_t up = i < radius ? i : radius;
    const int32_t down = grid.rows - i < radius ? grid.rows - i : radius;
    if (up + down > 0) {
        const GridPlace first = fetchPlace(grid, j, i, 0, -up);
        const int32_t count = detail::runOnGrid(first.row, up + down, grid.rows);
        detail::addColumnRun(grid, source, first.column, first.row, count, sample.blurRuns, sums);
        n += count;
    }
    return {detail::meanOfCount(sums[0], n), detail::meanOfCount(sums[1], n),
            detail::meanOfCount(sums[2], n)};
}

// The cross blur with the radius that one of the effect's sliders sets.
inline BlurredPixel crossBlurBySlider(const FilterParams& call, const ColourSample& sample,
                                      int radiusSlider) {
    return crossBlur(*call.grid, call.sourcePixels, sample,
                     blurRadius(slider(call.context, radiusSlider)));
}

// result x m + base x (255 - m), over 255, limited to a byte.
constexpr int32_t maskBlend(int32_t result, int32_t base, int32_t maskByte) {
    return clampByte(wrapAdd(wrapMul(result, maskByte), wrapMul(base, 255 - maskByte)) / 255);
}

// The colour pixel loop: every destination pixel of the current range from its centre pixel
// through `formula(const ColourSample&) -> ColourResult` (or ColourResultWithByte3), blended by
// the mask where the host asks for it (maskEnabled is read at every sample, as a host may
// change it).
template <typename Formula>
int32_t paintColours(const FilterParams& call, Formula&& formula) {
    const PixelGeometry& grid = *call.grid;
    const EffectState& state = *call.context->state;
    const bool fourBytes = grid.destPixelBytes == 4;
    // A 3-byte source has no byte 3 to carry: such pixels come out opaque.
    const bool sourceHasByte3 = grid.sourcePixelBytes >= 4;
    BlurRuns blurRuns;
    for (int32_t i = grid.firstRow; i < grid.endRow; ++i) {
        const uint8_t* centre =
            call.sourcePixels + i * grid.sourceStride + grid.firstColumn * grid.sourcePixelBytes;
        uint8_t* dest = call.destPixels + (i - grid.firstRow) * grid.destStride;
        for (int32_t j = grid.firstColumn; j < grid.endColumn; ++j) {
            ColourSample sample{i, j, centre, centre[0], centre[1], centre[2], 0, &blurRuns};
            if (fourBytes) sample.p3 = sourceHasByte3 ? centre[3] : 255;
            const auto out = formula(static_cast<const ColourSample&>(sample));
            const ColourResult& r = detail::colours(out);
            const int32_t r3 = detail::byte3(out, sample.p3);
            if (state.maskEnabled) {
                // Addressed only here: a host that blends nothing may pass no mask at all.
                const int32_t m = call.maskBytes[i * grid.maskStride + j];
                dest[0] = static_cast<uint8_t>(maskBlend(r.r0, r.b0, m));
                dest[1] = static_cast<uint8_t>(maskBlend(r.r1, r.b1, m));
                dest[2] = static_cast<uint8_t>(maskBlend(r.r2, r.b2, m));
                // A carried p3 blended with itself stays p3 exactly.
                if (fourBytes) dest[3] = static_cast<uint8_t>(maskBlend(r3, sample.p3, m));
            } else {
                dest[0] = static_cast<uint8_t>(clampByte(r.r0));
                dest[1] = static_cast<uint8_t>(clampByte(r.r1));
                dest[2] = static_cast<uint8_t>(clampByte(r.r2));
                if (fourBytes) dest[3] = static_cast<uint8_t>(r3);
            }
            centre += grid.sourcePixelBytes;
            dest += grid.destPixelBytes;
        }
    }
    return 0;
}

}  // namespace kuv
