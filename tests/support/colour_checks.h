// Checks shared by the colour filter tests: tables of single pixels, the blend by the mask,
// a strip walk as a host makes it, and fresh threads for the filters that draw random numbers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/colour_fixture.h"

namespace kuvtest {

using Sliders = std::array<uint8_t, 7>;

inline std::string describe(const Sliders& sliders) {
    std::ostringstream text;
    text << "sliders";
    for (uint8_t value : sliders) text << ' ' << int(value);
    return text.str();
}

inline std::string describe(const Pixel& pixel) {
    std::ostringstream text;
    text << "pixel " << int(pixel[0]) << ',' << int(pixel[1]) << ',' << int(pixel[2]) << ','
         << int(pixel[3]);
    return text.str();
}

// Runs `work` on a thread of its own, whose random sequences all start afresh.
template <typename Work>
void onFreshThread(Work&& work) {
    std::thread(std::forward<Work>(work)).join();
}

// One row of a table: the pixel `source` painted alone with `sliders` gives bytes 0..2 of
// `expected`.
struct ColourCase {
    Sliders sliders;
    Pixel source;
    Pixel expected;
};

// Each case as a 1 × 1 grid of 4-byte pixels (byte 3 carried from the source) and of 3-byte
// pixels; the host's sliders read as they were given afterwards.
inline void expectColourCases(const kuvhost::Plugin& plugin, std::span<const ColourCase> cases,
                              Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "cases of line " << where.line());
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(describe(c.sliders) + ", " + describe(c.source));
        Pixel expected = c.expected;
        expected[3] = c.source[3];
        EXPECT_EQ(filterPixel(plugin, c.source, c.sliders, 4), expected);
        expected[3] = 0;
        EXPECT_EQ(filterPixel(plugin, c.source, c.sliders, 3), expected);
        Sliders after = c.sliders;
        kuvhost::SampleGrid grid = uniformGrid(1, 1, c.source);
        filterGrid(plugin, grid, after);
        EXPECT_EQ(after, c.sliders);
    }
}

// The blend of the unmasked `result` with `base` by the mask byte m.
inline Pixel blendByMask(Pixel result, Pixel base, int32_t m) {
    Pixel out = result;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::clamp((result[k] * m + base[k] * (255 - m)) / 255, 0, 255));
    return out;
}

// A row of `source` pixels under the mask bytes 0, 1, 100, 254 and 255: with maskEnabled each
// pixel is the unmasked result blended with `base` (byte 3 carried); without it the mask is
// ignored. A uniform row makes the result independent of where a filter fetches from.
inline void expectMaskBlend(const kuvhost::Plugin& plugin, const Sliders& sliders, Pixel source,
                            Pixel base, Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "mask check of line " << where.line() << ", "
                                    << describe(sliders) << ", " << describe(source));
    const int32_t maskBytes[] = {0, 1, 100, 254, 255};
    Pixel result = filterPixel(plugin, source, sliders);
    base[3] = source[3];
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "maskEnabled" : "mask not enabled");
        kuvhost::SampleGrid grid = uniformGrid(5, 1, source);
        for (int32_t column = 0; column < 5; ++column)
            grid.mask[column] = static_cast<uint8_t>(maskBytes[column]);
        Sliders given = sliders;
        EXPECT_EQ(filterGrid(plugin, grid, given, {.maskEnabled = enabled}), 0);
        for (int32_t column = 0; column < 5; ++column)
            EXPECT_EQ(destPixelOf(grid, 0, column),
                      enabled ? blendByMask(result, base, maskBytes[column]) : result)
                << "mask byte " << maskBytes[column];
    }
}

// The test picture's pixel at each sample of `grid` (byte 3 a pattern of its own), and a mask
// byte that depends on the sample's picture position alone.
inline void fillFromTestPicture(kuvhost::SampleGrid& grid, const kuvhost::Picture& picture) {
    const PixelGeometry& g = grid.geometry;
    for (int32_t row = 0; row < g.rows; ++row) {
        for (int32_t column = 0; column < g.columns; ++column) {
            const int32_t x = grid.xCoords[column], y = grid.yCoords[row];
            const uint8_t* from = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            uint8_t* to = grid.sourcePixel(row, column);
            std::copy(from, from + 3, to);
            if (g.sourcePixelBytes == 4) to[3] = static_cast<uint8_t>(x * 5 + y * 11);
            grid.mask[row * g.maskStride + column] = static_cast<uint8_t>(x * 7 + y * 3);
        }
    }
}

// A grid of the coordinates xs × ys (each 0 .. 63) over the test picture.
inline kuvhost::SampleGrid pictureGrid(std::vector<int32_t> xs, std::vector<int32_t> ys,
                                       int32_t pixelBytes = 4) {
    kuvhost::SampleGrid grid = kuvhost::makeGrid(std::move(xs), std::move(ys), pixelBytes, pixelBytes);
    fillFromTestPicture(grid, kuvhost::testPicture(64, 64));
    return grid;
}

