#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/random.h"
#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{64, 128, 192, 128, 42, 128, 192};

struct Abreissrand : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("abreissrand");
};

// The torn edge predicted with the frame's generator: one walk per side, a step per pixel.
struct Walk {
    int32_t depth, step = -1;
};

// A draw equal to the turning value steps down; `drawsAtThreshold` counts such draws.
void turn(Walk& walk, int32_t s1, int32_t s2, int32_t divisor, int32_t& drawsAtThreshold) {
    if (std::abs(walk.depth) < s1 * s2 / 510 && kuv::rand() >= 10922) return;
    const int32_t threshold = (walk.depth + s2 / 2) * 32767 / divisor;
    const int32_t draw = kuv::rand();
    drawsAtThreshold += draw == threshold;
    walk.step = threshold < draw ? 1 : -1;
}

// `sliders` as forced: S1 and S2 at least 1.
std::vector<uint8_t> predictedMask(Rect p, const Sliders& sliders, const std::vector<int32_t>& xs,
                                   const std::vector<int32_t>& ys,
                                   int32_t* drawsAtThreshold = nullptr) {
    const int32_t s0 = sliders[0], s1 = sliders[1], s2 = sliders[2];
    std::vector<uint8_t> mask(xs.size() * ys.size(), 255);
    int32_t tiedDraws = 0;
    // Two opposite sides walk a pixel first … end − 1 at a time; `cut(pixel, near, far)`.
    const auto pass = [&](int32_t first, int32_t end, int32_t nearDivisor, auto&& cut) {
        Walk near{s0 * kuv::rand() / 32767};
        Walk far{s0 * kuv::rand() / 32767};
        for (int32_t pixel = first; pixel < end; ++pixel) {
            turn(near, s1, s2, nearDivisor, tiedDraws);
            turn(far, s1, s2, s2, tiedDraws);
            near.depth += near.step;
            far.depth += far.step;
            cut(pixel, s0 + near.depth, s0 + far.depth);
        }
    };
    kuv::srand(sliders[3]);
    pass(p.left, p.right, s1, [&](int32_t x, int32_t near, int32_t far) {
        for (size_t column = 0; column < xs.size(); ++column)
            for (size_t row = 0; row < ys.size() && xs[column] == x; ++row)
                if (ys[row] < p.top + near || ys[row] > p.bottom - far) mask[row * xs.size() + column] = 0;
    });
    pass(p.top, p.bottom, s2, [&](int32_t y, int32_t near, int32_t far) {
        for (size_t row = 0; row < ys.size(); ++row)
            for (size_t column = 0; column < xs.size() && ys[row] == y; ++column)
                if (xs[column] < p.left + near || xs[column] > p.right - far) mask[row * xs.size() + column] = 0;
    });
    if (drawsAtThreshold) *drawsAtThreshold = tiedDraws;
    return mask;
}

}  // namespace

TEST_F(Abreissrand, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Abrei\xdfrand", 0x600, 0, 0,
                                 {{{"Randbreite", 1, 64},
                                   {"Komplexit\xe4t", 1, 128},
                                   {"Variation", 1, 192},
                                   {"Struktur", 1, 128},
                                   {"STRUKTUR", 0, 42},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 192}}}});
}

