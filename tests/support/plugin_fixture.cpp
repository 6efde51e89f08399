/*
 * Drives a plug-in through its filter export and compares painted bytes, sliders and whole renders
 * with what a test expects. Single calls run through filterOnce, which sets up new host records
 * and copies the sliders back over the caller's array, so the checks hand it copies. Whole
 * pictures go through renderWith and are compared either with one-sample calls or with a render at
 * step 1. The checks that take a caller location hold a trace for their whole body, so failures
 * inside the helpers also name the calling test.
 */
#include "tests/support/plugin_fixture.h"

#include <climits>
#include <sstream>

namespace kuvtest {

std::string pluginPath(const std::string& deliverable) {
    return std::string(KUV_PLUGIN_DIR) + "/" + deliverable + ".so";
}

std::vector<std::string> builtPlugins() {
    std::vector<std::string> names;
    std::istringstream list(KUV_PLUGIN_NAMES);
    // Two commas in a row or a leading comma give an empty piece, which is dropped: "a,,b" yields
    // two names.
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

kuvhost::PluginHandle loadBuiltPlugin(const std::string& deliverable) {
    std::string error;
    kuvhost::PluginHandle plugin = kuvhost::loadPlugin(pluginPath(deliverable), error);
    // ADD_FAILURE records the failure without leaving the function, so the caller gets the empty
    // handle back and has to test it before use.
    if (!plugin) ADD_FAILURE() << error;
    return plugin;
}

// EXPECT is used throughout, so one run reports all the fields that differ instead of stopping at
// the first; the trace tells which slider a mismatch belongs to.
void expectDeclarations(const kuvhost::Plugin& plugin, const ExpectedDeclarations& expected) {
    const kuvhost::Declarations declared = kuvhost::readDeclarations(plugin);
    EXPECT_EQ(declared.version, 2);
    EXPECT_EQ(declared.name, expected.name);
    EXPECT_EQ(declared.classWord, expected.classWord);
    EXPECT_EQ(declared.margin, expected.margin);
    EXPECT_EQ(declared.rectWidth, expected.rectWidth);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("slider " + std::to_string(i));
        EXPECT_EQ(declared.sliders[i].label, expected.sliders[i].label);
        EXPECT_EQ(declared.sliders[i].active, expected.sliders[i].active);
        EXPECT_EQ(declared.sliders[i].defaultSetting, expected.sliders[i].defaultSetting);
    }
}

namespace {

// One KUV_filter call over `grid` with fresh records; `sliders` reads as the host's after it.
void filterOnce(const kuvhost::Plugin& plugin, Rect picture, std::array<uint8_t, 7>& sliders,
                kuvhost::SampleGrid& grid) {
    // The records last for this one call, so no picture or slider setting is left over in them
    // from an earlier one.
    kuvhost::HostRecords records;
    records.setPicture(picture.left, picture.top, picture.right, picture.bottom);
    records.setSliders(sliders);
    EXPECT_EQ(kuvhost::callFilter(plugin, records, grid), 0);
    // Copying back in place lets callers see sliders that changed during the call; a caller that
    // reuses the array passes the changed values on.
    std::copy(records.sliders(), records.sliders() + 7, sliders.begin());
}

}  // namespace

std::array<uint8_t, 4> paintSample(const kuvhost::Plugin& plugin, Rect picture,
                                   std::array<uint8_t, 7>& sliders, int32_t x, int32_t y,
                                   int32_t pixelBytes) {
    kuvhost::SampleGrid grid = kuvhost::makeGrid({x}, {y}, pixelBytes, pixelBytes);
    filterOnce(plugin, picture, sliders, grid);
    // The array starts zeroed and has room for 4 bytes, so pixelBytes may not exceed 4; with 3,
    // the last byte stays 0.
    std::array<uint8_t, 4> bytes{};
    std::copy(grid.dest.begin(), grid.dest.begin() + pixelBytes, bytes.begin());
    return bytes;
}

kuvhost::RenderResult renderWith(const kuvhost::Plugin& plugin, int32_t width, int32_t height,
                                 const std::array<uint8_t, 7>& sliders, int32_t step,
                                 int32_t left, int32_t top, int32_t pixelBytes) {
    kuvhost::RenderOptions options;
    options.width = width;
    options.height = height;
    options.left = left;
    options.top = top;
    options.sliders = sliders;
    options.useDefaultSliders = false;
    options.step = step;
    options.tileSize = 16;
    options.pixelBytes = pixelBytes;
    kuvhost::RenderResult result = kuvhost::render(plugin, options);
    // An error is recorded but the result is still returned, so the comparisons below check the
    // picture size before they index its pixels.
    EXPECT_EQ(result.error, "");
    return result;
}

namespace {

::testing::ScopedTrace traceCaller(Caller where) {
    // The braces build the trace directly in the caller's variable, since a ScopedTrace cannot be
    // copied. It must be kept in a named local: a discarded temporary would end the trace before
    // the checks run.
    return {where.file_name(), int(where.line()), "called from here"};
}

std::string describeSample(Rect picture, const std::array<uint8_t, 7>& sliders, int32_t x,
                           int32_t y) {
    std::ostringstream text;
    text << "sample (" << x << ", " << y << ") in the picture (" << picture.left << ", "
         << picture.top << ")-(" << picture.right << ", " << picture.bottom << ") with the sliders";
    // Without the cast a uint8_t is streamed as a character, so slider value 65 would read as the
    // letter A.
    for (uint8_t value : sliders) text << ' ' << int(value);
    return text.str();
}

void expectSample(const kuvhost::Plugin& plugin, Rect picture, const std::array<uint8_t, 7>& given,
                  int32_t x, int32_t y, const std::array<uint8_t, 4>& bytes, SlidersAfter check) {
    SCOPED_TRACE(describeSample(picture, given, x, y));
    // paintSample overwrites its sliders, so it gets a copy and `given` stays intact for the
    // comparison below.
    std::array<uint8_t, 7> sliders = given;
    EXPECT_EQ(paintSample(plugin, picture, sliders, x, y), bytes);
    if (check == SlidersAfter::Unchanged) {
        EXPECT_EQ(sliders, given) << "sliders after the call";
    }
}

std::array<uint8_t, 7> slidersAfterCallWritingNothing(const kuvhost::Plugin& plugin, Rect picture,
                                                      const std::array<uint8_t, 7>& sliders,
                                                      kuvhost::SampleGrid& grid) {
    // Poisons whatever size the caller prepared, and the check after the call compares against a
    // vector of that same size, so the helper serves any grid.
    grid.dest.assign(grid.dest.size(), 0xAB);
    std::array<uint8_t, 7> after = sliders;
    filterOnce(plugin, picture, after, grid);
    EXPECT_EQ(grid.dest, std::vector<uint8_t>(grid.dest.size(), 0xAB)) << "destination written";
    return after;
}

kuvhost::RenderResult renderPicture(const kuvhost::Plugin& plugin, Rect picture,
                                    const std::array<uint8_t, 7>& sliders, int32_t step) {
    return renderWith(plugin, picture.right - picture.left, picture.bottom - picture.top, sliders,
                      step, picture.left, picture.top);
}

// Returns void because the ASSERT macros leave the function with a plain return; the callers that
// hand back a render therefore keep their assertions here and in expectRendersMatch.
void expectRenderMatchesSamples(const kuvhost::Plugin& plugin, Rect picture,
                                const std::array<uint8_t, 7>& sliders, int32_t step,
                                const kuvhost::RenderResult& coarse) {
    const int32_t width = picture.right - picture.left, height = picture.bottom - picture.top;
    // The size is rounded up, because a last partial step still gets a sample: width 10 at step 4
    // gives (10 + 3) / 4 = 3 columns, at offsets 0, 4 and 8.
    ASSERT_EQ(coarse.picture.width, (width + step - 1) / step);
    ASSERT_EQ(coarse.picture.height, (height + step - 1) / step);
    for (int32_t row = 0; row < coarse.picture.height; ++row)
        for (int32_t column = 0; column < coarse.picture.width; ++column) {
            // Copied anew for each pixel; otherwise sliders changed by one call would feed the
            // next.
            std::array<uint8_t, 7> single = sliders;
            const std::array<uint8_t, 4> bytes =
                paintSample(plugin, picture, single, picture.left + step * column,
                            picture.top + step * row);
            // The rendered picture holds 3 bytes per pixel, so the fourth byte of the sample is
            // left out.
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(coarse.picture.rgb[(row * coarse.picture.width + column) * 3 + c],
                          bytes[c])
                    << "row " << row << ", column " << column << ", byte " << c;
        }
}

// Looks up each coarse pixel in the fine render, whose pixel index equals the offset from the
// picture's corner. With width 10 and step 4, coarse row 1, column 2 is fine pixel 4 * 10 + 8 =
// 48, so its bytes start at 144. The size checks come first because they keep these indexes within
// both pictures.
void expectRendersMatch(Rect picture, int32_t step, const kuvhost::RenderResult& fine,
                        const kuvhost::RenderResult& coarse) {
    const int32_t width = picture.right - picture.left, height = picture.bottom - picture.top;
    ASSERT_EQ(fine.picture.width, width);
    ASSERT_EQ(fine.picture.height, height);
    ASSERT_EQ(coarse.picture.width, (width + step - 1) / step);
    ASSERT_EQ(coarse.picture.height, (height + step - 1) / step);
    for (int32_t row = 0; row < coarse.picture.height; ++row)
        for (int32_t column = 0; column < coarse.picture.width; ++column)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(coarse.picture.rgb[(row * coarse.picture.width + column) * 3 + c],
                          fine.picture.rgb[(step * row * width + step * column) * 3 + c])
                    << "row " << row << ", column " << column << ", byte " << c;
}

}  // namespace

void expectSamples(const kuvhost::Plugin& plugin, Rect picture, std::span<const SampleCase> cases,
                   SlidersAfter check, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const SampleCase& c = cases[k];
        expectSample(plugin, picture, c.sliders, c.x, c.y, c.bytes, check);
    }
}

