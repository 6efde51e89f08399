// Steps the cartesian sine patterns share: a coordinate scaled by a frequency slider into a
// sine angle, and a sine across X times a shifted sine down Y, divided down in three ways and
// folded by 256 into three band values.
#pragma once

#include <cstdint>

#include "frame/sine.h"
#include "frame/values.h"
#include "patterns/small_divisor.h"

namespace kuv {

// frequency × coordinate / divisor; the product wraps for coordinates far from the origin.
inline int32_t scaledAngle(int32_t frequency, int32_t coordinate, int32_t divisor) {
    return wrapMul(frequency, coordinate) / divisor;
}

struct SineBands {
    int32_t full;       // the whole product
    int32_t negative;   // only where the product is below 0, else 0
    int32_t positive;   // only where the product is above 0, else 0
};

// Within ±1024 × 1024, so the product needs no wrapping.
inline int32_t sineProduct(int32_t angleX, int32_t angleY) {
    return fixedSine(angleX) * fixedSineShifted(angleY);
}

// `divisor` scales all three bands, `fullDivisor` the full one once more. Both are slider
// values within First .. Last, where the divisions are quick (any other divisor still works).
template <int32_t First, int32_t Last>
inline SineBands foldSineProduct(int32_t product, int32_t divisor, int32_t fullDivisor) {
    const int32_t scaled = divideSmall<First, Last>(product, divisor);
    const int32_t full = divideSmall<First, Last>(scaled, fullDivisor) % 256;
    const int32_t negative = -scaled / 50 % 256;
    const int32_t positive = scaled / 120 % 256;
    return {full < 0 ? -full : full, negative < 0 ? 0 : negative, positive < 0 ? 0 : positive};
}

}  // namespace kuv
