#include <gtest/gtest.h>

#include "frame/random.h"
#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{0, 0, 128, 237, 42, 100, 100};

struct Milchglas : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("milchglas");
};

// Where a sample of a grid `columns` × `rows` lands that draws the offsets dx, dy on a grid
// of coordinate step `step`: each offset divided toward zero, each axis clamped by itself.
int32_t landing(int32_t index, int32_t offset, int32_t step, int32_t size) {
    return std::clamp(index + offset / step, 0, size - 1);
}

}  // namespace

TEST_F(Milchglas, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Milchglas", 2432, 30, 0,
                                 {{{"Weichzeichner", 1, 0},
                                   {"Ortsst\xf6rung", 1, 0},
                                   {"Gewichtung", 1, 128},
                                   {"ROTATION", 0, 237},
                                   {"ECKEN", 0, 42},
                                   {"SCHATTENTIEFE", 0, 100},
                                   {"SCHATTENSTAERKE", 0, 100}}}});
}

TEST_F(Milchglas, ScatterDrawsDecisionThenOffsetsAndContinuesTheSequence) {
    ASSERT_TRUE(plugin);
    // The defaults leave every pixel, yet take one draw a sample and two more for each draw
    // of at most 16447. A second call with every sample scattered (S2 = 255) over 14 pixels
    // (S1 = 255) continues from there: decision, dx, dy for each sample.
    for (int32_t step : {1, 2, 3}) {
        SCOPED_TRACE("coordinate step " + std::to_string(step));
        kuvhost::SampleGrid first = patternedGrid(6, 5);
        kuvhost::SampleGrid second = patternedGrid(31, 9, 4, step);
        onFreshThread([&] {
            Sliders sliders = kDefaults;
            ASSERT_EQ(filterGrid(*plugin, first, sliders), 0);
            sliders = {0, 255, 255, 0, 0, 0, 0};
            ASSERT_EQ(filterGrid(*plugin, second, sliders), 0);
        });
        EXPECT_EQ(first.dest, first.source);

        std::vector<std::array<int32_t, 2>> offsets;
        onFreshThread([&] {
            for (int k = 0; k < 30; ++k)
                if (kuv::rand() <= 16447) kuv::rand(), kuv::rand();
            for (int k = 0; k < 31 * 9; ++k) {
                kuv::rand();
                const int32_t dx = kuv::randomInRange(-14, 14);
                offsets.push_back({dx, kuv::randomInRange(-14, 14)});
            }
        });
        for (int32_t row = 0; row < 9; ++row)
            for (int32_t column = 0; column < 31; ++column) {
                const auto [dx, dy] = offsets[row * 31 + column];
                Pixel expected =
                    patternPixel(landing(row, dy, step, 9), landing(column, dx, step, 31));
                expected[3] = patternByte(row, column, 3);
                ASSERT_EQ(destPixelOf(second, row, column), expected)
                    << "row " << row << ", column " << column << ", offset " << dx << ", " << dy;
            }
    }
}

TEST_F(Milchglas, ShortReachShowsTheUnblurredCentre) {
    ASSERT_TRUE(plugin);
    // S1 below 18: d = 0, so a scattered sample shows its own centre pixel, a sharp speck in
    // the softened picture (radius 2).
    kuvhost::PluginHandle probe = loadBuiltPlugin("gasentladung");
    ASSERT_TRUE(probe);
    kuvhost::SampleGrid grid = patternedGrid(12, 8);
    const std::vector<uint8_t> blurred = freshFilter(*probe, grid, {0, 0, 255, 52, 128, 128, 128});
    const std::vector<uint8_t> painted = freshFilter(*plugin, grid, {52, 17, 128, 0, 0, 0, 0});
    std::vector<bool> scattered;
    onFreshThread([&] {
        for (int k = 0; k < 96; ++k) {
            const bool speck = kuv::rand() <= 16447;
            if (speck) kuv::rand(), kuv::rand();
            scattered.push_back(speck);
        }
    });
    int32_t specks = 0;
    for (size_t sample = 0; sample < 96; ++sample) {
        const std::vector<uint8_t>& expected = scattered[sample] ? grid.source : blurred;
        specks += scattered[sample];
        for (size_t k = sample * 4; k < sample * 4 + 4; ++k)
            ASSERT_EQ(painted[k], expected[k]) << "sample " << sample << ", byte " << k % 4;
    }
    EXPECT_GT(specks, 20);
    EXPECT_LT(specks, 76);
}

TEST_F(Milchglas, NoShareScattersOnlyTheDrawOfZero) {
    ASSERT_TRUE(plugin);
    // S2 = 0 gives t = 0, and a draw at most t scatters: in a fresh thread's sequence the
    // first 0 is draw 25199, so of 173 × 147 samples only sample 25199 (row 145, column 114)
    // scatters, with the two draws after it as its offsets.
    kuvhost::SampleGrid grid = patternedGrid(173, 147);
    const std::vector<uint8_t> painted = freshFilter(*plugin, grid, {0, 255, 0, 0, 0, 0, 0});
    int32_t dx = 0, dy = 0;
    onFreshThread([&] {
        for (int k = 0; k < 25199; ++k) kuv::rand();
        ASSERT_EQ(kuv::rand(), 0);
        dx = kuv::randomInRange(-14, 14);
        dy = kuv::randomInRange(-14, 14);
    });
    Pixel expected = patternPixel(landing(145, dy, 1, 147), landing(114, dx, 1, 173));
    expected[3] = patternByte(145, 114, 3);
    ASSERT_NE(expected, patternPixel(145, 114));
    std::vector<uint8_t> source = grid.source;
    std::copy(expected.begin(), expected.end(), source.begin() + (145 * 173 + 114) * 4);
    EXPECT_TRUE(painted == source);
}

TEST_F(Milchglas, HalfShareScattersTheDrawsUpTo16447) {
    ASSERT_TRUE(plugin);
    // S2 = 128: t = 128 × 32767 / 255 = 16447, not the 16383 of a division by 256. Of the
    // 173 × 147 decisions of a fresh thread 54 fall in 16384 … 16447, and one is 16448.
    kuvhost::SampleGrid grid = patternedGrid(173, 147);
    const std::vector<uint8_t> painted = freshFilter(*plugin, grid, {0, 255, 128, 0, 0, 0, 0});
    std::vector<uint8_t> expected = grid.source;
    int32_t between = 0, justAbove = 0;
    onFreshThread([&] {
        for (int32_t row = 0; row < 147; ++row)
            for (int32_t column = 0; column < 173; ++column) {
                const int32_t u = kuv::rand();
                between += u > 16383 && u <= 16447;
                justAbove += u == 16448;
                if (u > 16447) continue;
                const int32_t dx = kuv::randomInRange(-14, 14);
                const int32_t dy = kuv::randomInRange(-14, 14);
                Pixel scattered = patternPixel(landing(row, dy, 1, 147), landing(column, dx, 1, 173));
                std::copy_n(scattered.begin(), 3, expected.begin() + (row * 173 + column) * 4);
            }
    });
    EXPECT_EQ(between, 54);
    EXPECT_EQ(justAbove, 1);
    EXPECT_TRUE(painted == expected);
}