TEST_F(Abreissrand, WalksFollowTheSeed) {
    ASSERT_TRUE(plugin);
    const Rect picture{-40, 15, 260, 215};
    struct WalkCase {
        Sliders sliders;
        int32_t drawsAtThreshold;   // turns whose draw equals the turning value q
    };
    const WalkCase cases[] = {
        {kDefaults, 0},
        // The top side balances where the others do.
        {{30, 100, 100, 7, 0, 0, 0}, 0},
        // No calm band: a turn is drawn at every step.
        {{64, 1, 192, 200, 0, 0, 0}, 0},
        {{0, 255, 255, 0, 0, 0, 0}, 0},
        {{255, 40, 10, 255, 0, 0, 0}, 0},
        // A draw equal to q = (a + S2 / 2) × 32767 / D steps down, since only q < r steps up.
        // Seed 0 draws it on the top side at X = 36 (a = −20, D = S1: 76 × 32767 / 128 = 19455);
        // seed 38 on the right side at Y = 45 (a = 18, D = S2: 114 × 32767 / 192 = 19455),
        // under the top border, but the walk it turns shows in the rows below.
        {{64, 128, 192, 0, 42, 128, 192}, 1},
        {{64, 128, 192, 38, 42, 128, 192}, 1},
    };
    for (const auto& [sliders, drawsAtThreshold] : cases) {
        SCOPED_TRACE(testing::Message() << "S0 " << int(sliders[0]) << " S1 " << int(sliders[1])
                                        << " S2 " << int(sliders[2]) << " S3 " << int(sliders[3]));
        const std::vector<int32_t> xs = kuvhost::coordinateRun(picture.left, picture.right, 1);
        const std::vector<int32_t> ys = kuvhost::coordinateRun(picture.top, picture.bottom, 1);
        const MaskResult result = computeMask(*plugin, picture, sliders, xs, ys);
        int32_t tiedDraws = 0;
        EXPECT_EQ(result.mask, predictedMask(picture, sliders, xs, ys, &tiedDraws));
        EXPECT_EQ(tiedDraws, drawsAtThreshold);
        EXPECT_GT(countBytes(result, 0), 0u);
        EXPECT_EQ(result.sliders, sliders) << "no slider was 0";
    }
}

TEST_F(Abreissrand, GridsSampleTheSameWalks) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 300, 200};
    expectCoarseGridsMatchFullGrid(*plugin, picture, kDefaults);
    // Columns and rows outside the picture, and a grid that stops short of its right and
    // bottom edges: the walks go on where the scan finds no sample.
    const std::vector<int32_t> xs{-5, 0, 1, 2, 150, 151, 299, 300, 301};
    const std::vector<int32_t> ys{-1, 0, 3, 100, 199, 200};
    EXPECT_EQ(computeMask(*plugin, picture, kDefaults, xs, ys).mask,
              predictedMask(picture, kDefaults, xs, ys));
    const std::vector<int32_t> shortXs = kuvhost::coordinateRun(0, 120, 1);
    const std::vector<int32_t> shortYs = kuvhost::coordinateRun(0, 90, 3);
    EXPECT_EQ(computeMask(*plugin, picture, kDefaults, shortXs, shortYs).mask,
              predictedMask(picture, kDefaults, shortXs, shortYs));
}

TEST_F(Abreissrand, ZeroVariationSlidersAreForcedAfterTheFirstDepths) {
    ASSERT_TRUE(plugin);
    // The starting depths take only S0, so the masks agree.
    expectMaskAsForced(*plugin, {0, 0, 160, 120}, {64, 0, 0, 128, 0, 0, 0}, {64, 1, 1, 128, 0, 0, 0});
    expectEmptyGridsStillForce(*plugin, {64, 0, 0, 128, 0, 0, 0}, {64, 1, 1, 128, 0, 0, 0});
}

TEST_F(Abreissrand, BordersThatMeetCoverTheWholeLine) {
    ASSERT_TRUE(plugin);
    // S1 = S2 = 1 keep every walk within a pixel of depth 0, so 64 from each side covers a
    // picture 100 high in every column.
    const MaskResult result = computePictureMask(*plugin, {0, 0, 300, 100}, {64, 1, 1, 9, 0, 0, 0});
    EXPECT_EQ(countBytes(result, 0), result.mask.size());
}

TEST_F(Abreissrand, EqualSlidersTearEqualEdges) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 200, 150};
    const MaskResult first = computePictureMask(*plugin, picture, kDefaults);
    EXPECT_EQ(computePictureMask(*plugin, picture, kDefaults).mask, first.mask);
    EXPECT_NE(computePictureMask(*plugin, picture, {64, 128, 192, 129, 42, 128, 192}).mask, first.mask);
}

TEST_F(Abreissrand, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {{255, 255, 255, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}, std::nullopt);
}
