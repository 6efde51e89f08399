// Checks shared by the tests of the six stamped borders.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/support/band_checks.h"
#include "tests/support/mask_fixture.h"
#include "tests/support/stamp_reference.h"

namespace stampref {

// Samples holding `value` strictly inside the box of side `size` at `corner`, in a mask of
// the full grid of a picture whose top left is (left, top).
inline int32_t countInBox(const kuvtest::MaskResult& result, int32_t left, int32_t top, Vertex corner,
                          int32_t size, uint8_t value) {
    int32_t count = 0;
    for (int32_t y = corner.y + 1; y < corner.y + size; ++y)
        for (int32_t x = corner.x + 1; x < corner.x + size; ++x)
            count += result.at(y - top, x - left) == value;
    return count;
}

}  // namespace stampref

namespace stampref {

// Samples of a full-grid mask of `picture` that hold `value`, and whether each one lies
// strictly inside the rectangle of picture coordinates `inside`.
struct OpenSamples {
    int32_t count = 0, outside = 0;
};

inline OpenSamples countWhere(const kuvtest::MaskResult& result, kuvtest::Rect picture, uint8_t value,
                              kuvtest::Rect inside) {
    OpenSamples samples;
    for (int32_t y = picture.top; y < picture.bottom; ++y)
        for (int32_t x = picture.left; x < picture.right; ++x) {
            if (result.at(y - picture.top, x - picture.left) != value) continue;
            ++samples.count;
            samples.outside += !(inside.left < x && x < inside.right && inside.top < y && y < inside.bottom);
        }
    return samples;
}

}  // namespace stampref

namespace stampref {

// The six share their class word, margin and slider labels; only the name and the defaults
// differ.
inline void expectStampedDeclarations(const kuvhost::Plugin& plugin, const char* name,
                                      const std::array<uint8_t, 7>& defaults) {
    const char* const labels[7] = {"Gr\xf6\xdf" "e", "Randbreite", "Anzahl", "Rotation", "Ecken",
                                   "Schattenst\xe4rke", "Schattentiefe"};
    kuvtest::ExpectedDeclarations expected{name, 1664, 30, 0, {}};
    for (int k = 0; k < 7; ++k) expected.sliders[k] = {labels[k], 1, defaults[k]};
    kuvtest::expectMaskBorderDeclarations(plugin, expected);
}

}  // namespace stampref
