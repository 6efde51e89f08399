#include <gtest/gtest.h>

#include <algorithm>

#include "frame/random.h"
#include "tests/support/band_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{142, 179, 75, 237, 42, 100, 100};

struct Comic : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("comic");
};

struct Disc {
    int32_t cx, cy, radius;
};

// The first `count` discs after seeding with `seed`, drawn with the frame's generator: each
// radius, then centre x, then centre y.
std::vector<Disc> drawDiscs(Rect picture, uint32_t seed, int32_t count) {
    kuv::srand(seed);
    const int32_t longer = std::max(picture.bottom - picture.top, picture.right - picture.left);
    const float maxRadius = static_cast<float>(longer / 4);
    std::vector<Disc> discs;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t radius = static_cast<int32_t>(static_cast<double>(kuv::rand()) * maxRadius *
                                                    static_cast<double>(3.0518509447574615e-05f));
        const int32_t cx = picture.left + radius +
                           (picture.right - picture.left - 2 * radius) * kuv::rand() / 32767;
        const int32_t cy = picture.top + radius +
                           (picture.bottom - picture.top - 2 * radius) * kuv::rand() / 32767;
        discs.push_back({cx, cy, radius});
    }
    return discs;
}

bool inside(const Disc& disc, int32_t x, int32_t y) {
    const int32_t dx = x - disc.cx, dy = y - disc.cy;
    return dx * dx + dy * dy < disc.radius * disc.radius;
}

}  // namespace

TEST_F(Comic, Declarations) {
    ASSERT_TRUE(plugin);
    expectMaskBorderDeclarations(*plugin, {"Border: Comic", 0x600, 0, 0,
                                 {{{"Anzahl", 1, 142},
                                   {"Variation", 1, 179},
                                   {"ANZAHL", 0, 75},
                                   {"ROTATION", 0, 237},
                                   {"ECKEN", 0, 42},
                                   {"Schattenst\xe4rke", 1, 100},
                                   {"Schattentiefe", 1, 100}}}});
}

TEST_F(Comic, DiscsFromTheSeed) {
    ASSERT_TRUE(plugin);
    const Rect picture{-20, 10, 300, 210};
    // A byte seed makes the first radius small (0 to 2 here); the later ones vary.
    for (const uint8_t seed : {0, 7, 179}) {
        SCOPED_TRACE(testing::Message() << "seed " << int(seed));
        const std::vector<Disc> discs = drawDiscs(picture, seed, 3);
        const MaskResult result = computePictureMask(*plugin, picture, {15, seed, 0, 0, 0, 0, 0});
        // Exactly the samples strictly inside a disc show.
        for (int32_t y = picture.top; y < picture.bottom; ++y)
            for (int32_t x = picture.left; x < picture.right; ++x) {
                const bool shows = std::any_of(discs.begin(), discs.end(),
                                               [&](const Disc& disc) { return inside(disc, x, y); });
                ASSERT_EQ(result.at(y - picture.top, x - picture.left), shows ? 255 : 0)
                    << "sample " << x << ", " << y;
            }
        EXPECT_GT(countBytes(result, 255), 0u);
        // Exactly one radius right of the last centre, where no other disc reaches: border.
        const Disc& last = discs.back();
        ASSERT_GT(last.radius, 1);
        ASSERT_FALSE(inside(discs[0], last.cx + last.radius, last.cy) ||
                     inside(discs[1], last.cx + last.radius, last.cy));
        EXPECT_EQ(computeMask(*plugin, picture, {15, seed, 0, 0, 0, 0, 0},
                              {last.cx + last.radius - 1, last.cx + last.radius}, {last.cy})
                      .mask,
                  (std::vector<uint8_t>{255, 0}));
    }
}

TEST_F(Comic, RadiusConstantLiesJustBelowTheInverse) {
    ASSERT_TRUE(plugin);
    // Rmax = 18724 / 4 = 4681 and seed 179 draws r1 = 623: r1 × Rmax / 32767 is exactly 89, and
    // the single-precision constant just below 1/32767 truncates it to 88.
    const Rect picture{0, 0, 18724, 100};
    const Disc disc = drawDiscs(picture, 179, 1)[0];
    ASSERT_EQ(disc.radius, 88);
    const MaskResult result = computeMask(*plugin, picture, {5, 179, 0, 0, 0, 0, 0},
                                          {disc.cx, disc.cx + 87, disc.cx + 88}, {disc.cy});
    EXPECT_EQ(result.mask, (std::vector<uint8_t>{255, 255, 0}));
}

TEST_F(Comic, DiscCountAndEmptyMasks) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 320, 240};
    // Below 5 no disc: all border.
    EXPECT_EQ(countBytes(computePictureMask(*plugin, picture, {4, 179, 0, 0, 0, 0, 0}, 4), 0),
              80u * 60u);
    // A longer side below 4 pixels: every radius 0, and a disc of radius 0 holds no sample.
    EXPECT_EQ(countBytes(computePictureMask(*plugin, {5, 5, 8, 8}, {255, 3, 0, 0, 0, 0, 0}), 0), 9u);
    // More discs only add holes: the first disc's samples show in both.
    const MaskResult one = computePictureMask(*plugin, picture, {5, 42, 0, 0, 0, 0, 0}, 2);
    const MaskResult many = computePictureMask(*plugin, picture, {255, 42, 0, 0, 0, 0, 0}, 2);
    for (size_t k = 0; k < one.mask.size(); ++k) {
        if (one.mask[k] == 255) {
            ASSERT_EQ(many.mask[k], 255) << k;
        }
    }
    EXPECT_GT(countBytes(many, 255), countBytes(one, 255));
    // No slider is written.
    EXPECT_EQ(computePictureMask(*plugin, picture, {0, 0, 0, 0, 0, 0, 0}, 8).sliders, Sliders{});
}

TEST_F(Comic, EqualSlidersGiveEqualDiscs) {
    ASSERT_TRUE(plugin);
    const Rect picture{0, 0, 400, 300};
    const MaskResult first = expectCoarseGridsMatchFullGrid(*plugin, picture, kDefaults);
    EXPECT_EQ(computePictureMask(*plugin, picture, kDefaults).mask, first.mask);
    EXPECT_NE(computePictureMask(*plugin, picture, {142, 180, 0, 0, 0, 0, 0}).mask, first.mask);
}

TEST_F(Comic, FarSamplesAreMeasuredExactly) {
    ASSERT_TRUE(plugin);
    // The widest picture: 46,341 pixels right of a centre the 32-bit sum of squares would turn
    // negative, and 65,536 pixels right it would wrap to 0; both lie far outside the disc.
    const Rect picture{-32768, 0, 32767, 100};
    const Disc disc = drawDiscs(picture, 11, 1)[0];
    ASSERT_GT(disc.radius, 0);
    const MaskResult result = computeMask(
        *plugin, picture, {5, 11, 0, 0, 0, 0, 0},
        {disc.cx, disc.cx + 46341, disc.cx + 65536, disc.cx - 65536, INT32_MIN, INT32_MAX},
        {disc.cy, disc.cy + 65536});
    EXPECT_EQ(result.mask, (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Comic, OddPicturesComplete) {
    ASSERT_TRUE(plugin);
    expectOddPicturesComplete(*plugin, {kDefaults, {255, 255, 0, 0, 0, 0, 0}}, std::nullopt);
}