void expectSamples(const kuvhost::Plugin& plugin, std::span<const SampleInPictureCase> cases,
                   SlidersAfter check, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const SampleInPictureCase& c = cases[k];
        expectSample(plugin, c.picture, c.sliders, c.x, c.y, c.bytes, check);
    }
}

std::array<uint8_t, 4> expectPaintsAsForced(const kuvhost::Plugin& plugin, Rect picture,
                                            const std::array<uint8_t, 7>& given,
                                            const std::array<uint8_t, 7>& forced, int32_t x,
                                            int32_t y, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    SCOPED_TRACE(describeSample(picture, given, x, y));
    // Each call gets its own copy, so the sliders left by the first cannot influence the second.
    std::array<uint8_t, 7> givenAfter = given, forcedAfter = forced;
    const std::array<uint8_t, 4> bytes = paintSample(plugin, picture, givenAfter, x, y);
    EXPECT_EQ(bytes, paintSample(plugin, picture, forcedAfter, x, y)) << "bytes of the forced sliders";
    EXPECT_EQ(givenAfter, forced) << "sliders after the call";
    // The forced sliders must themselves come through unchanged, which shows that forcing them
    // again has no further effect.
    EXPECT_EQ(forcedAfter, forced) << "sliders after the call with the forced ones";
    return bytes;
}

