// The effects' own random generator, so every platform draws the same sequence.
#pragma once

#include <cstdint>

namespace kuv {

int32_t rand();                 // 0 .. 32767
void srand(uint32_t seed);
int32_t randomInRange(int32_t lo, int32_t hi);

// For a loop that draws at every sample: take the state, draw from it with nextRandom, and
// hand it back before anything else draws. The same sequence as rand(), without reaching the
// thread's state at each draw.
uint32_t takeRandomState();
void returnRandomState(uint32_t state);

inline int32_t nextRandom(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 32767u);
}

}  // namespace kuv
