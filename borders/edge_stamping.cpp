#include "borders/edge_stamping.h"

#include <algorithm>

#include "borders/mask_frame.h"
#include "frame/values.h"

namespace kuv {

namespace {

// One edge's stamps: all at `across` on one axis, at start + i × span / (count − 1) on the
// other (i = 0 … count − 1). The positions run monotonically, upward or downward with the
// sign of span, so the stamps whose box holds a coordinate are one run of indices.
struct StampRow {
    int32_t across, start, span, count;

    int32_t position(int32_t i) const { return start + i * span / (count - 1); }
};

struct EdgePlacement {
    int32_t size;                            // h, the side of every stamp box
    StampRow left, right, top, bottom;       // left and right run down, top and bottom across
};

// The stamp corners in placement order are left, right per side row, then top, bottom per
// column; the mask does not depend on that order, so the rows are kept apart. No table is
// needed, so a picture of any size uses all 2 × (nx + ny) corners.
EdgePlacement edgePlacement(const BorderPicture& pic, int32_t h, int32_t s1, int32_t s2) {
    const int32_t q = s1 / 3 - 30;
    const int32_t m = (255 - std::min(s2, 215)) / 3;
    const int32_t width = pic.right - pic.left, height = pic.bottom - pic.top;
    const int32_t ny = std::max(3, (height - 2 * q) / m);
    const int32_t nx = std::max(3, (width - 2 * q) / m);
    const int32_t downSpan = height - 2 * q - h, acrossSpan = width - 2 * q - h;
    return {h,
            {pic.left + q, pic.top + q, downSpan, ny},
            {pic.right - h - q, pic.top + q, downSpan, ny},
            {pic.top + q, pic.left + q, acrossSpan, nx},
            {pic.bottom - h - q, pic.left + q, acrossSpan, nx}};
}

// First index whose test holds, for a test that holds from some index on.
template <typename Test>
int32_t firstWhere(int32_t count, Test&& test) {
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (test(mid)) hi = mid; else lo = mid + 1;
    }
    return lo;
}

struct IndexRun {
    int32_t first, end;
};

// The stamps of `row` whose box holds `c` strictly inside: position < c < position + size.
IndexRun stampsHolding(const StampRow& row, int32_t size, int32_t c) {
    if (row.span >= 0)
        return {firstWhere(row.count, [&](int32_t i) { return row.position(i) + size > c; }),
                firstWhere(row.count, [&](int32_t i) { return row.position(i) >= c; })};
    return {firstWhere(row.count, [&](int32_t i) { return row.position(i) < c; }),
            firstWhere(row.count, [&](int32_t i) { return row.position(i) + size <= c; })};
}

bool strictlyInside(int32_t corner, int32_t size, int32_t c) { return corner < c && c < corner + size; }

}  // namespace

int32_t edgeStampedBorder(HostContext* context, const PixelGeometry& grid, uint8_t* mask,
                          Shape shape) {
    forceSliders(context, 0, 1);
    const BorderPicture pic = borderPicture(context);
    const ShapeInputs inputs = shapeInputs(context);
    const int32_t h = inputs.size;
    const EdgePlacement placement = edgePlacement(pic, h, slider(context, 1), slider(context, 2));
    ShapeStencil stencil;
    if (shape == Shape::Star)
        drawStarStencil(stencil, context, inputs, kPictureShows, kBorderCovers);
    else
        drawPolygonStencil(stencil, context, inputs, kPictureShows, kBorderCovers);
    const auto covers = [&](int32_t u, int32_t v) { return stencilCell(stencil, u, v) == kBorderCovers; };

    const StampRow* const sides[2] = {&placement.left, &placement.right};
    const StampRow* const ends[2] = {&placement.top, &placement.bottom};
    for (int32_t row = 0; row < grid.rows; ++row) {
        const int32_t y = grid.yCoords[row];
        const IndexRun down = stampsHolding(placement.left, h, y);   // the right side's too
        const bool inEnd[2] = {strictlyInside(placement.top.across, h, y),
                               strictlyInside(placement.bottom.across, h, y)};
        uint8_t* out = mask + row * grid.columns;
        for (int32_t column = 0; column < grid.columns; ++column) {
            const int32_t x = grid.xCoords[column];
            bool covered = false;
            for (const StampRow* side : sides) {
                if (!strictlyInside(side->across, h, x)) continue;
                for (int32_t i = down.first; i < down.end && !covered; ++i)
                    covered = covers(x - side->across, y - side->position(i));
            }
            for (int32_t e = 0; e < 2 && !covered; ++e) {
                if (!inEnd[e]) continue;
                const IndexRun across = stampsHolding(*ends[e], h, x);
                for (int32_t i = across.first; i < across.end && !covered; ++i)
                    covered = covers(x - ends[e]->position(i), y - ends[e]->across);
            }
            out[column] = covered ? kBorderCovers : kPictureShows;
        }
    }
    return 0;
}

}  // namespace kuv
