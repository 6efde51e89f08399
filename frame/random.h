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

// 0 .. 32767
inline int32_t rand() {
    detail::generatorState = detail::generatorState * 214013u + 2531011u;
    return static_cast<int32_t>((detail::generatorState >> 16) & 32767u);
}

inline void srand(uint32_t seed) { detail::generatorState = seed; }

inline int32_t randomInRange(int32_t lo, int32_t hi) {
    const int32_t r = rand();
    return wrapAdd(lo, wrapMul(r, wrapSub(hi, lo)) / 32767);
}

}  // namespace kuv
