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
    // The state 0x7FFF0000 + ... : after seeding with s the next state is s * 214013 + 2531011.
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

TEST(RandomInRange, ReachesTheUpperBoundOnlyForTheLargestDraw) {
    // Find seeds whose next draw is 0 and 32767 by solving the generator backwards.
    for (uint32_t seed = 0; seed < 200000; ++seed) {
        const uint32_t next = seed * 214013u + 2531011u;
        const int32_t r = int32_t((next >> 16) & 0x7FFF);
        kuv::srand(seed);
        const int32_t value = randomInRange(0, 255);
        if (r == 32767) EXPECT_EQ(value, 255);
        else EXPECT_LT(value, 255);
        if (r == 0) EXPECT_EQ(value, 0);
    }
}
