// Formulas over a sample's radius and angle about the picture centre, or its distance from a
// corner of the picture frame, shared by the polar patterns and the border shapes.
// Inline: the patterns take them at every sample.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "frame/sine.h"
#include "frame/values.h"

namespace kuv {

// A sample about the picture centre: its offsets, radius and angle in 1024 steps a turn.
struct PolarPoint {
    int32_t dx, dy;
    int32_t radius;   // 0 or more
    int32_t angle;    // 1 to 1023
};

// How the radius's sum of squares is formed; both agree for every sample inside the picture.
enum class SquareSum : uint8_t { Integer, Real };

// 512 / 3.141592654, a little below 512 / pi, so the product never reaches ±512.
inline constexpr double kAngleFactor = 162.97466170482076;

// The angle step is trunc(atan2(dx, dy) × kAngleFactor) + 512 with the C library's atan2.
// The estimate below lies within 1e-12 of that product (see angleEstimate); where an integer
// lies within kAngleMargin of the estimate, the library decides.
inline constexpr double kAngleMargin = 1e-9;

// The angle step as the C library's atan2 gives it: the slow and certain way.
int32_t libraryAngle(int32_t dx, int32_t dy);

namespace polar_detail {

// atan(k / 64), folded by the compiler (correctly rounded on every target).
inline constexpr std::array<double, 65> atanSteps = [] {
    std::array<double, 65> steps{};
    for (int k = 0; k <= 64; ++k) steps[k] = std::atan(k / 64.0);
    return steps;
}();

inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPi = 3.141592653589793;

}  // namespace polar_detail

// atan2(y, x) × kAngleFactor, from a table and a short series. With n ≤ d the smaller and
// larger of |y| and |x| and c = k / 64 next to n / d, atan(n / d) = atan(c) + atan(r) where
// r = (n − c·d) / (d + c·n) and |r| ≤ 1/128; numerator and denominator are exact in a double,
// and the series to r⁵ leaves out less than |r|⁷ / 7 < 3e-16. With the roundings of the
// folding steps the angle is off by less than 1e-15, the product by less than 3e-13.
inline double angleEstimate(int32_t y, int32_t x) {
    using namespace polar_detail;
    const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    const bool steep = ay > ax;
    const double n = steep ? ax : ay, d = steep ? ay : ax;
    if (d == 0.0) return 0.0;   // atan2(0, 0)
    const int k = static_cast<int>(n / d * 64.0 + 0.5);
    const double c = k * (1.0 / 64.0);
    const double r = (n - c * d) / (d + c * n);
    const double r2 = r * r;
    double turn = atanSteps[k] + r * (1.0 + r2 * (-1.0 / 3.0 + r2 * 0.2));
    if (steep) turn = kHalfPi - turn;
    if (x < 0) turn = kPi - turn;
    if (y < 0) turn = -turn;
    return turn * kAngleFactor;
}

// The angle step of (dx, dy), always the library's.
inline int32_t polarAngle(int32_t dx, int32_t dy) {
    const double product = angleEstimate(dx, dy);
    const int32_t below = static_cast<int32_t>(product - kAngleMargin);
    if (below != static_cast<int32_t>(product + kAngleMargin)) return libraryAngle(dx, dy);
    return below + 512;
}

// The angle steps along a row of samples: the range of dx, for one dy, over which the step is
// `step`. Neighbours on a row mostly share their step, and then need no arctangent.
struct AngleRun {
    int32_t dy;
    int32_t first, last;   // empty when first > last
    int32_t step;
};

constexpr AngleRun kNoAngleRun{0, 1, 0, 0};

// The run of integer dx round (dx, dy), whose angle step is `step`.
AngleRun angleRunAround(int32_t dx, int32_t dy, int32_t step);

// polarAngle(dx, dy), from the run while dx stays in it, else anew with a new run.
inline int32_t followAngle(AngleRun& run, int32_t dx, int32_t dy) {
    if (dy == run.dy && dx >= run.first && dx <= run.last) return run.step;
    const int32_t step = polarAngle(dx, dy);
    run = angleRunAround(dx, dy, step);
    return step;
}

struct CentreOffset {
    int32_t dx, dy;
};

inline CentreOffset centreOffset(int32_t x, int32_t y, const PictureSize& picture) {
    return {wrapSub(wrapSub(x, picture.left), picture.width / 2),
            wrapSub(wrapSub(y, picture.top), picture.height / 2)};
}

namespace polar_detail {

// Beyond 2^31 the root is limited; only coordinates far outside any picture get there.
inline int32_t truncateRadius(double root) {
    return root < 2147483647.0 ? static_cast<int32_t>(root) : 2147483647;
}

inline int32_t radiusOf(int32_t dx, int32_t dy, SquareSum sum) {
    // Wide enough not to wrap: in 32 bits the sum would wrap more than 46,340 pixels out.
    double squares;
    // Below 2^26 both squares and their sum are exact in a double, whichever way they are
    // formed; the conversion from 64 bits costs more than the root in the i386 build.
    const bool small = dx > -(1 << 26) && dx < (1 << 26) && dy > -(1 << 26) && dy < (1 << 26);
    if (sum == SquareSum::Integer && !small) {
        const int64_t wideX = dx, wideY = dy;
        squares = static_cast<double>(static_cast<uint64_t>(wideX * wideX) +
                                      static_cast<uint64_t>(wideY * wideY));
    } else {
        const double realX = dx, realY = dy;
        squares = realX * realX + realY * realY;
    }
    return truncateRadius(std::sqrt(squares));
}

}  // namespace polar_detail

inline PolarPoint polarPoint(int32_t x, int32_t y, const PictureSize& picture,
                             SquareSum sum = SquareSum::Integer) {
    const CentreOffset offset = centreOffset(x, y, picture);
    return {offset.dx, offset.dy, polar_detail::radiusOf(offset.dx, offset.dy, sum),
            polarAngle(offset.dx, offset.dy)};
}

// The same, its angle followed along the row by `run`.
inline PolarPoint polarPoint(int32_t x, int32_t y, const PictureSize& picture, AngleRun& run,
                             SquareSum sum = SquareSum::Integer) {
    const CentreOffset offset = centreOffset(x, y, picture);
    return {offset.dx, offset.dy, polar_detail::radiusOf(offset.dx, offset.dy, sum),
            followAngle(run, offset.dx, offset.dy)};
}

// Three angular harmonics of w and a radial ramp folded through the sine into 0 .. 255;
// the three slider divisors are at least 1.
inline int32_t harmonicWave(int32_t w, int32_t radius, int32_t s0, int32_t s1, int32_t s2) {
    // Each term divides the product first, then its constant, then its slider.
    const int32_t first = wrapMul(fixedSine(wrapMul(7, w)), radius) / 2 / s2;
    const int32_t second = wrapMul(fixedSine(wrapMul(4, w)), radius) / 3 / s1;
    const int32_t third = wrapMul(fixedSine(wrapMul(12, w)), radius) / 5 / s0;
    const int32_t ramp = wrapMul(1000, radius) / s0;
    const int32_t t = wrapAdd(wrapAdd(wrapAdd(first, second), third), ramp);
    const int32_t quarter = fixedSine(t) / 4;
    const int32_t magnitude = quarter < 0 ? -quarter : quarter;
    return magnitude > 255 ? 255 : magnitude;   // the sine's peaks would give 256
}

// An angular sine times a radial one: lobes crossed by rings, 0 .. 260; divisor at least 1.
inline int32_t lobeRings(int32_t angle, int32_t radius, int32_t factor, int32_t divisor) {
    const int32_t lobe = fixedSine(wrapAdd(wrapMul(factor, angle), 1021));
    const int32_t ring = fixedSineShifted(wrapMul(800, radius) / divisor);
    const int32_t value = lobe * ring / 4024;   // at most 1024 × 1024 before the division
    return value < 0 ? -value : value;
}

// The squared distance from a corner, widened by the addends and scaled, folded into
// -255 .. 255. Far from the corner the products wrap at 32 bits and are folded as they come.
inline int32_t cornerRing(int32_t xc, int32_t yc, int32_t a, int32_t b, int32_t s) {
    const int32_t q = wrapAdd(wrapMul(xc, wrapAdd(xc, a)), wrapMul(yc, wrapAdd(yc, b)));
    return wrapMul(q, s) / 5000 % 256;
}

}  // namespace kuv
