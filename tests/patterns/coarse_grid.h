// Checks shared by the pattern tests: a coarse grid paints, tile by tile, what single samples
// at its coordinates paint.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

namespace kuvtest {

// Renders `picture` at coordinate step `step` in tiles and compares every pixel with a
// one-sample call at the same picture coordinates.
inline void expectCoarseGridMatchesSamples(const kuvhost::Plugin& plugin, Rect picture,
                                           const std::array<uint8_t, 7>& sliders, int32_t step) {
    const int32_t width = picture.right - picture.left, height = picture.bottom - picture.top;
    const kuvhost::RenderResult coarse =
        renderWith(plugin, width, height, sliders, step, picture.left, picture.top);
    ASSERT_EQ(coarse.picture.width, (width + step - 1) / step);
    ASSERT_EQ(coarse.picture.height, (height + step - 1) / step);
    for (int32_t row = 0; row < coarse.picture.height; ++row)
        for (int32_t column = 0; column < coarse.picture.width; ++column) {
            std::array<uint8_t, 7> single = sliders;
            const std::array<uint8_t, 4> bytes =
                paintSample(plugin, picture, single, picture.left + step * column,
                            picture.top + step * row);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(coarse.picture.rgb[(row * coarse.picture.width + column) * 3 + c], bytes[c])
                    << "row " << row << ", column " << column << ", byte " << c;
        }
}

}  // namespace kuvtest
