#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "frame/stepping.h"
#include "host/host.h"
#include "tests/support/plugin_fixture.h"

using namespace kuv;

namespace {

using Part = std::tuple<int, int, int, int>;   // top, left, bottom, right

// Parts are listed top first, while setPicture takes left, top, right, bottom: setPicture(-20, 10,
// 40, 50) shows up as top 10, left -20.
Part asPart(const Rect16& r) { return {r.top, r.left, r.bottom, r.right}; }

// Values a stepping call must overwrite (stale) or leave as they are (kept); no placement in
// the tables below gives either.
constexpr int16_t kStale = 0x5a5a;
constexpr Rect16 kStaleRect{kStale, kStale, kStale, kStale};
constexpr int16_t kKept = 0x3c3c;
constexpr Rect16 kKeptRect{kKept, kKept, kKept, kKept};

// One way to call the stepping: the frame's functions, or a plug-in's exports as the host
// calls them.
using Call = std::function<int32_t(HostContext*)>;
struct Walker {
    const char* what;
    Call startSource, startDestination, nextSource, nextDestination;
};

Walker exportsOf(const kuvhost::Plugin& plugin) {
    const kuvhost::PluginExports& exports = plugin.call;
    return {"exports", exports.startSrcRect, exports.startDstRect, exports.nextSrcRect,
            exports.nextDstRect};
}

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

TEST_F(SteppingTest, EmptyAndReversedPicturesGetTheTilesThePlacementGives) {
    // Every rectangle, index and answer a call leaves in the records. Before each call the
    // fields it must write are set stale, and those it must leave alone to kept values, so
    // that a call that skips its writes on an empty picture shows.
    struct Step {
        Part part;
        int32_t answer;
    };
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        int32_t tileSize;
        std::vector<Step> steps;   // the start's part, then each next call's
    };
    const Case cases[] = {
        {"empty at the origin: left and top clamp to -1", 0, 0, 0, 0, 64,
         {{{-1, -1, 0, 0}, 1}, {{-1, -1, 0, 0}, 0}}},
        // Left 50 clamps to right - 1 = 9, not up to the picture's left.
        {"columns reversed", 50, 0, 10, 30, 64,
         {{{0, 9, 30, 10}, 1}, {{29, 9, 30, 10}, 0}}},
        // The clamped top 9 lies above bottom 10, so the row of tiles goes on to the right
        // and only the next row's unclamped top 10 ends the walk.
        {"rows reversed", 0, 40, 100, 10, 64,
         {{{9, 0, 10, 64}, 1}, {{9, 64, 10, 100}, 1}, {{9, 0, 10, 64}, 0}}},
        // right - 1 and bottom - 1 are -32769 in 32 bits, stored as 32767; a minimum taken
        // in 16 bits would keep left and top at 0.
        {"right and bottom at -32768", 0, 0, -32768, -32768, 64,
         {{{32767, 32767, -32768, -32768}, 1}, {{32767, 32767, -32768, -32768}, 0}}},
        // 32767 + 64 is cut to 32767 in 32 bits; a sum in 16 bits would give -32705.
        {"empty at 32767", 32767, 32767, 32767, 32767, 64,
         {{{32766, 32766, 32767, 32767}, 1}, {{32766, 32766, 32767, 32767}, 0}}},
        // The far edges wrap: 50 + (2^31 - 1) stores 49 and 30 + (2^31 - 1) stores 29. They are
        // taken from the unclamped left and top; the clamped left 9 would store 8.
        {"columns reversed, tile size 2^31 - 1", 50, 0, 10, 30, INT32_MAX,
         {{{0, 9, 30, 49}, 1}, {{29, 9, 29, 49}, 0}}},
    };
    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin("perserteppich");
    ASSERT_TRUE(plugin);
    const Walker walkers[] = {
        {"frame", tileStartSource, tileStartDestination, tileNextSource, tileNextDestination},
        exportsOf(*plugin),
    };
    for (const Walker& walker : walkers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(walker.what) + ": " + c.what);
            kuvhost::HostRecords host;
            host.setPicture(c.left, c.top, c.right, c.bottom);
            host.settings().tileSize = c.tileSize;
            host.state().rangeCount = 5;
            HostContext* hostContext = &host.context();
            EffectState& hostState = host.state();
            EffectSettings& hostSettings = host.settings();

