#include "patterns/polar.h"

#include <limits>

namespace kuv {

// Out of line: it is taken only next to the boundaries of the angle steps.
int32_t libraryAngle(int32_t dx, int32_t dy) {
    // The product is truncated before the offset is added.
    const double turn = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    return static_cast<int32_t>(turn * kAngleFactor) + 512;
}

namespace {

// tan(n / kAngleFactor) for n = -512 .. 512: the rays where atan2 × kAngleFactor is n.
constexpr std::array<double, 1025> kStepTangents = [] {
    std::array<double, 1025> tangents{};
    for (int n = -512; n <= 512; ++n) tangents[n + 512] = std::tan(n / kAngleFactor);
    return tangents;
}();

// Rays are kept this far inside the step, in radians: far beyond the error of the library's
// atan2 and of the estimate, and beyond the rounding of n / kAngleFactor in the table.
constexpr double kRayMargin = 1e-12;

// The dx where the row dy meets the ray of product n, and how far that may be off after the
// margin and the roundings: d(dx)/d(angle) = |dy| (1 + tan²), taken twice over.
struct Crossing {
    double dx, slack;
};

Crossing crossing(int32_t n, double dy) {
    const double tangent = kStepTangents[n + 512];
    const double dx = dy * tangent;
    const double slack = 2.0 * std::fabs(dy) * (1.0 + tangent * tangent) * kRayMargin +
                         std::fabs(dx) * 0x1p-50 + 0x1p-20;
    return {dx, slack};
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The first integer above `low` and the last below `high`, kept to 32 bits. Truncation and
// one comparison, without the C library's floor and ceil.
int32_t firstAbove(double low) {
    if (low < -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (low >= 2147483646.0) return std::numeric_limits<int32_t>::max();
    const int32_t whole = static_cast<int32_t>(low);
    return whole <= low ? whole + 1 : whole;
}
int32_t lastBelow(double high) {
    if (high > 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (high <= -2147483647.0) return std::numeric_limits<int32_t>::min();
    const int32_t whole = static_cast<int32_t>(high);
    return whole >= high ? whole - 1 : whole;
}

}  // namespace

// On one side of dx = 0 and for dy ≠ 0, the angle is monotone in dx: rising for dy > 0, falling
// for dy < 0, and dx = dy × tan(angle). The step's products lie between its edges below and
// above; an edge the side never reaches leaves the run open to that end of the side.
AngleRun angleRunAround(int32_t dx, int32_t dy, int32_t step) {
    const AngleRun single{dy, dx, dx, step};
    if (dx == 0 || dy == 0) return single;
    // The truncated product t stands for products in [t, t + 1) above 0, (t - 1, t] below,
    // and (-1, 1) at 0.
    const int32_t t = step - 512;
    const int32_t lowEdge = t > 0 ? t : t - 1;
    const int32_t highEdge = t >= 0 ? t + 1 : t;
    // The products each side reaches, as the integers just inside them.
    int32_t reachLow, reachHigh;
    if (dy > 0) {
        reachLow = -255, reachHigh = 255;
    } else if (dx > 0) {
        reachLow = 256, reachHigh = 511;
    } else {
        reachLow = -511, reachHigh = -256;
    }
    const bool lowOpen = lowEdge < reachLow, highOpen = highEdge > reachHigh;
    // Rising, the low edge bounds dx from below; falling, the high one does.
    const bool rising = dy > 0;
    const int32_t belowEdge = rising ? lowEdge : highEdge, aboveEdge = rising ? highEdge : lowEdge;
    const bool belowOpen = rising ? lowOpen : highOpen, aboveOpen = rising ? highOpen : lowOpen;
    double low = -kInfinity, high = kInfinity;   // the dx range, ends excluded
    if (!belowOpen) {
        const Crossing edge = crossing(belowEdge, dy);
        low = edge.dx + edge.slack;
    }
    if (!aboveOpen) {
        const Crossing edge = crossing(aboveEdge, dy);
        high = edge.dx - edge.slack;
    }
    AngleRun run{dy, firstAbove(low), lastBelow(high), step};
    // The run keeps to the sample's side of dx = 0.
    if (dx > 0 && run.first < 1) run.first = 1;
    if (dx < 0 && run.last > -1) run.last = -1;
    if (dx < run.first || dx > run.last) return single;
    return run;
}

}  // namespace kuv
