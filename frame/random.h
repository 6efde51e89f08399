// The effects' own random generator, so every platform draws the same sequence. Inline, as
// some colour filters draw several numbers a sample.
#pragma once

#include <cstdint>

#include "frame/values.h"

namespace kuv {

namespace detail {
// One state per thread and per library (the export list keeps it out of the library's
// interface); 1 until the thread seeds it.
inline thread_local uint32_t generatorState = 1;
}  // namespace detail

// The generator's step: the next state, and bits 16 to 30 of it.
inline int32_t nextRandom(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 32767u);
}

// 0 .. 32767
inline int32_t rand() { return nextRandom(detail::generatorState); }

inline void srand(uint32_t seed) { detail::generatorState = seed; }

inline int32_t randomInRange(int32_t lo, int32_t hi) {
    const int32_t r = rand();
    return wrapAdd(lo, wrapMul(r, wrapSub(hi, lo)) / 32767);
}

// For a loop that draws at every sample: take the state, draw from it with nextRandom, and
// hand it back before anything else draws. The same sequence as rand(), without reaching the
// thread's state at each draw.
inline uint32_t takeRandomState() { return detail::generatorState; }
inline void returnRandomState(uint32_t state) { detail::generatorState = state; }

}  // namespace kuv
