// The fast polar angle against the C library's, point by point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "patterns/polar.h"

using namespace kuv;

namespace {

double libraryProduct(int32_t dx, int32_t dy) {
    return std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * kAngleFactor;
}

int32_t libraryStep(int32_t dx, int32_t dy) { return static_cast<int32_t>(libraryProduct(dx, dy)) + 512; }

// The estimate's error, which the margin must leave far behind.
constexpr double kEstimateError = 1e-12;

// Compares one point; returns whether it lies within the margin of a step boundary.
bool expectLibraryAngle(int32_t dx, int32_t dy) {
    const double estimate = angleEstimate(dx, dy);
    EXPECT_NEAR(estimate, libraryProduct(dx, dy), kEstimateError) << dx << "," << dy;
    EXPECT_EQ(polarAngle(dx, dy), libraryStep(dx, dy)) << dx << "," << dy;
    return std::fabs(estimate - std::round(estimate)) < kAngleMargin;
}

}  // namespace

TEST(PolarAngle, IsTheLibrarysOverAWindowAboutTheCentre) {
    for (int32_t dx = -1024; dx <= 1024; ++dx)
        for (int32_t dy = -1024; dy <= 1024; ++dy) {
            const double estimate = angleEstimate(dx, dy);
            const double product = libraryProduct(dx, dy);
            ASSERT_NEAR(estimate, product, kEstimateError) << dx << "," << dy;
            ASSERT_EQ(polarAngle(dx, dy), libraryStep(dx, dy)) << dx << "," << dy;
        }
}

TEST(PolarAngle, IsTheLibrarysOnTheAxesAndDiagonalsOutToThe32BitEnds) {
    const int32_t reaches[] = {1, 2, 3, 1000, 32767, 65535, 1 << 20, 1 << 30, 2147483646, 2147483647};
    for (int32_t t : reaches) {
        for (int32_t s : {t, -t}) {
            expectLibraryAngle(0, s);
            expectLibraryAngle(s, 0);
            expectLibraryAngle(s, s);
            expectLibraryAngle(s, -s);
            // Just off the diagonals, where the table's last entry and the folding meet.
            if (t > 1) {
                expectLibraryAngle(s, s - (s > 0 ? 1 : -1));
                expectLibraryAngle(s - (s > 0 ? 1 : -1), s);
            }
        }
    }
    expectLibraryAngle(INT32_MIN, 0);
    expectLibraryAngle(0, INT32_MIN);
    expectLibraryAngle(INT32_MIN, INT32_MIN);
    expectLibraryAngle(INT32_MIN, INT32_MAX);
    expectLibraryAngle(INT32_MAX, INT32_MIN);
    EXPECT_EQ(polarAngle(0, 0), 512);
}

// Points on either side of the rays where the step changes, far enough out that many lie
// within the margin of the boundary and so take the library's answer.
TEST(PolarAngle, IsTheLibrarysRightNextToTheStepBoundaries) {
    int nearBoundary = 0;
    for (int32_t step = -511; step <= 511; ++step) {
        if (step == 0) continue;
        const double ray = step / kAngleFactor;
        for (double reach : {300.0, 20000.0, 2.0e6, 2.0e9}) {
            const double fx = reach * std::sin(ray), fy = reach * std::cos(ray);
            for (int32_t k = -2; k <= 2; ++k) {
                const int32_t dx = static_cast<int32_t>(std::round(fx)) + k;
                const int32_t dy = static_cast<int32_t>(std::round(fy));
                for (int32_t e = -1; e <= 1; ++e)
                    nearBoundary += expectLibraryAngle(dx, dy + e) ? 1 : 0;
            }
        }
    }
    // Far out, every few points sits within the margin: the library's path is taken.
    EXPECT_GT(nearBoundary, 10);
}

namespace {

// Walks each row left to right and right to left, every step taken from the run where it can.
void expectFollowedRows(int32_t firstDy, int32_t lastDy, int32_t firstDx, int32_t lastDx,
                        int32_t stride = 1) {
    for (int64_t row = firstDy; row <= lastDy; ++row) {
        const int32_t dy = static_cast<int32_t>(row);
        AngleRun forward = kNoAngleRun, backward = kNoAngleRun;
        for (int64_t dx = firstDx; dx <= lastDx; dx += stride)
            ASSERT_EQ(followAngle(forward, int32_t(dx), dy), libraryStep(int32_t(dx), dy)) << dx << "," << dy;
        for (int64_t dx = lastDx; dx >= firstDx; dx -= stride)
            ASSERT_EQ(followAngle(backward, int32_t(dx), dy), libraryStep(int32_t(dx), dy)) << dx << "," << dy;
    }
}

}  // namespace

TEST(FollowedAngle, IsTheLibrarysAlongEveryRowOfAWindow) { expectFollowedRows(-600, 600, -600, 600); }

TEST(FollowedAngle, IsTheLibrarysOnRowsNextToTheAxisAndFarOut) {
    // Rows just off dy = 0, where the steps crowd near dx = 0 and the runs reach far out.
    expectFollowedRows(-3, 3, -200000, 200000);
    expectFollowedRows(-2, 2, -2147483647 - 1, 2147483647, 65537);
    // Rows far from the centre, walked in long strides.
    for (int32_t dy : {-2147483647 - 1, -1000000007, -65536, 65535, 1000000007, 2147483647})
        expectFollowedRows(dy, dy, -2147483647 - 1, 2147483647, 1 << 20);
}

TEST(FollowedAngle, StartsAfreshOnEveryRow) {
    AngleRun run = kNoAngleRun;
    for (int32_t dy = -50; dy <= 50; ++dy)
        for (int32_t dx = -5; dx <= 5; ++dx) ASSERT_EQ(followAngle(run, dx, dy), libraryStep(dx, dy));
}

// Runs leave out the samples next to a ray where the step changes: each is taken anew.
TEST(FollowedAngle, IsTheLibrarysRightNextToTheStepBoundaries) {
    for (int32_t step = -511; step <= 511; ++step) {
        if (step == 0) continue;
        const double ray = step / kAngleFactor;
        for (double reach : {300.0, 20000.0, 2.0e6, 2.0e9}) {
            const int32_t dy = static_cast<int32_t>(std::round(reach * std::cos(ray)));
            const int32_t dx = static_cast<int32_t>(std::round(reach * std::sin(ray)));
            for (int32_t row = dy - 1; row <= dy + 1; ++row) {
                AngleRun run = kNoAngleRun;
                for (int32_t k = -40; k <= 40; ++k)
                    ASSERT_EQ(followAngle(run, dx + k, row), libraryStep(dx + k, row)) << dx + k << "," << row;
            }
        }
    }
}
