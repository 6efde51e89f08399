#include <gtest/gtest.h>

#include "tests/support/plugin_fixture.h"

using namespace kuvtest;

namespace {

struct Perserteppich : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("perserteppich");
    const Rect picture{0, 0, 640, 480};
};

}  // namespace

TEST_F(Perserteppich, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Pattern: Perserteppich", 316, 0, 0,
                                 {{{"Muster 1", 1, 85},
                                   {"Muster 2", 1, 170},
                                   {"Variation", 1, 64},
                                   {"DRUCK 4", 0, 128},
                                   {"Rot", 1, 128},
                                   {"Gr\xfcn", 1, 128},
                                   {"Blau", 1, 128}}}});
    EXPECT_EQ(plugin->call.partSize(nullptr), 0);
}

TEST_F(Perserteppich, WorkedSamples) {
    ASSERT_TRUE(plugin);
    const SampleCase cases[] = {
        // The origin: b = 0, every ramp at 0.
        {{85, 170, 64, 128, 128, 128, 128}, 0, 0, {0, 0, 0, 255}},
        // q = 25: b = (170*25 % 128) + (85*25 % 128) = 26 + 77 = 103, d = 3.
        {{85, 170, 64, 128, 128, 128, 128}, 3, 4, {255, 153, 0, 255}},
        // S2 = 255: m = 510, d = 1: q = 2, b = 340 % 510 + 170 % 510 = 510.
        {{85, 170, 255, 128, 128, 128, 128}, 1, 1, {255, 255, 255, 255}},
        // Offsets: 0 lowers by 256, 255 raises by 254.
        {{85, 170, 64, 128, 0, 255, 128}, 0, 0, {0, 254, 0, 255}},
    };
    expectSamples(*plugin, picture, cases);
}

TEST_F(Perserteppich, ForcesVariationToOneBeforePainting) {
    ASSERT_TRUE(plugin);
    // S2 = 0 becomes 1: m = 2 and d = 255, so b is 0, 1 or 2 and every byte is 0 or 255.
    std::array<uint8_t, 7> sliders{85, 170, 0, 128, 128, 128, 128};
    // q = 1: b = 170 % 2 + 85 % 2 = 1: e = 255, f = 0, g = 0.
    EXPECT_EQ(paintSample(*plugin, picture, sliders, 1, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(sliders[2], 1);
    // With both frequencies odd b reaches 2, which lifts byte 1 as well.
    sliders = {85, 171, 0, 128, 128, 128, 128};
    EXPECT_EQ(paintSample(*plugin, picture, sliders, 1, 0), (std::array<uint8_t, 4>{255, 255, 0, 255}));
}

TEST_F(Perserteppich, WrapsFarFromTheOrigin) {
    ASSERT_TRUE(plugin);
    // S0 = 255 at q = 2902^2: S0 * q leaves 31 bits and wraps negative; the clamps take it to 0.
    std::array<uint8_t, 7> sliders{255, 0, 255, 128, 128, 128, 128};
    const int64_t q = int64_t(2902) * 2902;
    const int32_t wrapped = int32_t(uint32_t(q * 255));
    ASSERT_LT(wrapped, 0);
    const int32_t b = 0 + wrapped % 510;
    const auto expectByte = [](int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    EXPECT_EQ(paintSample(*plugin, picture, sliders, 2902, 0),
              (std::array<uint8_t, 4>{expectByte(b), expectByte(b / 2), expectByte(b - 128), 255}));
    // X*X + Y*Y itself wraps beyond 46341: the bytes are still defined and the call returns.
    sliders = {85, 170, 64, 128, 128, 128, 128};
    paintSample(*plugin, picture, sliders, 32767, 32767);
}

TEST_F(Perserteppich, ThreeBytePixelsLeaveTheFourthByteAlone) {
    ASSERT_TRUE(plugin);
    const std::vector<uint8_t> bytes =
        paintGuarded(*plugin, {0, 0, 4, 1}, {85, 170, 64, 128, 128, 128, 128}, {0, 1, 2, 3}, {0}, 3);
    ASSERT_EQ(bytes.size(), 4u * 3);
    // Sample 1: q = 1, b = 170 % 128 + 85 % 128 = 42 + 85 = 127, d = 3: 255, 189, 0.
    EXPECT_EQ(bytes[3], 255);
    EXPECT_EQ(bytes[4], 189);
    EXPECT_EQ(bytes[5], 0);
}

TEST_F(Perserteppich, EmptyRangesWriteNothing) {
    ASSERT_TRUE(plugin);
    const std::array<uint8_t, 7> after =
        slidersAfterEmptyRange(*plugin, kUnsetPicture, {85, 170, 0, 128, 128, 128, 128}, {1, 1, 0, 2});
    EXPECT_EQ(after[2], 1);   // forced once per call, samples or not
}

TEST_F(Perserteppich, TilesPaintWhatOneCallPaints) {
    ASSERT_TRUE(plugin);
    const std::array<uint8_t, 7> sliders{85, 170, 64, 128, 128, 128, 128};
    // The destination range starts inside the grid: row 5, column 7 is the first pixel.
    const std::vector<uint8_t> oneCall =
        paintGuarded(*plugin, kUnsetPicture, sliders, kuvhost::coordinateRun(0, 40, 1),
                     kuvhost::coordinateRun(0, 30, 1), 4, DestRange{7, 40, 5, 30});
    ASSERT_EQ(oneCall.size(), size_t(33 * 25 * 4));
    std::array<uint8_t, 7> single = sliders;
    const auto expected = paintSample(*plugin, {0, 0, 40, 30}, single, 7, 5);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), oneCall.begin()));

    const kuvhost::RenderResult tiled = renderWith(*plugin, 40, 30, sliders);
    EXPECT_EQ(tiled.parts, 3 * 2);   // tiles of 16
    for (int32_t row = 5; row < 30; ++row)
        for (int32_t column = 7; column < 40; ++column)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(tiled.picture.rgb[(row * 40 + column) * 3 + c],
                          oneCall[((row - 5) * 33 + column - 7) * 4 + c]);
}
