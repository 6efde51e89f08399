#include <gtest/gtest.h>

#include <thread>

#include "frame/random.h"

using namespace kuv;

TEST(Rand, StartsFromOneAndRepeatsAfterReseeding) {
    // Each test runs on the main thread, so seed explicitly to begin from the fresh state.
    kuv::srand(1);
    const int32_t first = kuv::rand(), second = kuv::rand(), third = kuv::rand();
    EXPECT_EQ(first, 41);
    EXPECT_EQ(second, 18467);
    EXPECT_EQ(third, 6334);
    kuv::srand(1);
    EXPECT_EQ(kuv::rand(), 41);
}

TEST(Rand, KeepsOneStatePerThread) {
    kuv::srand(12345);
    kuv::rand();
    int32_t freshThreadFirst = -1;
    std::thread([&] { freshThreadFirst = kuv::rand(); }).join();
    EXPECT_EQ(freshThreadFirst, 41);
}

TEST(Rand, ReturnsBitsSixteenToThirtyOfTheState) {
    const uint32_t seed = 0xDEADBEEFu;
    kuv::srand(seed);
    const uint32_t next = seed * 214013u + 2531011u;
    EXPECT_EQ(kuv::rand(), int32_t((next >> 16) & 0x7FFF));
}

TEST(RandomInRange, MapsTheDrawOntoTheBounds) {
    // Seeds whose first draw is known: state 0 gives (2531011 >> 16) & 32767 = 38.
    kuv::srand(0);
    EXPECT_EQ(randomInRange(0, 255), 38 * 255 / 32767);
    kuv::srand(0);
    EXPECT_EQ(randomInRange(255, 0), 255 + 38 * -255 / 32767);
    // A degenerate range still consumes a draw.
    kuv::srand(1);
    EXPECT_EQ(randomInRange(10, 10), 10);
    EXPECT_EQ(kuv::rand(), 18467);
}

namespace {
// The seed whose next state is `next`: the generator's multiplier is odd, so it inverts.
uint32_t seedBefore(uint32_t next) {
    uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;   // Newton steps mod 2^32
    return (next - 2531011u) * inverse;
}
}  // namespace

TEST(RandomInRange, ReachesTheUpperBoundOnlyForTheLargestDraw) {
    const struct {
        uint32_t nextState;
        int32_t draw, value;
    } cases[] = {{0x7FFF0000u, 32767, 255}, {0x7FFE0000u, 32766, 254}, {0x00000000u, 0, 0},
                 {0x8000FFFFu, 0, 0}};
    for (const auto& c : cases) {
        kuv::srand(seedBefore(c.nextState));
        EXPECT_EQ(randomInRange(0, 255), c.value) << std::hex << c.nextState;
        kuv::srand(seedBefore(c.nextState));
        EXPECT_EQ(kuv::rand(), c.draw);
    }
}
