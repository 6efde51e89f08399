/*
 * Walks a picture in the two ways the stepping code can cut it, square tiles and full-width
 * strips. A start call sets the first part, and next calls move on until one returns 0. The calls
 * share one context: the tests put picture, sizes and range count into its records and read the
 * resulting rectangles and index ranges back from the settings and the state. Start has to come
 * before next, and a part has to be read before next replaces it.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "frame/stepping.h"
#include "host/host.h"

using namespace kuv;

namespace {

using Part = std::tuple<int, int, int, int>;   // top, left, bottom, right

// Parts are listed top first, while setPicture takes left, top, right, bottom: setPicture(-20, 10,
// 40, 50) shows up as top 10, left -20.
Part asPart(const Rect16& r) { return {r.top, r.left, r.bottom, r.right}; }

struct SteppingTest : ::testing::Test {
    kuvhost::HostRecords records;
    HostContext* context() { return &records.context(); }
    EffectSettings& settings() { return records.settings(); }
    EffectState& state() { return records.state(); }
};

}  // namespace

TEST_F(SteppingTest, TilesWalkLeftToRightThenDown) {
    records.setPicture(0, 0, 130, 120);
    settings().tileSize = 64;
    state().rangeCount = 3;

    std::vector<Part> parts;
    ASSERT_EQ(tileStartSource(context()), 1);
    EXPECT_EQ(tileStartDestination(context()), 1);
    EXPECT_EQ(state().destFirst, 0);
    // The last index is rangeCount - 1, here 3 - 1 = 2.
    EXPECT_EQ(state().destLast, 2);
    do {
        parts.push_back(asPart(settings().partRect));
        EXPECT_EQ(asPart(settings().partSourceRect), parts.back());
        EXPECT_EQ(asPart(state().workRect), parts.back());
        EXPECT_EQ(asPart(state().sourceRect), Part(0, 0, 0, 0));
        EXPECT_EQ(tileNextDestination(context()), 1);
        EXPECT_EQ(asPart(state().destRect), parts.back());
    } while (tileNextSource(context()) == 1);

    const std::vector<Part> expected = {{0, 0, 64, 64},   {0, 64, 64, 128},   {0, 128, 64, 130},
                                        {64, 0, 120, 64}, {64, 64, 120, 128}, {64, 128, 120, 130}};
    EXPECT_EQ(parts, expected);
    // The call that ends the walk still changes the part: the next row of tiles would start at
    // 128, below the bottom edge 120, so only the single row 119 to 120 remains.
    EXPECT_EQ(asPart(settings().partRect), Part(119, 0, 120, 64));
    EXPECT_EQ(state().sourceFirst, 0);
    EXPECT_EQ(state().sourceLast, 0);
}

TEST_F(SteppingTest, TilesStartFromAnOffsetPicture) {
    records.setPicture(-20, 10, 40, 50);
    settings().tileSize = 32;
    ASSERT_EQ(tileStartSource(context()), 1);
    EXPECT_EQ(asPart(settings().partRect), Part(10, -20, 42, 12));
    ASSERT_EQ(tileNextSource(context()), 1);
    EXPECT_EQ(asPart(settings().partRect), Part(10, 12, 42, 40));
    ASSERT_EQ(tileNextSource(context()), 1);
    EXPECT_EQ(asPart(settings().partRect), Part(42, -20, 50, 12));
}

TEST_F(SteppingTest, TilesWithoutSizeEndTheWalkAfterTheFirstPart) {
    records.setPicture(0, 0, 100, 100);
    for (int32_t size : {0, -5}) {
        settings().tileSize = size;
        EXPECT_EQ(tileStartSource(context()), 1);
        const Part first = asPart(settings().partRect);
        // Without a positive step the walk could not advance, so next returns 0 and leaves the
        // part as it was.
        EXPECT_EQ(tileNextSource(context()), 0);
        EXPECT_EQ(asPart(settings().partRect), first);
    }
}

TEST_F(SteppingTest, AnEmptyPictureStillGetsAFirstPart) {
    records.setPicture(0, 0, 0, 0);
    settings().tileSize = 64;
    EXPECT_EQ(tileStartSource(context()), 1);
    EXPECT_EQ(tileNextSource(context()), 0);
    EXPECT_EQ(stripStartSource(context()), 1);
    EXPECT_EQ(stripNextSource(context()), 0);
}

TEST_F(SteppingTest, StripsAreFiftyRowsGrownByTheMargin) {
    records.setPicture(0, 0, 130, 120);
    settings().partMargin = 30;
    state().rangeCount = 0;
    state().stripFlag = 7;

    std::vector<Part> strips, sources;
    ASSERT_EQ(stripStartSource(context()), 1);
    EXPECT_EQ(state().stripFlag, 0);
    EXPECT_EQ(state().sourceFirst, 0);
    EXPECT_EQ(state().sourceLast, -1);   // 16-bit 0xFFFF
    do {
        strips.push_back(asPart(settings().partRect));
        sources.push_back(asPart(settings().partSourceRect));
        EXPECT_EQ(asPart(state().sourceRect), sources.back());
        EXPECT_EQ(asPart(state().workRect), sources.back());
    } while (stripNextSource(context()) == 1);

    EXPECT_EQ(strips, (std::vector<Part>{{0, 0, 50, 130}, {50, 0, 100, 130}, {100, 0, 120, 130}}));
    // Only the source rectangle carries the margin: the strip from 50 to 100 reads from 50 - 30 =
    // 20 to 100 + 30 = 130, limited to the bottom edge 120.
    EXPECT_EQ(sources, (std::vector<Part>{{0, 0, 80, 130}, {20, 0, 120, 130}, {70, 0, 120, 130}}));
    EXPECT_EQ(asPart(settings().partRect), Part(119, 0, 120, 130));
    // 50 rows of 130 columns: the size is that of a full strip, although the current part is one
    // row high by now.
    EXPECT_EQ(stripPartSize(context()), 6500);
}

TEST_F(SteppingTest, StripMarginsStopAtAnOffsetPicturesEdges) {
    records.setPicture(5, 10, 65, 140);
    settings().partMargin = 8;
    ASSERT_EQ(stripStartSource(context()), 1);
    EXPECT_EQ(asPart(settings().partRect), Part(10, 5, 60, 65));
    EXPECT_EQ(asPart(settings().partSourceRect), Part(10, 5, 68, 65));
    ASSERT_EQ(stripNextSource(context()), 1);
    // The second strip covers rows 60 to 110 and grows by 8 on both sides; the first could not
    // grow upward past the top edge 10.
    EXPECT_EQ(asPart(settings().partSourceRect), Part(52, 5, 118, 65));
}

TEST_F(SteppingTest, RangeCountZeroGivesMinusOneInSixteenBits) {
    records.setPicture(0, 0, 10, 10);
    settings().tileSize = 4;
    state().rangeCount = 0;
    tileStartSource(context());
    tileStartDestination(context());
    EXPECT_EQ(state().destLast, -1);
    state().rangeCount = -32768;
    tileStartDestination(context());
    // -32768 - 1 = -32769 does not fit 16 bits and wraps to 32767.
    EXPECT_EQ(state().destLast, 32767);
}
