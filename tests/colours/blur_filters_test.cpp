// What the seven blur filters share: the blend base their mask mixes in, byte 3, their
// stepping and the strip walk, coarse grids, and the running random sequence of the grainy ones.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "tests/support/colour_calls.h"

using namespace kuvtest;

namespace {

enum class Base { Centre, Blurred };

struct BlurFilter {
    const char* name;
    Sliders sliders;   // with a blur radius of at least 1, so the two bases differ
    int32_t radius;
    Base base;
};

std::ostream& operator<<(std::ostream& out, const BlurFilter& filter) { return out << filter.name; }

const BlurFilter kBlurFilters[] = {
    {"schwarzweissfoto", {30, 128, 30, 52, 128, 140, 100}, 2, Base::Centre},
    {"mondspiegelung", {52, 128, 128, 128, 4, 100, 100}, 2, Base::Centre},
    {"milchglas", {52, 90, 128, 237, 42, 100, 100}, 2, Base::Centre},
    {"gasentladung", {130, 50, 30, 52, 128, 100, 128}, 2, Base::Blurred},
    {"achat", {52, 10, 128, 200, 128, 128, 90}, 2, Base::Centre},
    {"pop-art", {128, 128, 10, 20, 40, 52, 100}, 2, Base::Blurred},
    {"fingerfarben", {40, 128, 200, 100, 52, 100, 100}, 2, Base::Blurred},
};

template <typename Filter>
std::string nameOf(const ::testing::TestParamInfo<Filter>& info) {
    std::string name = info.param.name;
    std::erase(name, '-');
    return name;
}

// The blurred picture: Gasentladung with "Stärke" 255 and gains 128 stores it.
std::vector<uint8_t> blurredPicture(const kuvhost::SampleGrid& grid, int32_t radius) {
    kuvhost::PluginHandle probe = loadBuiltPlugin("gasentladung");
    if (!probe) return {};
    return freshFilter(*probe, grid, {0, 0, 255, static_cast<uint8_t>(26 * radius), 128, 128, 128});
}

struct BlurFilters : ::testing::TestWithParam<BlurFilter> {
    kuvhost::PluginHandle plugin = loadBuiltPlugin(GetParam().name);
};

}  // namespace

TEST_P(BlurFilters, MaskMixesTheResultWithItsBlendBase) {
    ASSERT_TRUE(plugin);
    const BlurFilter& filter = GetParam();
    kuvhost::SampleGrid grid = patternedGrid(9, 7);
    const uint8_t masks[] = {0, 255, 128, 1, 254, 77};
    for (size_t k = 0; k < grid.mask.size(); ++k) grid.mask[k] = masks[k % std::size(masks)];
    const std::vector<uint8_t> result = freshFilter(*plugin, grid, filter.sliders);
    const std::vector<uint8_t> masked =
        freshFilter(*plugin, grid, filter.sliders, {.maskEnabled = true});
    const std::vector<uint8_t> blurred = blurredPicture(grid, filter.radius);
    ASSERT_EQ(blurred.size(), result.size());
    ASSERT_NE(blurred, grid.source) << "the two bases must differ";
    for (size_t k = 0; k < result.size(); ++k) {
        const size_t sample = k / 4;
        const int32_t m = grid.mask[sample];
        if (k % 4 == 3) {
            ASSERT_EQ(masked[k], grid.source[k]) << "byte 3 of sample " << sample;
            ASSERT_EQ(result[k], grid.source[k]) << "byte 3 of sample " << sample;
            continue;
        }
        const int32_t base = filter.base == Base::Centre ? grid.source[k] : blurred[k];
        ASSERT_EQ(masked[k], (result[k] * m + base * (255 - m)) / 255)
            << "byte " << k % 4 << " of sample " << sample << ", mask " << m;
    }
}

TEST_P(BlurFilters, ThreeBytePixelsGiveTheSameColours) {
    ASSERT_TRUE(plugin);
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "unmasked");
        kuvhost::SampleGrid four = patternedGrid(9, 7, 4), three = patternedGrid(9, 7, 3);
        for (kuvhost::SampleGrid* grid : {&four, &three})
            for (size_t k = 0; k < grid->mask.size(); ++k)
                grid->mask[k] = static_cast<uint8_t>(k * 29);
        const std::vector<uint8_t> wide =
            freshFilter(*plugin, four, GetParam().sliders, {.maskEnabled = masked});
        const std::vector<uint8_t> narrow =
            freshFilter(*plugin, three, GetParam().sliders, {.maskEnabled = masked});
        ASSERT_EQ(narrow.size(), 9 * 7 * 3u);
        for (size_t sample = 0; sample < 9 * 7; ++sample)
            for (size_t k = 0; k < 3; ++k)
                ASSERT_EQ(narrow[sample * 3 + k], wide[sample * 4 + k])
                    << "sample " << sample << ", byte " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, BlurFilters, ::testing::ValuesIn(kBlurFilters),
                         nameOf<BlurFilter>);

