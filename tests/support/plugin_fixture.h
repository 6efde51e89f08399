// Helpers for tests that drive a built plug-in through its exports.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "host/host.h"

namespace kuvtest {

// Path of a built plug-in of this build tree.
std::string pluginPath(const std::string& deliverable);
// Every plug-in this build tree makes.
std::vector<std::string> builtPlugins();

// Loads a built plug-in; the test fails at once when it cannot be loaded.
kuvhost::PluginHandle loadBuiltPlugin(const std::string& deliverable);

struct ExpectedSlider {
    const char* label;   // Windows-1252, as the plug-in stores it
    int32_t active;
    int32_t defaultSetting;
};

struct ExpectedDeclarations {
    const char* name;   // Windows-1252
    int32_t classWord;
    int32_t margin;
    int32_t rectWidth;
    std::array<ExpectedSlider, 7> sliders;
};

void expectDeclarations(const kuvhost::Plugin& plugin, const ExpectedDeclarations& expected);

struct Rect {
    int32_t left, top, right, bottom;
};

// One call of KUV_filter for the single sample (x, y); returns its pixel bytes
// (byte 3 stays 0 where the plug-in does not write it). `sliders` holds what the host's
// slider block reads after the call.
std::array<uint8_t, 4> paintSample(const kuvhost::Plugin& plugin, Rect picture,
                                   std::array<uint8_t, 7>& sliders, int32_t x, int32_t y,
                                   int32_t pixelBytes = 4);

// Paints a whole picture with tile stepping in one call per part, the way the host does.
kuvhost::RenderResult renderWith(const kuvhost::Plugin& plugin, int32_t width, int32_t height,
                                 const std::array<uint8_t, 7>& sliders, int32_t step = 1,
                                 int32_t left = 0, int32_t top = 0, int32_t pixelBytes = 3);

// The checks below are shared by the pattern tests. Each takes where it was called from, so
// that its failures name the test's line as well.
using Caller = std::source_location;

// The picture of host records nobody has set: every side 0.
constexpr Rect kUnsetPicture{0, 0, 0, 0};

struct Point {
    int32_t x, y;
};

// One row of a table of samples: (x, y) painted with `sliders` gives `bytes`.
struct SampleCase {
    std::array<uint8_t, 7> sliders;
    int32_t x, y;
    std::array<uint8_t, 4> bytes;
};

// The same in a picture of the row's own.
struct SampleInPictureCase {
    Rect picture;
    std::array<uint8_t, 7> sliders;
    int32_t x, y;
    std::array<uint8_t, 4> bytes;
};

enum class SlidersAfter {
    NotChecked,
    Unchanged,   // the host reads the sliders after each call as they were given
};

// paintSample for every row; a failure names the row, the sample, the picture and the sliders.
void expectSamples(const kuvhost::Plugin& plugin, Rect picture, std::span<const SampleCase> cases,
                   SlidersAfter check = SlidersAfter::NotChecked, Caller where = Caller::current());
void expectSamples(const kuvhost::Plugin& plugin, std::span<const SampleInPictureCase> cases,
                   SlidersAfter check = SlidersAfter::NotChecked, Caller where = Caller::current());

// `given` holds sliders the pattern forces to `forced`: painted at (x, y) it gives the bytes
// `forced` gives, and the host reads `forced` after either call. Returns the bytes.
std::array<uint8_t, 4> expectPaintsAsForced(const kuvhost::Plugin& plugin, Rect picture,
                                            const std::array<uint8_t, 7>& given,
                                            const std::array<uint8_t, 7>& forced, int32_t x,
                                            int32_t y, Caller where = Caller::current());

// Each point painted in `picture` gives the bytes it gives in `moved`, moved by `shift`.
void expectMovedPicturePaintsAlike(const kuvhost::Plugin& plugin,
                                   const std::array<uint8_t, 7>& sliders, Rect picture, Rect moved,
                                   Point shift, std::initializer_list<Point> points,
                                   Caller where = Caller::current());

// Paints, in each picture, the ends of the 32-bit coordinates and a point whose sum of squares
// passes 2^31: every call must return 0 (the sanitizer build also reports undefined arithmetic).
void paintExtremeCoordinates(const kuvhost::Plugin& plugin, std::initializer_list<Rect> pictures,
                             const std::array<uint8_t, 7>& sliders,
                             Caller where = Caller::current());

// The columns and rows of a grid whose destination pixels one call produces, ends excluded.
struct DestRange {
    int32_t firstColumn, endColumn, firstRow, endRow;
};

// One call over the grid X, Y in {0, 1} with the empty destination range `range`: none of the
// 8 poisoned destination bytes may change. Returns the sliders as the host reads them after it.
std::array<uint8_t, 7> slidersAfterEmptyRange(const kuvhost::Plugin& plugin, Rect picture,
                                              const std::array<uint8_t, 7>& sliders,
                                              DestRange range, Caller where = Caller::current());

// One call over the whole grid X in {0, 5, 10}, Y in {0, 5} in a picture the pattern cannot
// paint: none of the poisoned destination bytes may change. Returns the sliders as above.
std::array<uint8_t, 7> slidersAfterUnpaintedPicture(const kuvhost::Plugin& plugin, Rect picture,
                                                    const std::array<uint8_t, 7>& sliders,
                                                    Caller where = Caller::current());

// One call painting the grid of `xCoords` by `yCoords` (all of it, or `range`) with pixels of
// `pixelBytes` into a destination filled with 0xAB and followed by one guard byte, which must
// not change. Returns the destination bytes of the range, without the guard.
std::vector<uint8_t> paintGuarded(const kuvhost::Plugin& plugin, Rect picture,
                                  const std::array<uint8_t, 7>& sliders,
                                  std::vector<int32_t> xCoords, std::vector<int32_t> yCoords,
                                  int32_t pixelBytes, std::optional<DestRange> range = std::nullopt,
                                  Caller where = Caller::current());

// Renders `picture` at coordinate step `step` in tiles and compares every pixel with a
// one-sample call at the same picture coordinates. Returns the tiled render.
kuvhost::RenderResult expectCoarseGridMatchesSamples(const kuvhost::Plugin& plugin, Rect picture,
                                                     const std::array<uint8_t, 7>& sliders,
                                                     int32_t step,
                                                     Caller where = Caller::current());

// Renders `picture` at step 1 and at `step`: the coarse render shows the fine render's pixels
// at the coordinates it samples. Returns the fine render.
kuvhost::RenderResult expectCoarseGridMatchesFineRender(const kuvhost::Plugin& plugin, Rect picture,
                                                        const std::array<uint8_t, 7>& sliders,
                                                        int32_t step,
                                                        Caller where = Caller::current());

}  // namespace kuvtest
