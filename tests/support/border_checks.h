// Counts over a border mask, beside the band checks that every border test uses. Header-only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tests/support/band_checks.h"

namespace kuvtest {

inline size_t countBytes(const MaskResult& result, uint8_t value) {
    return size_t(std::count(result.mask.begin(), result.mask.end(), value));
}

}  // namespace kuvtest
