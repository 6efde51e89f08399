// More helpers for the colour filter tests: a source with a different pixel at every sample,
// calls on a thread of their own (whose random sequence starts afresh), and a strip walk that
// hands the plug-in only each strip's margin-grown rows, as a host prepares them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "tests/support/colour_fixture.h"

namespace kuvtest {

using Sliders = std::array<uint8_t, 7>;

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

// Runs `work` on a new thread: its calls draw from a random sequence that starts at state 1.
template <typename Work>
void onFreshThread(Work&& work) {
    std::thread(std::forward<Work>(work)).join();
}

// One filterGrid call on a fresh thread; returns the destination bytes.
inline std::vector<uint8_t> freshFilter(const kuvhost::Plugin& plugin,
                                        const kuvhost::SampleGrid& given, Sliders sliders,
                                        FilterCall options = {}) {
    kuvhost::SampleGrid grid = copyOf(given);
    onFreshThread([&] { EXPECT_EQ(filterGrid(plugin, grid, sliders, options), 0); });
    return grid.dest;
}

// One row of a table: `source`, the only sample of a grid, filtered with `sliders`.
struct PixelCase {
    const char* what;
    Sliders sliders;
    Pixel source, painted;
};

// Each case on a fresh thread, so that a random filter's one draw is its sequence's first.
inline void expectPixels(const kuvhost::Plugin& plugin, std::span<const PixelCase> cases,
                         Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace(where.file_name(), int(where.line()), "called from here");
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Pixel painted{};
        onFreshThread([&] { painted = filterPixel(plugin, c.source, c.sliders); });
        EXPECT_EQ(painted, c.painted);
    }
}

// Walks `whole` in the plug-in's strips with `partMargin` = `margin`. Each call gets a grid of
// only the rows of the strip's source area (with their source and mask bytes) and produces
// the strip's rows. Returns the destination bytes of the whole grid, laid out as one call
// over all of it writes them; `sliders` reads as the host's after the walk.
inline std::vector<uint8_t> walkStrips(const kuvhost::Plugin& plugin,
                                       const kuvhost::SampleGrid& whole, Sliders& sliders,
                                       int32_t margin, bool maskEnabled = false) {
    const PixelGeometry& g = whole.geometry;
    kuvhost::HostRecords records;
    records.setPicture(whole.xCoords.front(), whole.yCoords.front(), whole.xCoords.back() + 1,
                       whole.yCoords.back() + 1);
    records.setSliders(sliders);
    records.settings().partMargin = margin;
    records.state().maskEnabled = maskEnabled ? 1 : 0;
    records.state().rangeCount = 1;
    const auto rowsBefore = [&whole](int32_t y) {
        return static_cast<int32_t>(
            std::lower_bound(whole.yCoords.begin(), whole.yCoords.end(), y) -
            whole.yCoords.begin());
    };

    std::vector<uint8_t> out(static_cast<size_t>(g.columns) * g.destPixelBytes * g.rows, 0);
    int32_t parts = 0;
    for (int32_t more = plugin.call.startSrcRect(&records.context()); more;
         more = plugin.call.nextSrcRect(&records.context())) {
        const Rect16 part = records.settings().partRect;
        const Rect16 area = records.settings().partSourceRect;
        EXPECT_EQ(part.left, whole.xCoords.front());
        EXPECT_EQ(area.right, whole.xCoords.back() + 1);
        const int32_t firstRow = rowsBefore(area.top), endRow = rowsBefore(area.bottom);
        kuvhost::SampleGrid strip = kuvhost::makeGrid(
            whole.xCoords, {whole.yCoords.begin() + firstRow, whole.yCoords.begin() + endRow},
            g.sourcePixelBytes, g.destPixelBytes);
        std::copy(whole.source.begin() + firstRow * g.sourceStride,
                  whole.source.begin() + endRow * g.sourceStride, strip.source.begin());
        std::copy(whole.mask.begin() + firstRow * g.maskStride,
                  whole.mask.begin() + endRow * g.maskStride, strip.mask.begin());
        const int32_t firstPartRow = rowsBefore(part.top) - firstRow;
        const int32_t endPartRow = rowsBefore(part.bottom) - firstRow;
        strip.setRange(0, g.columns, firstPartRow, endPartRow);
        EXPECT_EQ(kuvhost::callFilter(plugin, records, strip), 0);
        std::copy(strip.dest.begin(), strip.dest.end(),
                  out.begin() + (firstRow + firstPartRow) * g.columns * g.destPixelBytes);
        if (++parts > g.rows + 1) {
            ADD_FAILURE() << "the strips do not reach the picture's end";
            break;
        }
    }
    std::copy(records.sliders(), records.sliders() + 7, sliders.begin());
    return out;
}

}  // namespace kuvtest
