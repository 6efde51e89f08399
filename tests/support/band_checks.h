// Checks shared by the tests of the edge-band and disc borders: masks compared sample by
// sample, across grid steps, with sliders that the border forces, and on pictures too small
// or too far out for a pattern.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/mask_fixture.h"

namespace kuvtest {

using Sliders = std::array<uint8_t, 7>;

inline std::string describeMaskCall(Rect picture, const Sliders& sliders) {
    std::ostringstream text;
    text << "picture (" << picture.left << ", " << picture.top << ")-(" << picture.right << ", "
         << picture.bottom << ") with the sliders";
    for (const uint8_t value : sliders) text << ' ' << int(value);
    return text.str();
}

inline ::testing::ScopedTrace traceMaskCaller(Caller where) {
    return {where.file_name(), int(where.line()), "called from here"};
}

// The distance of (x, y) from the nearest edge of `picture`: 0 on the left and top, 1 on the
// last column and row, negative outside.
inline int32_t edgeDistanceIn(Rect picture, int32_t x, int32_t y) {
    return std::min({x - picture.left, picture.right - x, y - picture.top, picture.bottom - y});
}

// The declarations of a mask-producing border, which answers KUV_filter, the stepping
// exports and KUV_partSize with 0 without reading their arguments.
inline void expectMaskBorderDeclarations(const kuvhost::Plugin& plugin,
                                         const ExpectedDeclarations& expected,
                                         Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    expectDeclarations(plugin, expected);
    EXPECT_EQ(plugin.call.filter(nullptr), 0);
    EXPECT_EQ(plugin.call.partSize(nullptr), 0);
    EXPECT_EQ(plugin.call.startSrcRect(nullptr), 0);
    EXPECT_EQ(plugin.call.nextSrcRect(nullptr), 0);
    EXPECT_EQ(plugin.call.startDstRect(nullptr), 0);
    EXPECT_EQ(plugin.call.nextDstRect(nullptr), 0);
}

// The byte of (x, y) alone in a one-sample grid.
inline uint8_t maskByteAt(const kuvhost::Plugin& plugin, Rect picture, const Sliders& sliders,
                          int32_t x, int32_t y) {
    return computeMask(plugin, picture, sliders, {x}, {y}).mask.at(0);
}

struct MaskSampleCase {
    int32_t x, y;
    uint8_t byte;
};

// Each sample alone in a one-sample grid gives its byte.
inline void expectMaskSamples(const kuvhost::Plugin& plugin, Rect picture, const Sliders& sliders,
                              std::span<const MaskSampleCase> cases,
                              Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    SCOPED_TRACE(describeMaskCall(picture, sliders));
    for (const MaskSampleCase& c : cases)
        EXPECT_EQ(int(maskByteAt(plugin, picture, sliders, c.x, c.y)), int(c.byte))
            << "sample (" << c.x << ", " << c.y << ")";
}

// One call over the grid `xCoords` × `yCoords`: every byte is `expected(x, y)`. Reports the
// first few samples that differ and returns how many do.
inline int32_t expectMaskIs(const kuvhost::Plugin& plugin, Rect picture, const Sliders& sliders,
                            const std::vector<int32_t>& xCoords,
                            const std::vector<int32_t>& yCoords,
                            const std::function<uint8_t(int32_t x, int32_t y)>& expected,
                            Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    SCOPED_TRACE(describeMaskCall(picture, sliders));
    const MaskResult result = computeMask(plugin, picture, sliders, xCoords, yCoords);
    int32_t differing = 0;
    for (size_t row = 0; row < yCoords.size(); ++row)
        for (size_t column = 0; column < xCoords.size(); ++column) {
            const int32_t x = xCoords[column], y = yCoords[row];
            const uint8_t want = expected(x, y);
            const uint8_t got = result.at(int32_t(row), int32_t(column));
            if (got != want && ++differing <= 5)
                ADD_FAILURE() << "sample (" << x << ", " << y << "): " << int(got) << ", expected "
                              << int(want);
        }
    EXPECT_EQ(differing, 0) << "samples that differ";
    return differing;
}

// The grid of every pixel of `picture` grown by `grow` on each side.
inline std::vector<int32_t> columnsAround(Rect picture, int32_t grow) {
    return kuvhost::coordinateRun(picture.left - grow, picture.right + grow, 1);
}
inline std::vector<int32_t> rowsAround(Rect picture, int32_t grow) {
    return kuvhost::coordinateRun(picture.top - grow, picture.bottom + grow, 1);
}

// Grids of every second and every fourth pixel show the full grid's bytes at the
// coordinates they sample. Returns the full mask.
inline MaskResult expectCoarseGridsMatchFullGrid(const kuvhost::Plugin& plugin, Rect picture,
                                                 const Sliders& sliders,
                                                 Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    SCOPED_TRACE(describeMaskCall(picture, sliders));
    const MaskResult full = computePictureMask(plugin, picture, sliders, 1);
    for (const int32_t step : {2, 4}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const MaskResult coarse = computePictureMask(plugin, picture, sliders, step);
        const int32_t rows = int32_t(coarse.mask.size()) / coarse.columns;
        int32_t differing = 0;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < coarse.columns; ++column)
                differing += coarse.at(row, column) != full.at(row * step, column * step);
        EXPECT_EQ(differing, 0) << "coarse samples that differ from the full grid";
    }
    return full;
}

