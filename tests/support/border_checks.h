// Checks shared by the tests of the mask-producing borders. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <source_location>

#include "tests/support/mask_fixture.h"

namespace kuvtest {

// A mask plug-in has no filter and no stepping: each of these exports answers 0 without
// reading its argument.
inline void expectMaskEffectOnly(const kuvhost::Plugin& plugin,
                                 std::source_location where = std::source_location::current()) {
    SCOPED_TRACE(testing::Message() << "called from line " << where.line());
    EXPECT_EQ(plugin.call.filter(nullptr), 0);
    EXPECT_EQ(plugin.call.partSize(nullptr), 0);
    EXPECT_EQ(plugin.call.startSrcRect(nullptr), 0);
    EXPECT_EQ(plugin.call.nextSrcRect(nullptr), 0);
    EXPECT_EQ(plugin.call.startDstRect(nullptr), 0);
    EXPECT_EQ(plugin.call.nextDstRect(nullptr), 0);
}

// The mask of `picture` at coordinate step `step` holds the step-1 mask's bytes at the
// coordinates it samples. Returns the step-1 mask.
inline MaskResult expectCoarseMaskMatchesFine(
    const kuvhost::Plugin& plugin, Rect picture, const std::array<uint8_t, 7>& sliders,
    int32_t step, std::source_location where = std::source_location::current()) {
    SCOPED_TRACE(testing::Message() << "called from line " << where.line());
    const MaskResult fine = computePictureMask(plugin, picture, sliders);
    const MaskResult coarse = computePictureMask(plugin, picture, sliders, step);
    const int32_t coarseRows = int32_t(coarse.mask.size()) / std::max(coarse.columns, 1);
    int32_t mismatches = 0;
    for (int32_t row = 0; row < coarseRows; ++row)
        for (int32_t column = 0; column < coarse.columns; ++column)
            if (coarse.at(row, column) != fine.at(row * step, column * step) && ++mismatches <= 5)
                ADD_FAILURE() << "step " << step << ": sample (" << column << ", " << row
                              << ") is " << int(coarse.at(row, column)) << ", the fine grid has "
                              << int(fine.at(row * step, column * step));
    EXPECT_EQ(mismatches, 0);
    return fine;
}

inline size_t countBytes(const MaskResult& result, uint8_t value) {
    return size_t(std::count(result.mask.begin(), result.mask.end(), value));
}

}  // namespace kuvtest