            const auto staleRectangles = [&] {
                hostSettings.partSourceRect = kStaleRect;
                hostState.workRect = kStaleRect;
                hostState.sourceRect = kStaleRect;
                hostState.destRect = kStaleRect;
            };
            const auto expectPlaced = [&](const Step& step, int32_t answer, size_t index) {
                SCOPED_TRACE("part " + std::to_string(index));
                EXPECT_EQ(answer, step.answer);
                EXPECT_EQ(asPart(hostSettings.partRect), step.part);
                EXPECT_EQ(asPart(hostSettings.partSourceRect), step.part);
                EXPECT_EQ(asPart(hostState.workRect), step.part);
                EXPECT_EQ(asPart(hostState.sourceRect), Part(0, 0, 0, 0));
            };

            hostSettings.partRect = kStaleRect;
            staleRectangles();
            hostState.sourceFirst = hostState.sourceLast = kStale;
            hostState.destFirst = hostState.destLast = kStale;
            expectPlaced(c.steps.front(), walker.startSource(hostContext), 0);
            EXPECT_EQ(hostState.sourceFirst, 0);
            EXPECT_EQ(hostState.sourceLast, 0);
            EXPECT_EQ(walker.startDestination(hostContext), 1);
            EXPECT_EQ(asPart(hostState.destRect), c.steps.front().part);
            EXPECT_EQ(hostState.destFirst, 0);
            EXPECT_EQ(hostState.destLast, 4);

            for (size_t k = 1; k < c.steps.size(); ++k) {
                staleRectangles();
                hostState.sourceFirst = hostState.sourceLast = kKept;
                expectPlaced(c.steps[k], walker.nextSource(hostContext), k);
                EXPECT_EQ(hostState.sourceFirst, kKept);
                EXPECT_EQ(hostState.sourceLast, kKept);
                EXPECT_EQ(walker.nextDestination(hostContext), 1);
                EXPECT_EQ(asPart(hostState.destRect), c.steps[k].part);
            }
        }
    }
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

TEST_F(SteppingTest, TilesLeaveNoColumnOrRowOfAOnePixelRemainder) {
    // The last tile of each row and the last row of tiles are one pixel wide.
    records.setPicture(0, 0, 129, 65);
    settings().tileSize = 64;
    std::vector<Part> parts;
    ASSERT_EQ(tileStartSource(context()), 1);
    do parts.push_back(asPart(settings().partRect));
    while (tileNextSource(context()) == 1);
    const std::vector<Part> expected = {{0, 0, 64, 64},  {0, 64, 64, 128},  {0, 128, 64, 129},
                                        {64, 0, 65, 64}, {64, 64, 65, 128}, {64, 128, 65, 129}};
    EXPECT_EQ(parts, expected);

    // Through a tiling plug-in: the same picture as from a single tile, in every pixel.
    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin("perserteppich");
    ASSERT_TRUE(plugin);
    kuvhost::RenderOptions options;
    options.width = 129;
    options.height = 65;
    const kuvhost::RenderResult tiled = kuvhost::render(*plugin, options);
    options.tileSize = 256;
    const kuvhost::RenderResult whole = kuvhost::render(*plugin, options);
    EXPECT_EQ(tiled.parts, 6);
    EXPECT_EQ(whole.parts, 1);
    EXPECT_EQ(tiled.painted, whole.painted);
}