// The destination bytes of the grid's range as a filter that blends with the centre pixel
// paints them: `sample(row, column)` gives bytes 0..2 of one sample, called in the order of
// the pixel loop; byte 3 is carried from the source.
template <typename Sample>
std::vector<uint8_t> modelPaint(kuvhost::SampleGrid& grid, bool maskEnabled, Sample&& sample) {
    const PixelGeometry& g = grid.geometry;
    std::vector<uint8_t> dest(grid.dest.size(), 0);
    for (int32_t row = g.firstRow; row < g.endRow; ++row) {
        for (int32_t column = g.firstColumn; column < g.endColumn; ++column) {
            const uint8_t* centre = grid.sourcePixel(row, column);
            const std::array<int32_t, 3> result = sample(row, column);
            uint8_t* out = dest.data() + (row - g.firstRow) * g.destStride +
                           (column - g.firstColumn) * g.destPixelBytes;
            const int32_t m = grid.mask[row * g.maskStride + column];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(
                    maskEnabled ? std::clamp((result[k] * m + centre[k] * (255 - m)) / 255, 0, 255)
                                : result[k]);
            if (g.destPixelBytes == 4) out[3] = centre[3];
        }
    }
    return dest;
}

// Destination pixels of a whole picture, row after row, `pixelBytes` each.
struct Painted {
    std::vector<uint8_t> bytes;
    int32_t parts = 0;
};

struct StripWalk {
    int32_t width = 120, height = 130;   // pictureRect from (0, 0)
    int32_t step = 1;
    int32_t margin = 0;                   // partMargin
    int32_t pixelBytes = 4;
    bool maskEnabled = false;
};

// The test picture painted part by part as a host walks a strip-stepping plug-in: for each
// strip the grid holds only the samples of its source area (grown by the margin), and the
// strip's rows are the range produced.
inline Painted paintInStrips(const kuvhost::Plugin& plugin, const Sliders& sliders,
                             const StripWalk& walk) {
    const kuvhost::Picture picture = kuvhost::testPicture(walk.width, walk.height);
    const std::vector<int32_t> xs = kuvhost::coordinateRun(0, walk.width, walk.step);
    const std::vector<int32_t> ys = kuvhost::coordinateRun(0, walk.height, walk.step);
    const int32_t rowBytes = static_cast<int32_t>(xs.size()) * walk.pixelBytes;
    Painted painted{std::vector<uint8_t>(static_cast<size_t>(rowBytes) * ys.size(), 0)};

    kuvhost::HostRecords records;
    records.setPicture(0, 0, walk.width, walk.height);
    records.setSliders(sliders);
    records.settings().partMargin = walk.margin;
    records.state().rangeCount = 1;
    records.state().maskEnabled = walk.maskEnabled ? 1 : 0;
    // The samples of `coords` within [from, to), and the index of the first.
    const auto within = [](const std::vector<int32_t>& coords, int32_t from, int32_t to) {
        std::vector<int32_t> inside;
        for (int32_t c : coords)
            if (c >= from && c < to) inside.push_back(c);
        return inside;
    };
    const auto countBelow = [](const std::vector<int32_t>& coords, int32_t limit) {
        return static_cast<int32_t>(std::count_if(coords.begin(), coords.end(),
                                                  [limit](int32_t c) { return c < limit; }));
    };
    for (bool more = plugin.call.startSrcRect(&records.context()) != 0; more;
         more = plugin.call.nextSrcRect(&records.context()) != 0) {
        const Rect16 part = records.settings().partRect;
        const Rect16 area = records.settings().partSourceRect;
        kuvhost::SampleGrid grid =
            kuvhost::makeGrid(within(xs, area.left, area.right), within(ys, area.top, area.bottom),
                              walk.pixelBytes, walk.pixelBytes);
        fillFromTestPicture(grid, picture);
        const int32_t firstRow = countBelow(grid.yCoords, part.top);
        const int32_t endRow = countBelow(grid.yCoords, part.bottom);
        grid.setRange(countBelow(grid.xCoords, part.left), countBelow(grid.xCoords, part.right),
                      firstRow, endRow);
        EXPECT_EQ(kuvhost::callFilter(plugin, records, grid), 0);
        const int32_t firstPictureRow = countBelow(ys, area.top) + firstRow;
        for (int32_t row = firstRow; row < endRow; ++row)
            std::copy_n(grid.destPixel(row, grid.geometry.firstColumn), grid.geometry.destStride,
                        painted.bytes.begin() + (firstPictureRow + row - firstRow) * rowBytes +
                            (countBelow(xs, area.left) + grid.geometry.firstColumn) * walk.pixelBytes);
        if (++painted.parts > walk.height + 1) {
            ADD_FAILURE() << "the strips do not reach the picture's bottom";
            break;
        }
    }
    return painted;
}