// `given` holds sliders that the border forces to `forced`: the mask of `picture` is the one
// `forced` gives, and the host reads `forced` after either call. Returns the mask.
inline MaskResult expectMaskAsForced(const kuvhost::Plugin& plugin, Rect picture,
                                     const Sliders& given, const Sliders& forced,
                                     Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    SCOPED_TRACE(describeMaskCall(picture, given));
    const MaskResult fromGiven = computePictureMask(plugin, picture, given);
    const MaskResult fromForced = computePictureMask(plugin, picture, forced);
    EXPECT_TRUE(fromGiven.mask == fromForced.mask) << "the mask of the forced sliders";
    EXPECT_EQ(fromGiven.sliders, forced) << "sliders after the call";
    EXPECT_EQ(fromForced.sliders, forced) << "sliders after the call with the forced ones";
    return fromGiven;
}

// Grids without columns, without rows or without both write no byte (the guard bytes of
// computeMask stay), yet the border still forces `given` to `forced`.
inline void expectEmptyGridsStillForce(const kuvhost::Plugin& plugin, const Sliders& given,
                                       const Sliders& forced, Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    const Rect picture{0, 0, 200, 200};
    const std::vector<int32_t> some{10, 100, 190};
    for (const auto& [xCoords, yCoords] :
         {std::pair{std::vector<int32_t>{}, some}, std::pair{some, std::vector<int32_t>{}},
          std::pair{std::vector<int32_t>{}, std::vector<int32_t>{}}}) {
        SCOPED_TRACE(std::to_string(xCoords.size()) + " columns, " +
                     std::to_string(yCoords.size()) + " rows");
        EXPECT_EQ(computeMask(plugin, picture, given, xCoords, yCoords).sliders, forced);
    }
}

// `given` has the band slider `bandSlider` at 0 and a threshold that covers the pattern at
// (6, 1600): the band width takes the slider before it is forced, so the first call has no
// band beyond the rim there, while the host's forced 1 gives bw = 1600 / 255 = 6 on a picture
// 3200 pixels across and the next call covers the sample at d = 6.
inline void expectBandWidthTakenBeforeForcing(const kuvhost::Plugin& plugin, const Sliders& given,
                                              int bandSlider, Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    const Rect wide{0, 0, 3200, 3200};
    const MaskResult first = computeMask(plugin, wide, given, {6, 7}, {1600});
    EXPECT_EQ(first.mask, (std::vector<uint8_t>{255, 255})) << "the first call";
    EXPECT_EQ(int(first.sliders[bandSlider]), 1) << "the band slider after the first call";
    const MaskResult again = computeMask(plugin, wide, first.sliders, {6, 7}, {1600});
    EXPECT_EQ(again.mask, (std::vector<uint8_t>{0, 255})) << "the call with the forced slider";
}

// Pictures without room for a pattern (no width or height, one pixel, one pixel wide) and
// pictures at the ends of the 16-bit coordinates, turned over included, sampled on and far
// beyond their edges: every call completes and writes only its mask (the sanitizer build
// reports undefined arithmetic); where `everywhere` is given, every byte is that.
inline void expectOddPicturesComplete(const kuvhost::Plugin& plugin,
                                      std::initializer_list<Sliders> sliderSets,
                                      std::optional<uint8_t> everywhere,
                                      Caller where = Caller::current()) {
    const ::testing::ScopedTrace trace = traceMaskCaller(where);
    const std::vector<int32_t> far{INT_MIN, -46341, -32768, -1, 0, 1, 2, 32767, 46341, INT_MAX};
    for (const Sliders& sliders : sliderSets) {
        for (const Rect picture : {Rect{0, 0, 0, 0}, Rect{0, 0, 1, 1}, Rect{5, -7, 6, -6},
                                   Rect{0, 0, 1, 400}, Rect{0, 0, 400, 1}}) {
            SCOPED_TRACE(describeMaskCall(picture, sliders));
            const MaskResult result = computeMask(
                plugin, picture, sliders, columnsAround(picture, 3), rowsAround(picture, 3));
            if (everywhere) {
                EXPECT_EQ(std::count(result.mask.begin(), result.mask.end(), *everywhere),
                          ptrdiff_t(result.mask.size()));
            }
        }
        for (const Rect picture : {Rect{-32768, -32768, 32767, 32767},
                                   Rect{32767, 32767, -32768, -32768}, Rect{-32768, 0, 32767, 3}}) {
            SCOPED_TRACE(describeMaskCall(picture, sliders));
            computeMask(plugin, picture, sliders, far, far);
        }
    }
}

}  // namespace kuvtest