namespace {

struct StripFilters : BlurFilters {};

}  // namespace

TEST_P(StripFilters, StepInStripsWithTheStripPartSize) {
    ASSERT_TRUE(plugin);
    expectStepping(*plugin, true, 6500);
}

TEST_P(StripFilters, StripWalkWithMarginsPaintsAsOneCall) {
    ASSERT_TRUE(plugin);
    // A margin of 30 covers every neighbour the filters reach, also on a coarse grid; the walk
    // keeps the row order, so the random filters draw the same sequence as in one call.
    const Sliders& sliders = GetParam().sliders;
    expectStripsPaintAsWhole(*plugin, sliders, {.margin = 30});
    expectStripsPaintAsWhole(*plugin, sliders, {.margin = 30, .maskEnabled = true});
    expectStripsPaintAsWhole(*plugin, sliders, {.step = 2, .margin = 30, .pixelBytes = 3});
}

INSTANTIATE_TEST_SUITE_P(Colours, StripFilters, ::testing::ValuesIn(kBlurFilters, kBlurFilters + 5),
                         nameOf<BlurFilter>);

namespace {

struct NonSteppingFilters : BlurFilters {};

}  // namespace

TEST_P(NonSteppingFilters, WorkOnTheGridTheyAreGiven) {
    ASSERT_TRUE(plugin);
    expectStepping(*plugin, false, 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, NonSteppingFilters,
                         ::testing::ValuesIn(kBlurFilters + 5, kBlurFilters + 7),
                         nameOf<BlurFilter>);

namespace {

// Without the blur, the grain and the scatter, every sample is computed from its own pixel
// (Mondspiegelung's mirror from the pixel 2 × (20 - X) away, which a step of 2 divides
// exactly): a coarse grid shows the fine render's pixels at the coordinates it samples.
struct SharpFilter {
    const char* name;
    Sliders sliders;
};

std::ostream& operator<<(std::ostream& out, const SharpFilter& filter) {
    return out << filter.name;
}

const SharpFilter kSharpFilters[] = {
    {"schwarzweissfoto", {30, 128, 0, 25, 128, 140, 100}},
    {"mondspiegelung", {25, 128, 128, 128, 4, 100, 100}},
    {"milchglas", {25, 0, 128, 237, 42, 100, 100}},
    {"gasentladung", {130, 50, 30, 25, 128, 100, 128}},
    {"achat", {25, 10, 128, 200, 128, 128, 90}},
    {"pop-art", {128, 128, 10, 20, 40, 25, 100}},
    {"fingerfarben", {40, 128, 200, 100, 25, 100, 100}},
};

struct SharpFilters : ::testing::TestWithParam<SharpFilter> {
    kuvhost::PluginHandle plugin = loadBuiltPlugin(GetParam().name);
};

}  // namespace

TEST_P(SharpFilters, CoarseGridShowsTheFineRendersPixels) {
    ASSERT_TRUE(plugin);
    expectCoarseGridMatchesFineRender(*plugin, {0, 0, 41, 60}, GetParam().sliders, 2);
}

INSTANTIATE_TEST_SUITE_P(Colours, SharpFilters, ::testing::ValuesIn(kSharpFilters),
                         nameOf<SharpFilter>);

namespace {

struct GrainyFilters : BlurFilters {};

}  // namespace

TEST_P(GrainyFilters, EachThreadDrawsItsOwnRunningSequence) {
    ASSERT_TRUE(plugin);
    const Sliders sliders = GetParam().sliders;
    kuvhost::SampleGrid grid = patternedGrid(40, 30);
    // Two calls on one fresh thread: the second continues the first's sequence.
    std::vector<uint8_t> first, second;
    onFreshThread([&] {
        kuvhost::SampleGrid a = copyOf(grid), b = copyOf(grid);
        for (kuvhost::SampleGrid* g : {&a, &b}) {
            Sliders given = sliders;
            EXPECT_EQ(filterGrid(*plugin, *g, given), 0);
        }
        first = a.dest;
        second = b.dest;
    });
    EXPECT_NE(first, second);
    EXPECT_EQ(freshFilter(*plugin, grid, sliders), first);

    // Two threads at once: each starts its own sequence at state 1.
    std::latch start(2);
    std::vector<uint8_t> results[2][2];
    const auto work = [&](int thread) {
        start.arrive_and_wait();
        for (int call = 0; call < 2; ++call) {
            kuvhost::SampleGrid g = copyOf(grid);
            Sliders given = sliders;
            EXPECT_EQ(filterGrid(*plugin, g, given), 0);
            results[thread][call] = g.dest;
        }
    };
    std::thread one(work, 0), two(work, 1);
    one.join();
    two.join();
    for (int thread = 0; thread < 2; ++thread) {
        EXPECT_EQ(results[thread][0], first) << "thread " << thread;
        EXPECT_EQ(results[thread][1], second) << "thread " << thread;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, GrainyFilters,
                         ::testing::Values(kBlurFilters[0], kBlurFilters[2]), nameOf<BlurFilter>);
