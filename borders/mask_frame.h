// What the mask-producing borders share: the grid loop over the mask, and the edge-band and
// central-disc geometry of a sample against the picture rectangle. Header-only.
#pragma once

#include <cstdint>

#include "frame/records.h"
#include "frame/values.h"

namespace kuv {

constexpr uint8_t kPictureShows = 255;
constexpr uint8_t kBorderCovers = 0;
// Samples closer than this to an edge are always border in the effects with a fixed rim.
constexpr int32_t kRimWidth = 6;

// The picture rectangle, sign-extended; right and bottom lie one past the picture.
struct BorderPicture {
    int32_t left, top, right, bottom;
};

inline BorderPicture borderPicture(const HostContext* context) {
    const Rect16& pic = context->state->pictureRect;
    return {pic.left, pic.top, pic.right, pic.bottom};
}

// Distance to the nearest edge: 0 on the left column and top row, 1 on the last ones,
// negative outside the picture.
constexpr int32_t edgeDistance(const BorderPicture& pic, int32_t x, int32_t y) {
    int32_t d = wrapSub(x, pic.left);
    const int32_t others[3] = {wrapSub(pic.right, x), wrapSub(y, pic.top), wrapSub(pic.bottom, y)};
    for (const int32_t other : others)
        if (other < d) d = other;
    return d;
}

// Half the picture's width and height, each truncated.
constexpr int32_t halfWidth(const BorderPicture& pic) { return (pic.right - pic.left) / 2; }
constexpr int32_t halfHeight(const BorderPicture& pic) { return (pic.bottom - pic.top) / 2; }

// The larger of the two half sides: the extent of most edge bands and discs.
constexpr int32_t halfExtent(const BorderPicture& pic) {
    return halfWidth(pic) > halfHeight(pic) ? halfWidth(pic) : halfHeight(pic);
}

// The smaller of the two half sides, which the bands that follow the shorter side take.
constexpr int32_t shorterHalfExtent(const BorderPicture& pic) {
    return halfWidth(pic) < halfHeight(pic) ? halfWidth(pic) : halfHeight(pic);
}

// A band width or disc radius: the slider's share of an extent, the product first.
constexpr int32_t sliderShare(int32_t extent, int32_t sliderByte) {
    return extent * sliderByte / 255;
}

struct CentreOffsets {
    int32_t cx, cy;
};

constexpr CentreOffsets centreOffsets(const BorderPicture& pic, int32_t x, int32_t y) {
    return {wrapSub(wrapSub(x, pic.left), halfWidth(pic)), wrapSub(wrapSub(y, pic.top), halfHeight(pic))};
}

// Strictly inside the disc of radius rd about the picture centre, in wrapping 32 bits.
constexpr bool insideCentralDisc(const CentreOffsets& offsets, int32_t rd) {
    return wrapAdd(wrapMul(offsets.cx, offsets.cx), wrapMul(offsets.cy, offsets.cy)) <
           wrapMul(rd, rd);
}

// One sample of the mask: grid indices and picture coordinates.
struct MaskSample {
    int32_t row, column, x, y;
};

// The grid loop: every mask byte once, row after row, from `decide(const MaskSample&)`.
template <typename Decide>
int32_t maskGridLoop(const PixelGeometry& grid, uint8_t* mask, Decide&& decide) {
    for (int32_t row = 0; row < grid.rows; ++row) {
        const int32_t y = grid.yCoords[row];
        uint8_t* out = mask + row * grid.columns;
        for (int32_t column = 0; column < grid.columns; ++column)
            out[column] = static_cast<uint8_t>(decide(MaskSample{row, column, grid.xCoords[column], y}));
    }
    return 0;
}

enum class Rim : uint8_t { None, Fixed };

// Band frame: rim (where the effect has one), the inner picture beyond band width bw, and
// `pattern(const MaskSample&, int32_t d)` in the band between.
template <typename Pattern>
int32_t bandFrame(const PixelGeometry& grid, uint8_t* mask, const BorderPicture& pic, int32_t bw,
                  Rim rim, Pattern&& pattern) {
    return maskGridLoop(grid, mask, [&](const MaskSample& sample) -> int32_t {
        const int32_t d = edgeDistance(pic, sample.x, sample.y);
        if (rim == Rim::Fixed && d < kRimWidth) return kBorderCovers;
        if (d > bw) return kPictureShows;
        return pattern(sample, d);
    });
}

// Disc frame: the rim, the central disc of radius rd, and `pattern(const MaskSample&,
// int32_t d)` everywhere between.
template <typename Pattern>
int32_t discFrame(const PixelGeometry& grid, uint8_t* mask, const BorderPicture& pic, int32_t rd,
                  Pattern&& pattern) {
    return maskGridLoop(grid, mask, [&](const MaskSample& sample) -> int32_t {
        const int32_t d = edgeDistance(pic, sample.x, sample.y);
        if (d < kRimWidth) return kBorderCovers;
        if (insideCentralDisc(centreOffsets(pic, sample.x, sample.y), rd)) return kPictureShows;
        return pattern(sample, d);
    });
}

}  // namespace kuv
