/*
 * Checks the byte clamp, the channel offset and the wrapping 32-bit arithmetic at their limits.
 */
#include <gtest/gtest.h>

#include <climits>

#include "frame/values.h"

using namespace kuv;

TEST(ClampByte, LimitsToZeroAndTwoFiftyFive) {
    EXPECT_EQ(clampByte(-1), 0);
    EXPECT_EQ(clampByte(INT_MIN), 0);
    EXPECT_EQ(clampByte(0), 0);
    EXPECT_EQ(clampByte(200), 200);
    EXPECT_EQ(clampByte(256), 255);
    EXPECT_EQ(clampByte(INT_MAX), 255);
}

TEST(ApplyChannelOffset, CentresOnOneTwentyEight) {
    // The offset counts twice its distance from 128: 0 with 255 gives 2 * 127 = 254, while 255
    // with 0 gives -1 and is limited to 0.
    EXPECT_EQ(applyChannelOffset(100, 128), 100);
    EXPECT_EQ(applyChannelOffset(255, 0), 0);
    EXPECT_EQ(applyChannelOffset(0, 255), 254);
    EXPECT_EQ(applyChannelOffset(10, 255), 255);
}

TEST(WrappingArithmetic, BehavesLikeTheMachine) {
    // The product is 2147509020, past INT_MAX, so 2^32 comes off.
    EXPECT_EQ(wrapMul(2902 * 2902, 255), -2147458276);
    EXPECT_EQ(wrapAdd(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(wrapSub(INT_MIN, 1), INT_MAX);
    EXPECT_EQ(wrapAbs(INT_MIN), INT_MIN);
    EXPECT_EQ(wrapDiv(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(wrapRem(INT_MIN, -1), 0);
    EXPECT_EQ(wrapDiv(-7, 2), -3);
    EXPECT_EQ(wrapRem(-7, 2), -1);
}
