// The effects' own random generator, so every platform draws the same sequence.
#pragma once

#include <cstdint>

namespace kuv {

int32_t rand();                 // 0 .. 32767
void srand(uint32_t seed);
int32_t randomInRange(int32_t lo, int32_t hi);

}  // namespace kuv