void expectMovedPicturePaintsAlike(const kuvhost::Plugin& plugin,
                                   const std::array<uint8_t, 7>& sliders, Rect picture, Rect moved,
                                   Point shift, std::initializer_list<Point> points, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    for (const Point point : points) {
        SCOPED_TRACE(describeSample(picture, sliders, point.x, point.y));
        // Both calls start from the same sliders even if an earlier point or the other call
        // changed its copy.
        std::array<uint8_t, 7> atOrigin = sliders, shifted = sliders;
        EXPECT_EQ(paintSample(plugin, moved, shifted, point.x + shift.x, point.y + shift.y),
                  paintSample(plugin, picture, atOrigin, point.x, point.y));
    }
}

void paintExtremeCoordinates(const kuvhost::Plugin& plugin, std::initializer_list<Rect> pictures,
                             const std::array<uint8_t, 7>& sliders, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    // 46341 is the smallest integer whose square, 2147488281, no longer fits in a signed 32-bit
    // value, so this point overflows a plain x * x as well as the sum of squares.
    for (const Point point : {Point{INT_MIN, INT_MAX}, Point{INT_MAX, INT_MIN},
                              Point{INT_MIN, INT_MIN}, Point{46341, -46341}})
        for (const Rect picture : pictures) {
            SCOPED_TRACE(describeSample(picture, sliders, point.x, point.y));
            std::array<uint8_t, 7> extreme = sliders;
            // The bytes are dropped, since no particular colour is expected here; the check is the
            // zero return value that filterOnce expects.
            paintSample(plugin, picture, extreme, point.x, point.y);
        }
}

