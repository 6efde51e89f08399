// Checks of the colour filters that draw random numbers. Each compares the plug-in with a
// model that draws from the test's own copy of the frame's generator: both start at 1 on a
// fresh thread, so the model sees the numbers the plug-in sees.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "tests/support/colour_checks.h"

namespace kuvtest {

// The destination bytes of the grid's range, drawn from the calling thread's generator.
using DrawModel =
    std::function<std::vector<uint8_t>(kuvhost::SampleGrid& grid, const Sliders&, bool maskEnabled)>;

// One call over `grid`, which then holds what was painted; the sliders are only read.
inline void paintOnce(const kuvhost::Plugin& plugin, kuvhost::SampleGrid& grid,
                      const Sliders& sliders, bool maskEnabled = false) {
    Sliders given = sliders;
    EXPECT_EQ(filterGrid(plugin, grid, given, {.maskEnabled = maskEnabled}), 0);
    EXPECT_EQ(given, sliders);
}

struct DrawCase {
    const char* what;
    std::vector<int32_t> xs, ys;   // over the test picture, 0 .. 63
    int32_t pixelBytes;
    bool maskEnabled;
    Sliders sliders;
    bool inner = false;   // only the range without the first and last column and row
};

// Each case on a fresh thread: the plug-in paints what the model draws.
inline void expectDrawsAsModel(const kuvhost::Plugin& plugin, std::span<const DrawCase> cases,
                               const DrawModel& model, Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "cases of line " << where.line());
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        onFreshThread([&] {
            kuvhost::SampleGrid grid = pictureGrid(c.xs, c.ys, c.pixelBytes);
            if (c.inner) grid.setRange(1, grid.geometry.columns - 1, 1, grid.geometry.rows - 1);
            paintOnce(plugin, grid, c.sliders, c.maskEnabled);
            EXPECT_TRUE(model(grid, c.sliders, c.maskEnabled) == grid.dest);
        });
    }
}

// On a fresh thread: `passing` leaves the picture as it is, though it draws as the model
// does, and the next call with `next` continues the sequence where the first one left it.
inline void expectSequenceRunsOn(const kuvhost::Plugin& plugin, const std::vector<int32_t>& xs,
                                 const std::vector<int32_t>& ys, const Sliders& passing,
                                 const Sliders& next, const DrawModel& model,
                                 Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "sequence check of line " << where.line());
    onFreshThread([&] {
        kuvhost::SampleGrid first = pictureGrid(xs, ys);
        paintOnce(plugin, first, passing);
        EXPECT_TRUE(first.dest == first.source);
        EXPECT_TRUE(model(first, passing, false) == first.dest);
        kuvhost::SampleGrid second = pictureGrid(xs, ys);
        paintOnce(plugin, second, next);
        EXPECT_TRUE(model(second, next, false) == second.dest);
    });
}

// One call on a fresh thread paints what the model draws, and so does each of two threads
// that call at the same time.
inline void expectThreadsStartAfresh(const kuvhost::Plugin& plugin, const std::vector<int32_t>& xs,
                                     const std::vector<int32_t>& ys, const Sliders& sliders,
                                     const DrawModel& model, Caller where = Caller::current()) {
    SCOPED_TRACE(testing::Message() << "thread check of line " << where.line());
    std::vector<uint8_t> alone, expected;
    onFreshThread([&] {
        kuvhost::SampleGrid grid = pictureGrid(xs, ys);
        paintOnce(plugin, grid, sliders);
        alone = grid.dest;
        expected = model(grid, sliders, false);
    });
    EXPECT_TRUE(alone == expected);
    std::vector<uint8_t> painted[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] {
            kuvhost::SampleGrid grid = pictureGrid(xs, ys);
            paintOnce(plugin, grid, sliders);
            painted[t] = grid.dest;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(painted[0] == alone);
    EXPECT_TRUE(painted[1] == alone);
}

}  // namespace kuvtest
