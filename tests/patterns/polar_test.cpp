#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "patterns/polar.h"

using namespace kuv;

namespace {

// A picture 100 wide and high at the origin: its centre is (50, 50).
constexpr PictureSize kSquare{0, 0, 100, 100, 100, 100};

PolarPoint offsetFromCentre(int32_t dx, int32_t dy, SquareSum sum = SquareSum::Integer) {
    return polarPoint(50 + dx, 50 + dy, kSquare, sum);
}

}  // namespace

TEST(PolarPoint, AngleBySignsOfTheOffsets) {
    const struct {
        int32_t dx, dy, angle;
    } cases[] = {
        {0, 0, 512},   {0, 30, 512},    {7, 7, 639},    {7, 0, 767},  {7, -7, 895},
        {0, -30, 1023}, {-1, -30, 6},   {-7, -7, 129},  {-7, 0, 257}, {-7, 7, 385},
    };
    for (const auto& c : cases) {
        const PolarPoint point = offsetFromCentre(c.dx, c.dy);
        EXPECT_EQ(point.dx, c.dx);
        EXPECT_EQ(point.dy, c.dy);
        EXPECT_EQ(point.angle, c.angle) << c.dx << "," << c.dy;
    }
}

TEST(PolarPoint, AngleStaysWithinOneToTenTwentyThree) {
    // The factor sits just below 512 / pi, so even the rays next to the negative dy axis stay
    // inside: the product is truncated before 512 is added.
    EXPECT_EQ(offsetFromCentre(1, -32767).angle, 1023);
    EXPECT_EQ(offsetFromCentre(-1, -32767).angle, 1);
    EXPECT_EQ(offsetFromCentre(0, -1).angle, 1023);
    for (int32_t dx = -40; dx <= 40; ++dx)
        for (int32_t dy = -40; dy <= 40; ++dy) {
            const int32_t angle = offsetFromCentre(dx, dy).angle;
            ASSERT_GE(angle, 1) << dx << "," << dy;
            ASSERT_LE(angle, 1023) << dx << "," << dy;
        }
}

TEST(PolarPoint, RadiusTruncatesTheRoot) {
    EXPECT_EQ(offsetFromCentre(0, 0).radius, 0);
    EXPECT_EQ(offsetFromCentre(3, -4).radius, 5);
    EXPECT_EQ(offsetFromCentre(-80, 160).radius, 178);   // root of 32000 = 178.88
    EXPECT_EQ(offsetFromCentre(1, 1).radius, 1);
}

TEST(PolarPoint, OddWidthCentresOnTheTruncatedHalf) {
    const PictureSize odd{0, 0, 101, 101, 101, 101};
    const std::pair<int32_t, int32_t> cases[] = {{50, 0}, {51, 1}, {0, -50}, {100, 50}};
    for (auto [x, dx] : cases) {
        EXPECT_EQ(polarPoint(x, 50, odd).dx, dx) << x;
        EXPECT_EQ(polarPoint(50, x, odd).dy, dx) << x;
    }
}

TEST(PolarPoint, CentreFollowsTheRectangleOrigin) {
    // Left 100, top -40, 64 × 31: the centre is (132, -25).
    const PictureSize shifted{100, -40, 164, -9, 64, 31};
    const PolarPoint point = polarPoint(132, -25, shifted);
    EXPECT_EQ(point.dx, 0);
    EXPECT_EQ(point.dy, 0);
    EXPECT_EQ(point.radius, 0);
    EXPECT_EQ(polarPoint(100, -25, shifted).dx, -32);
    EXPECT_EQ(polarPoint(132, -9, shifted).dy, 16);
}

TEST(PolarPoint, RadiusDoesNotWrapFarOutside) {
    // 46,341 pixels out the 32-bit sum of squares would wrap negative; the radius stays true.
    EXPECT_EQ(offsetFromCentre(46341, 0).radius, 46341);
    EXPECT_EQ(offsetFromCentre(-46341, -46341).radius, 65536);   // root of 4,295,098,562
    EXPECT_EQ(offsetFromCentre(46341, 0, SquareSum::Real).radius, 46341);
    // At the ends of 32 bits the root passes 2^31 and is limited there.
    for (const SquareSum sum : {SquareSum::Integer, SquareSum::Real}) {
        const PolarPoint far = polarPoint(INT_MIN, INT_MIN, kSquare, sum);
        EXPECT_EQ(far.radius, INT_MAX);
        EXPECT_GE(far.angle, 1);
        EXPECT_LE(far.angle, 1023);
        EXPECT_EQ(polarPoint(INT_MAX, 50, kSquare, sum).radius, INT_MAX - 50);
    }
}

