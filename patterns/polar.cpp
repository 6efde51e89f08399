#include "patterns/polar.h"

namespace kuv {

// Out of line: it is taken only next to the boundaries of the angle steps.
int32_t libraryAngle(int32_t dx, int32_t dy) {
    // The product is truncated before the offset is added.
    const double turn = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    return static_cast<int32_t>(turn * kAngleFactor) + 512;
}

}  // namespace kuv
