/*
 * Pins the integer sine to its quarter-turn table: a full turn is 1024 steps, the peak is 1024,
 * and the shifted and real-valued forms are checked against the plain integer one.
 */
#include <gtest/gtest.h>

#include "frame/sine.h"

using namespace kuv;

TEST(QuarterSineTable, HoldsTheTellingEntriesInBothForms) {
    const std::pair<int, int> telling[] = {{0, 0},     {1, 6},     {2, 13},    {3, 19},
                                           {4, 25},    {64, 392},  {85, 510},  {128, 724},
                                           {135, 755}, {170, 885}, {255, 1024}, {256, 1024}};
    for (auto [k, value] : telling) {
        EXPECT_EQ(quarterSineTable[k], value) << "k = " << k;
        EXPECT_EQ(quarterSineTableReal[k], double(value)) << "k = " << k;
    }
    for (int k = 0; k <= 256; ++k) EXPECT_EQ(quarterSineTableReal[k], quarterSineTable[k]);
}

TEST(FixedSine, ReadsTheQuarterTableRoundTheTurn) {
    // 600 lies 88 steps past the half turn at 512, so its sine is that of 88 negated, -526. The
    // last angle, -2147483648, is a multiple of 1024 and therefore gives 0.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},    {256, 1024}, {512, 0},   {768, -1024}, {1024, 0},   {-1, -6},
        {-1025, -6}, {1023, -6}, {300, 987}, {600, -526},  {-2147483647 - 1, 0}};
    for (auto [angle, sine] : cases) EXPECT_EQ(fixedSine(angle), sine) << "angle " << angle;
}

TEST(FixedSine, IsAntisymmetricOverHalfATurn) {
    for (int32_t a = -3000; a <= 3000; ++a) ASSERT_EQ(fixedSine(a + 512), -fixedSine(a)) << a;
}

TEST(FixedSineShifted, AddsTwoHundredSeventySteps) {
    EXPECT_EQ(fixedSineShifted(0), 1020);   // T[242], not a true cosine
    EXPECT_EQ(fixedSineShifted(-270), 0);
    EXPECT_EQ(fixedSineShifted(10), 1013);
    for (int32_t a = -2000; a <= 2000; a += 7) EXPECT_EQ(fixedSineShifted(a), fixedSine(a + 270));
}

TEST(RealSine, TruncatesTheAngleTowardZero) {
    // Dropping the fraction toward zero turns -0.5 into angle 0; rounding down would reach angle
    // -1 and give -6.
    EXPECT_EQ(realSine(-0.5), 0.0);
    EXPECT_EQ(realSine(-1.5), -6.0);
    EXPECT_EQ(realSine(1.99), 6.0);
    EXPECT_EQ(realSineShifted(4.0), 1018.0);
    EXPECT_EQ(realSineShifted(4.0), realSine(274.0));
    // The shift is added before the truncation.
    EXPECT_EQ(realSineShifted(-270.5), realSine(-0.5));
    for (int32_t a = -1500; a <= 1500; a += 11) EXPECT_EQ(realSine(a), double(fixedSine(a)));
}
