#include "borders/stamping.h"

#include <algorithm>
#include <cstring>

#include "borders/mask_frame.h"
#include "frame/random.h"
#include "frame/values.h"

namespace kuv {

namespace {

// Far from the origin or on a reversed picture the products below leave 32 bits; they wrap
// as the machine's do.
int32_t scaledDraw(int32_t r, int32_t range) { return wrapMul(r, range) / 32767; }

int32_t meanOfThree() { return (rand() + rand() + rand()) / 3; }

struct Corner {
    int32_t x, y;
};

struct BandWidths {
    int32_t bx, by;
};

// What the placements read: the host's sliders, the picture and the shape size s.
struct StampingCall {
    const HostContext* context;
    BorderPicture pic;
    int32_t size;
};

int32_t width(const BorderPicture& pic) { return wrapSub(pic.right, pic.left); }
int32_t height(const BorderPicture& pic) { return wrapSub(pic.bottom, pic.top); }

BandWidths bandWidths(const StampingCall& call) {
    const int32_t s1 = slider(call.context, 1);
    return {wrapMul(wrapSub(width(call.pic), call.size), s1) / 510,
            wrapMul(wrapSub(height(call.pic), call.size), s1) / 510};
}

// The central part, inset on each side by half of S1 / 255 of the picture's size.
int32_t centralCorner(int32_t origin, int32_t extent, int32_t s1, int32_t size) {
    const int32_t inset = wrapMul(extent, s1) / 255 / 2;
    const int32_t range = wrapSub(wrapMul(255 - s1, extent) / 255, size);
    return wrapAdd(wrapAdd(origin, inset), scaledDraw(meanOfThree(), range));
}

// Seven draws: the choice, then three for each coordinate.
Corner mixtureCorner(const StampingCall& call) {
    const int32_t s1 = slider(call.context, 1);
    const int32_t threshold = (255 - s1) * 32767 / 260;
    const BorderPicture& pic = call.pic;
    if (rand() > threshold) {
        const int32_t x = wrapAdd(pic.left, scaledDraw(meanOfThree(), wrapSub(width(pic), call.size)));
        return {x, wrapAdd(pic.top, scaledDraw(meanOfThree(), wrapSub(height(pic), call.size)))};
    }
    const int32_t x = centralCorner(pic.left, width(pic), s1, call.size);
    return {x, centralCorner(pic.top, height(pic), s1, call.size)};
}

bool insideBand(int32_t width, int32_t offset, int32_t rangeEnd) {
    return width < std::min(offset, rangeEnd);
}

// Two draws an attempt, until the corner lies within the band along some axis. A corner at
// an end of its range is always taken and a reversed range takes every corner, so the
// attempts end.
Corner bandCorner(const StampingCall& call, BandWidths band) {
    const BorderPicture& pic = call.pic;
    const int32_t xEnd = wrapSub(pic.right, call.size), yEnd = wrapSub(pic.bottom, call.size);
    for (;;) {
        const int32_t x = wrapAdd(pic.left, scaledDraw(rand(), wrapSub(xEnd, pic.left)));
        const Corner c = {x, wrapAdd(pic.top, scaledDraw(rand(), wrapSub(yEnd, pic.top)))};
        if (!(insideBand(band.bx, wrapSub(c.x, pic.left), wrapSub(xEnd, c.x)) &&
              insideBand(band.by, wrapSub(c.y, pic.top), wrapSub(yEnd, c.y))))
            return c;
    }
}

// The central rectangle: open where the sample lies more than bx and by inside the edges.
void centralRectangle(const PixelGeometry& grid, uint8_t* mask, const BorderPicture& pic,
                      BandWidths band) {
    maskGridLoop(grid, mask, [&](const MaskSample& sample) {
        const bool inside = insideBand(band.bx, wrapSub(sample.x, pic.left), wrapSub(pic.right, sample.x)) &&
                            insideBand(band.by, wrapSub(sample.y, pic.top), wrapSub(pic.bottom, sample.y));
        return inside ? kPictureShows : kBorderCovers;
    });
}

// One coordinate table: the first entry at or above a value. Host tables ascend, where a
// binary search finds what the linear one would; any other table is searched linearly.
struct CoordinateTable {
    const int32_t* coords;
    int32_t count;
    bool ascending;
};

CoordinateTable coordinateTable(const int32_t* coords, int32_t count) {
    return {coords, count, std::is_sorted(coords, coords + count)};
}

int32_t firstAtLeast(const CoordinateTable& table, int32_t value) {
    if (table.ascending)
        return static_cast<int32_t>(std::lower_bound(table.coords, table.coords + table.count, value) -
                                    table.coords);
    int32_t index = 0;
    while (index < table.count && table.coords[index] < value) ++index;
    return index;
}

// The stamp's range meets the table's first and last entries.
bool meets(const CoordinateTable& table, int32_t corner, int32_t size) {
    return wrapAdd(corner, size) > table.coords[0] && table.coords[table.count - 1] > corner;
}

// Opens the mask under the stamp's drawn cells, over a window of s grid rows and columns
// from the first sample at or beyond the corner.
void drawStamp(const ShapeStencil& stencil, const PixelGeometry& grid, uint8_t* mask,
               const CoordinateTable& xs, const CoordinateTable& ys, Corner corner, int32_t size) {
    if (!meets(xs, corner.x, size) && !meets(ys, corner.y, size)) return;
    const int32_t row0 = firstAtLeast(ys, corner.y), col0 = firstAtLeast(xs, corner.x);
    const int32_t rowEnd = row0 + std::min(size, grid.rows - row0);
    const int32_t colEnd = col0 + std::min(size, grid.columns - col0);
    for (int32_t row = row0; row < rowEnd; ++row) {
        const int32_t dy = wrapSub(grid.yCoords[row], corner.y);
        if (dy <= 0 || dy >= kStencilReach) continue;
        uint8_t* out = mask + row * grid.columns;
        for (int32_t column = col0; column < colEnd; ++column) {
            const int32_t dx = wrapSub(grid.xCoords[column], corner.x);
            if (dx <= 0 || dx >= kStencilReach) continue;
            if (out[column] != 0 || stencilCell(stencil, dx, dy) != 0) out[column] = kPictureShows;
        }
    }
}

}  // namespace

int32_t randomStampedBorder(HostContext* context, const PixelGeometry& grid, uint8_t* mask,
                            Shape shape, Placement placement) {
    forceSliders(context, 0, 1);
    const ShapeInputs inputs = shapeInputs(context);
    ShapeStencil stencil;
    int32_t size = inputs.size;
    if (shape == Shape::Star)
        drawStarStencil(stencil, context, inputs, kBorderCovers, kPictureShows);
    else
        size = drawPolygonStencil(stencil, context, inputs, kBorderCovers, kPictureShows);

    const StampingCall call = {context, borderPicture(context), size};
    const bool hasSamples = grid.rows > 0 && grid.columns > 0;
    const BandWidths band = bandWidths(call);
    if (placement == Placement::Mixture) {
        if (hasSamples) std::memset(mask, kBorderCovers, size_t(grid.rows) * size_t(grid.columns));
    } else {
        centralRectangle(grid, mask, call.pic, band);
    }

    srand(static_cast<uint32_t>(slider(context, 2)));
    // Without samples there is nothing to stamp, but the draws still run.
    const CoordinateTable xs = hasSamples ? coordinateTable(grid.xCoords, grid.columns) : CoordinateTable{};
    const CoordinateTable ys = hasSamples ? coordinateTable(grid.yCoords, grid.rows) : CoordinateTable{};
    for (int32_t n = 0; n < 15 * slider(context, 2); ++n) {
        const Corner corner = placement == Placement::Mixture ? mixtureCorner(call)
                                                              : bandCorner(call, band);
        if (hasSamples) drawStamp(stencil, grid, mask, xs, ys, corner, size);
    }
    return 0;
}

}  // namespace kuv
