#include "frame/random.h"

#include "frame/values.h"

namespace kuv {

namespace {
// One state per thread and per library; 1 until the thread seeds it.
thread_local uint32_t generatorState = 1;
}  // namespace

int32_t rand() {
    generatorState = generatorState * 214013u + 2531011u;
    return static_cast<int32_t>((generatorState >> 16) & 32767u);
}

void srand(uint32_t seed) { generatorState = seed; }

int32_t randomInRange(int32_t lo, int32_t hi) {
    const int32_t r = rand();
    return wrapAdd(lo, wrapMul(r, wrapSub(hi, lo)) / 32767);
}

}  // namespace kuv
