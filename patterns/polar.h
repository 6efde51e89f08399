// Formulas over a sample's radius and angle about the picture centre, or its distance from a
// corner of the picture frame, shared by the polar patterns and the border shapes.
#pragma once

#include <cstdint>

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

PolarPoint polarPoint(int32_t x, int32_t y, const PictureSize& picture,
                      SquareSum sum = SquareSum::Integer);

// Three angular harmonics of w and a radial ramp folded through the sine into 0 .. 255;
// the three slider divisors are at least 1.
int32_t harmonicWave(int32_t w, int32_t radius, int32_t s0, int32_t s1, int32_t s2);

// An angular sine times a radial one: lobes crossed by rings, 0 .. 260; divisor at least 1.
int32_t lobeRings(int32_t angle, int32_t radius, int32_t factor, int32_t divisor);

// The squared distance from a corner, widened by the addends and scaled, folded into
// -255 .. 255. Far from the corner the products wrap at 32 bits and are folded as they come.
int32_t cornerRing(int32_t xc, int32_t yc, int32_t a, int32_t b, int32_t s);

}  // namespace kuv