TEST_F(SteppingTest, EmptyReversedAndExtremePicturesGetTheStripsThePlacementGives) {
    // As for the tiles: every field a call writes is set stale before it, every field it must
    // keep to a kept value, and all are checked after each call, the last included.
    struct Step {
        Part part, source;
        int32_t answer;
    };
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        int32_t margin;
        std::vector<Step> steps;   // the start's strip, then each next call's
    };
    const Case cases[] = {
        // The final call's source top is cut from the clamped top 119, not from 120.
        {"130 x 120, margin 30", 0, 0, 130, 120, 30,
         {{{0, 0, 50, 130}, {0, 0, 80, 130}, 1},
          {{50, 0, 100, 130}, {20, 0, 120, 130}, 1},
          {{100, 0, 120, 130}, {70, 0, 120, 130}, 1},
          {{119, 0, 120, 130}, {89, 0, 120, 130}, 0}}},
        {"empty at the origin: the top clamps to -1", 0, 0, 0, 0, 30,
         {{{-1, 0, 0, 0}, {0, 0, 0, 0}, 1}, {{-1, 0, 0, 0}, {0, 0, 0, 0}, 0}}},
        {"columns reversed", 50, 0, 10, 30, 30,
         {{{0, 50, 30, 10}, {0, 50, 30, 10}, 1}, {{29, 50, 30, 10}, {0, 50, 30, 10}, 0}}},
        {"rows reversed", 0, 40, 100, 10, 5,
         {{{9, 0, 10, 100}, {40, 0, 10, 100}, 1}, {{9, 0, 10, 100}, {40, 0, 10, 100}, 0}}},
        // bottom - 1 is -32769 in 32 bits, stored as 32767; a minimum in 16 bits gives 0.
        {"bottom at -32768", 0, 0, 10, -32768, 0,
         {{{32767, 0, -32768, 10}, {32767, 0, -32768, 10}, 1},
          {{32767, 0, -32768, 10}, {32767, 0, -32768, 10}, 0}}},
        // 32767 + 50 and 32767 + 64 are cut to 32767 in 32 bits; in 16 bits they would wrap.
        {"empty at 32767", 32767, 32767, 32767, 32767, 64,
         {{{32766, 32767, 32767, 32767}, {32767, 32767, 32767, 32767}, 1},
          {{32766, 32767, 32767, 32767}, {32767, 32767, 32767, 32767}, 0}}},
        // The far edges wrap: 10 + (2^31 - 1) stores 9 and 30 + (2^31 - 1) stores 29.
        {"margin 2^31 - 1", 0, 0, 10, 30, INT32_MAX,
         {{{0, 0, 30, 10}, {0, 0, 29, 9}, 1}, {{29, 0, 30, 10}, {0, 0, 29, 9}, 0}}},
    };
    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin("achat");
    ASSERT_TRUE(plugin);
    // The frame has no destination calls for strips.
    const Walker walkers[] = {{"frame", stripStartSource, nullptr, stripNextSource, nullptr},
                              exportsOf(*plugin)};
    for (const Walker& walker : walkers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(walker.what) + ": " + c.what);
            kuvhost::HostRecords host;
            host.setPicture(c.left, c.top, c.right, c.bottom);
            host.settings().partMargin = c.margin;
            host.state().rangeCount = 5;
            HostContext* hostContext = &host.context();
            EffectState& hostState = host.state();
            EffectSettings& hostSettings = host.settings();
            // Strips have no destination of their own: those calls answer 0 and touch nothing.
            hostState.destRect = kKeptRect;
            hostState.destFirst = hostState.destLast = kKept;

            const auto staleRectangles = [&] {
                hostSettings.partSourceRect = kStaleRect;
                hostState.workRect = kStaleRect;
                hostState.sourceRect = kStaleRect;
            };
            const auto expectPlaced = [&](const Step& step, int32_t answer, size_t index) {
                SCOPED_TRACE("strip " + std::to_string(index));
                EXPECT_EQ(answer, step.answer);
                EXPECT_EQ(asPart(hostSettings.partRect), step.part);
                EXPECT_EQ(asPart(hostSettings.partSourceRect), step.source);
                EXPECT_EQ(asPart(hostState.sourceRect), step.source);
                EXPECT_EQ(asPart(hostState.workRect), step.source);
                if (walker.startDestination) {
                    EXPECT_EQ(index == 0 ? walker.startDestination(hostContext)
                                         : walker.nextDestination(hostContext),
                              0);
                }
                EXPECT_EQ(asPart(hostState.destRect), asPart(kKeptRect));
                EXPECT_EQ(hostState.destFirst, kKept);
                EXPECT_EQ(hostState.destLast, kKept);
            };

            hostSettings.partRect = kStaleRect;
            staleRectangles();
            hostState.sourceFirst = hostState.sourceLast = kStale;
            hostState.stripFlag = 7;
            expectPlaced(c.steps.front(), walker.startSource(hostContext), 0);
            EXPECT_EQ(hostState.sourceFirst, 0);
            EXPECT_EQ(hostState.sourceLast, 4);
            EXPECT_EQ(hostState.stripFlag, 0);

            for (size_t k = 1; k < c.steps.size(); ++k) {
                staleRectangles();
                hostState.sourceFirst = hostState.sourceLast = kKept;
                hostState.stripFlag = 9;
                expectPlaced(c.steps[k], walker.nextSource(hostContext), k);
                EXPECT_EQ(hostState.sourceFirst, kKept);
                EXPECT_EQ(hostState.sourceLast, kKept);
                EXPECT_EQ(hostState.stripFlag, 9);
            }
        }
    }
}
