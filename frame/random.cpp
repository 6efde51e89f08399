#include "frame/random.h"

#include "frame/values.h"

namespace kuv {

namespace {
// One state per thread and per library; 1 until the thread seeds it.
thread_local uint32_t generatorState = 1;
}  // namespace

int32_t rand() { return nextRandom(generatorState); }

void srand(uint32_t seed) { generatorState = seed; }

uint32_t takeRandomState() { return generatorState; }
void returnRandomState(uint32_t state) { generatorState = state; }

int32_t randomInRange(int32_t lo, int32_t hi) {
    const int32_t r = rand();
    return wrapAdd(lo, wrapMul(r, wrapSub(hi, lo)) / 32767);
}

}  // namespace kuv