// The same picture painted by one call over the whole grid.
inline Painted paintWhole(const kuvhost::Plugin& plugin, const Sliders& sliders,
                          const StripWalk& walk) {
    kuvhost::SampleGrid grid =
        kuvhost::makeGrid(kuvhost::coordinateRun(0, walk.width, walk.step),
                          kuvhost::coordinateRun(0, walk.height, walk.step), walk.pixelBytes,
                          walk.pixelBytes);
    fillFromTestPicture(grid, kuvhost::testPicture(walk.width, walk.height));
    Sliders given = sliders;
    EXPECT_EQ(filterGrid(plugin, grid, given,
                         {.maskEnabled = walk.maskEnabled, .picture = {0, 0, walk.width, walk.height}}),
              0);
    return {grid.dest, 1};
}

// The strip walk, on a fresh thread, paints what one call over the whole grid paints on
// another: the margin covers every neighbour the filter reads, and random draws follow the
// rows in the same order.
inline void expectStripsPaintAsWhole(const kuvhost::Plugin& plugin, const Sliders& sliders,
                                     const StripWalk& walk, Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "strip walk of line " << where.line() << ", "
                                    << describe(sliders) << ", step " << walk.step << ", margin "
                                    << walk.margin);
    Painted strips, whole;
    onFreshThread([&] { strips = paintInStrips(plugin, sliders, walk); });
    onFreshThread([&] { whole = paintWhole(plugin, sliders, walk); });
    EXPECT_EQ(strips.parts, (walk.height + 49) / 50);
    EXPECT_TRUE(strips.bytes == whole.bytes);
}

// A filter that reads nothing but the centre pixel: one call over the whole grid of the walk
// (without mask) paints every sample as the sample painted alone.
inline void expectGridPaintsEachSampleAlone(const kuvhost::Plugin& plugin, const Sliders& sliders,
                                            const StripWalk& walk,
                                            Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "grid check of line " << where.line() << ", "
                                    << describe(sliders) << ", step " << walk.step);
    const Painted whole = paintWhole(plugin, sliders, {.width = walk.width, .height = walk.height,
                                                       .step = walk.step, .pixelBytes = walk.pixelBytes});
    kuvhost::SampleGrid grid =
        kuvhost::makeGrid(kuvhost::coordinateRun(0, walk.width, walk.step),
                          kuvhost::coordinateRun(0, walk.height, walk.step), walk.pixelBytes,
                          walk.pixelBytes);
    fillFromTestPicture(grid, kuvhost::testPicture(walk.width, walk.height));
    const int32_t columns = grid.geometry.columns;
    int32_t mismatches = 0;
    for (int32_t row = 0; row < grid.geometry.rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            Pixel source{};
            std::copy_n(grid.sourcePixel(row, column), walk.pixelBytes, source.begin());
            const Pixel alone = filterPixel(plugin, source, sliders, walk.pixelBytes);
            const size_t at = (static_cast<size_t>(row) * columns + column) * walk.pixelBytes;
            mismatches += !std::equal(alone.begin(), alone.begin() + walk.pixelBytes,
                                      whole.bytes.begin() + at);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// What the stepping and part-size exports answer for a picture of 130 × 120 with a margin
// of 30: strip stepping walks three strips and gives 6500 pixels a strip; without stepping
// all four stepping exports answer 0.
inline void expectStepping(const kuvhost::Plugin& plugin, bool strips, int32_t partSize,
                           Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "stepping check of line " << where.line());
    kuvhost::HostRecords records;
    records.setPicture(0, 0, 130, 120);
    records.settings().partMargin = 30;
    HostContext* context = &records.context();
    EXPECT_EQ(plugin.call.partSize(context), partSize);
    EXPECT_EQ(plugin.call.startDstRect(context), 0);
    EXPECT_EQ(plugin.call.nextDstRect(context), 0);
    if (!strips) {
        EXPECT_EQ(plugin.call.startSrcRect(context), 0);
        EXPECT_EQ(plugin.call.nextSrcRect(context), 0);
        return;
    }
    EXPECT_EQ(plugin.call.startSrcRect(context), 1);
    EXPECT_EQ(plugin.call.nextSrcRect(context), 1);
    const Rect16 part = records.settings().partRect, area = records.settings().partSourceRect;
    EXPECT_EQ((std::array<int32_t, 4>{part.top, part.left, part.bottom, part.right}),
              (std::array<int32_t, 4>{50, 0, 100, 130}));
    EXPECT_EQ((std::array<int32_t, 4>{area.top, area.left, area.bottom, area.right}),
              (std::array<int32_t, 4>{20, 0, 120, 130}));
    EXPECT_EQ(plugin.call.nextSrcRect(context), 1);
    EXPECT_EQ(plugin.call.nextSrcRect(context), 0);
}

}  // namespace kuvtest
