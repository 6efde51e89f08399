#include "patterns/polar.h"

#include <cmath>

#include "frame/sine.h"

namespace kuv {

namespace {

// 512 / 3.141592654, a little below 512 / pi, so the product never reaches ±512.
constexpr double kAngleFactor = 162.97466170482076;

// Beyond 2^31 the root is limited; only coordinates far outside any picture get there.
int32_t truncateRadius(double root) {
    return root < 2147483647.0 ? static_cast<int32_t>(root) : 2147483647;
}

}  // namespace

PolarPoint polarPoint(int32_t x, int32_t y, const PictureSize& picture, SquareSum sum) {
    const int32_t dx = wrapSub(wrapSub(x, picture.left), picture.width / 2);
    const int32_t dy = wrapSub(wrapSub(y, picture.top), picture.height / 2);
    // Wide enough not to wrap: in 32 bits the sum would wrap more than 46,340 pixels out.
    double squares;
    if (sum == SquareSum::Integer) {
        const int64_t wideX = dx, wideY = dy;
        squares = static_cast<double>(static_cast<uint64_t>(wideX * wideX) +
                                      static_cast<uint64_t>(wideY * wideY));
    } else {
        const double realX = dx, realY = dy;
        squares = realX * realX + realY * realY;
    }
    const int32_t radius = truncateRadius(std::sqrt(squares));
    // The angle of dx against dy; the product is truncated before the offset is added.
    const double turn = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    const int32_t angle = static_cast<int32_t>(turn * kAngleFactor) + 512;
    return {dx, dy, radius, angle};
}

int32_t harmonicWave(int32_t w, int32_t radius, int32_t s0, int32_t s1, int32_t s2) {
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

int32_t lobeRings(int32_t angle, int32_t radius, int32_t factor, int32_t divisor) {
    const int32_t lobe = fixedSine(wrapAdd(wrapMul(factor, angle), 1021));
    const int32_t ring = fixedSineShifted(wrapMul(800, radius) / divisor);
    const int32_t value = lobe * ring / 4024;   // at most 1024 × 1024 before the division
    return value < 0 ? -value : value;
}

int32_t cornerRing(int32_t xc, int32_t yc, int32_t a, int32_t b, int32_t s) {
    const int32_t q = wrapAdd(wrapMul(xc, wrapAdd(xc, a)), wrapMul(yc, wrapAdd(yc, b)));
    return wrapMul(q, s) / 5000 % 256;
}

}  // namespace kuv