TEST(PolarPoint, BothSumsAgreeInsideTheLargestPicture) {
    // 16-bit coordinates: |dx| and |dy| reach 32767 at most, the sum stays below 2^31.
    const PictureSize largest{-32768, -32768, 32767, 32767, 65535, 65535};
    const int32_t edges[] = {-32768, -32767, -20000, -1, 0, 1, 12345, 32766};
    for (int32_t x : edges)
        for (int32_t y : edges) {
            const PolarPoint integer = polarPoint(x, y, largest, SquareSum::Integer);
            const PolarPoint real = polarPoint(x, y, largest, SquareSum::Real);
            EXPECT_EQ(integer.radius, real.radius) << x << "," << y;
            EXPECT_EQ(integer.angle, real.angle) << x << "," << y;
        }
    EXPECT_EQ(polarPoint(-32768, -32768, largest).radius, 46339);   // root of 2 × 32767²
}

TEST(HarmonicWave, CentreIsDarkWhateverTheAngle) {
    for (int32_t w : {0, 1, 472, -639, 100000})
        EXPECT_EQ(harmonicWave(w, 0, 1, 1, 1), 0) << w;
}

TEST(HarmonicWave, FoldsTheHarmonicsThroughTheSine) {
    const struct {
        int32_t w, radius, s0, s1, s2, grey;
    } cases[] = {
        // t = 26 − 44 − 3 + 78 = 57: T[57] / 4.
        {472, 10, 128, 64, 192, 87},
        // t = 351 + 930 − 236 + 1390 = 2435: T[125] / 4.
        {312, 178, 128, 64, 192, 177},
        // w = 0: only the ramp 1000 r / s0. t = 250 gives 1023 / 4 = 255 below the limit.
        {0, 1, 4, 1, 1, 255},
        {0, 1, 5, 1, 1, 241},   // t = 200: 964 / 4
        // The sine's peaks, t = 256 and t = 768, would give 256: limited to 255.
        {0, 64, 250, 1, 1, 255},
        {0, 192, 250, 1, 1, 255},
        // Negative w: sines −44, −25, −75 give −110, −41, −75 and the ramp 5000, so t = 4774:
        // fixedSine(4774) = −T[166] = −872.
        {-1, 5, 1, 1, 1, 218},
    };
    for (const auto& c : cases)
        EXPECT_EQ(harmonicWave(c.w, c.radius, c.s0, c.s1, c.s2), c.grey)
            << c.w << " " << c.radius;
}

TEST(HarmonicWave, LargeRadiusWrapsInsteadOfOverflowing) {
    // 1000 × r leaves 32 bits from r = 2,147,484 on; the result is still a grey value.
    const int32_t grey = harmonicWave(500, INT_MAX, 1, 1, 1);
    EXPECT_GE(grey, 0);
    EXPECT_LE(grey, 255);
}

TEST(LobeRings, CentreUsesTheShiftedSineOfZero) {
    // o = fixedSineShifted(0) = 1020; m = fixedSine(7 × 512 + 1021) = T[3] = 19: 19380 / 4024.
    EXPECT_EQ(lobeRings(512, 0, 7, 128), 4);
    // m = fixedSine(767 × 7 + 1021) = fixedSine(6390) = T[246] = 1022;
    // o = fixedSineShifted(62) = fixedSine(332) = T[180] = 915: 935130 / 4024 = 232.
    EXPECT_EQ(lobeRings(767, 10, 7, 128), 232);
}

TEST(LobeRings, StaysWithinZeroToTwoHundredSixty) {
    // Divisor 800 makes the ring angle the radius itself, so every pair of sines is reached.
    int32_t lowest = INT_MAX, highest = INT_MIN;
    for (int32_t angle = 1; angle <= 1023; ++angle)
        for (int32_t radius = 0; radius < 1024; ++radius) {
            const int32_t value = lobeRings(angle, radius, 1, 800);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 260);   // 1024 × 1024 / 4024
    // Negative products come out positive: m = −T[3], o = 1020.
    EXPECT_EQ(lobeRings(0, 0, 1, 1), 4);
}

TEST(CornerRing, WorkedValues) {
    const struct {
        int32_t xc, yc, a, b, s, value;
    } cases[] = {
        {-1, 0, 128, 0, 255, -6},      // q = −127
        {2900, 0, 0, 0, 255, 110},     // q × s = 2,144,550,000 still fits
        {2902, 0, 0, 0, 255, -179},    // 2,147,509,020 wraps to −2,147,458,276
        {640, 0, 128, 128, 64, 147},   // 640 × 768 × 64 / 5000 = 6291
        {0, 480, 128, 128, 64, 151},
        {-50, 0, 128, 128, 64, -49},   // q = −50 × 78: negative inside the addend
        {0, 0, 255, 255, 255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cornerRing(c.xc, c.yc, c.a, c.b, c.s), c.value) << c.xc << "," << c.yc;
}

TEST(CornerRing, WrapsWithoutOverflowAtTheEnds) {
    for (int32_t xc : {INT_MIN, INT_MAX, -46341, 46341})
        for (int32_t yc : {INT_MIN, 0, INT_MAX}) {
            const int32_t value = cornerRing(xc, yc, 255, 255, 255);
            EXPECT_GE(value, -255);
            EXPECT_LE(value, 255);
        }
}
