// Sines in fixed point: 1024 angle steps make a turn, 1024 stands for 1.0.
#pragma once

#include <array>
#include <cstdint>

namespace kuv {

// The quarter turn of sines, as integers and as doubles with the same values.
extern const std::array<int32_t, 257> quarterSineTable;
extern const std::array<double, 257> quarterSineTableReal;

int32_t fixedSine(int32_t angle);
int32_t fixedSineShifted(int32_t angle);   // 270 steps ahead, so not quite a cosine
double realSine(double angle);
double realSineShifted(double angle);

}  // namespace kuv
