// The branch-per-divisor division against the machine's, inside its range and outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "patterns/cartesian_sines.h"
#include "patterns/small_divisor.h"

using namespace kuv;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The extremes, ±1, the powers of two and their neighbours, and the sine products' bounds.
std::vector<int32_t> edgeDividends() {
    std::vector<int32_t> values = {0, 1, -1, kMin, kMin + 1, kMax, kMax - 1, 1024 * 1024, -1024 * 1024};
    for (int shift = 1; shift < 31; ++shift) {
        const int32_t power = int32_t{1} << shift;
        for (const int32_t v : {power - 1, power, power + 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    return values;
}

// Every dividend by every divisor from 1 to Last + 3: the dispatched ones and the plain ones.
template <int32_t First, int32_t Last>
void expectMachineQuotients() {
    const std::vector<int32_t> dividends = edgeDividends();
    for (int32_t d = 1; d <= Last + 3; ++d) {
        for (const int32_t a : dividends) EXPECT_EQ((divideSmall<First, Last>(a, d)), a / d) << a << " / " << d;
        // Every multiple of d near zero, and its neighbours, where truncation turns.
        for (int32_t a = -40 * d; a <= 40 * d; ++a) ASSERT_EQ((divideSmall<First, Last>(a, d)), a / d) << a << " / " << d;
    }
}

TEST(SmallDivisor, GivesTheMachineQuotientForEveryDividend) {
    expectMachineQuotients<1, 6>();
    expectMachineQuotients<4, 20>();
    expectMachineQuotients<256, 266>();
}

// The fold as it was written before, with the machine's divisions.
SineBands plainFold(int32_t product, int32_t divisor, int32_t fullDivisor) {
    const int32_t scaled = product / divisor;
    const int32_t full = scaled / fullDivisor % 256;
    const int32_t negative = -scaled / 50 % 256;
    const int32_t positive = scaled / 120 % 256;
    return {full < 0 ? -full : full, negative < 0 ? 0 : negative, positive < 0 ? 0 : positive};
}

TEST(SmallDivisor, FoldsEverySineProductAsThePlainFold) {
    for (int32_t divisor = 1; divisor <= 22; ++divisor) {
        for (int32_t fullDivisor = 1; fullDivisor <= 22; ++fullDivisor) {
            for (int32_t product = -1024 * 1024; product <= 1024 * 1024; product += 331) {
                const SineBands expected = plainFold(product, divisor, fullDivisor);
                const SineBands fast = foldSineProduct<4, 20>(product, divisor, fullDivisor);
                ASSERT_EQ(fast.full, expected.full) << product << " " << divisor << " " << fullDivisor;
                ASSERT_EQ(fast.negative, expected.negative) << product << " " << divisor << " " << fullDivisor;
                ASSERT_EQ(fast.positive, expected.positive) << product << " " << divisor << " " << fullDivisor;
            }
        }
    }
}

}  // namespace