std::array<uint8_t, 7> slidersAfterEmptyRange(const kuvhost::Plugin& plugin, Rect picture,
                                              const std::array<uint8_t, 7>& sliders,
                                              DestRange range, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 1}, {0, 1}, 4, 4);
    grid.setRange(range.firstColumn, range.endColumn, range.firstRow, range.endRow);
    // Confirms that the test really passed an empty range. Without this, a range with pixels would
    // be painted rightly and then reported as a stray write.
    if (!grid.dest.empty()) {
        ADD_FAILURE() << "the destination range is not empty";
        return sliders;
    }
    // Has to follow setRange and the emptiness check, as both concern the size of this buffer; the
    // added bytes are poisoned by the helper.
    grid.dest.resize(8);   // room the range does not cover, where a stray write would land
    return slidersAfterCallWritingNothing(plugin, picture, sliders, grid);
}

std::array<uint8_t, 7> slidersAfterUnpaintedPicture(const kuvhost::Plugin& plugin, Rect picture,
                                                    const std::array<uint8_t, 7>& sliders,
                                                    Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    // The destination range is left as makeGrid set it, so here it is the picture, not an empty
    // range, that must keep the plug-in from writing.
    kuvhost::SampleGrid grid = kuvhost::makeGrid({0, 5, 10}, {0, 5}, 4, 4);
    return slidersAfterCallWritingNothing(plugin, picture, sliders, grid);
}

std::vector<uint8_t> paintGuarded(const kuvhost::Plugin& plugin, Rect picture,
                                  const std::array<uint8_t, 7>& sliders,
                                  std::vector<int32_t> xCoords, std::vector<int32_t> yCoords,
                                  int32_t pixelBytes, std::optional<DestRange> range,
                                  Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    kuvhost::SampleGrid grid =
        kuvhost::makeGrid(std::move(xCoords), std::move(yCoords), pixelBytes, pixelBytes);
    if (range) grid.setRange(range->firstColumn, range->endColumn, range->firstRow, range->endRow);
    // Taken after setRange, so that the guard byte directly follows the last byte of the chosen
    // range and not that of the whole grid.
    const size_t rangeBytes = grid.dest.size();
    grid.dest.assign(rangeBytes + 1, 0xAB);
    std::array<uint8_t, 7> after = sliders;
    filterOnce(plugin, picture, after, grid);
    EXPECT_EQ(grid.dest.back(), 0xAB) << "guard byte after the range";
    // The guard goes before returning, so the caller gets just the bytes of the range.
    grid.dest.pop_back();
    return grid.dest;
}

kuvhost::RenderResult expectCoarseGridMatchesSamples(const kuvhost::Plugin& plugin, Rect picture,
                                                     const std::array<uint8_t, 7>& sliders,
                                                     int32_t step, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    // The tiled render samples the picture at offsets that are multiples of `step`, and the
    // comparison repeats each of them as a call of its own. A pattern that depends on the tile or
    // on neighbouring samples therefore shows up as a difference.
    kuvhost::RenderResult coarse = renderPicture(plugin, picture, sliders, step);
    expectRenderMatchesSamples(plugin, picture, sliders, step, coarse);
    return coarse;
}

kuvhost::RenderResult expectCoarseGridMatchesFineRender(const kuvhost::Plugin& plugin, Rect picture,
                                                        const std::array<uint8_t, 7>& sliders,
                                                        int32_t step, Caller where) {
    const ::testing::ScopedTrace trace = traceCaller(where);
    // Both renders use the same picture and sliders, so the step is the one thing that differs;
    // with `step` 1 the check compares two equal renders.
    kuvhost::RenderResult fine = renderPicture(plugin, picture, sliders, 1);
    const kuvhost::RenderResult coarse = renderPicture(plugin, picture, sliders, step);
    expectRendersMatch(picture, step, fine, coarse);
    return fine;
}

}  // namespace kuvtest
