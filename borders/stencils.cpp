/*
 * Draws one filled star or polygon into a caller's ShapeStencil. Both draw functions clear the
 * cells first, then place corners with onCircle, turned by S3. The star's outline is concave, so
 * its inside is flooded from the centre; the polygon is convex, so filling each line between its
 * outermost drawn cells is enough. Size and points must stay within what shapeInputs yields, since
 * neither the vertex arrays nor cellAt check their bounds.
 */
#include "borders/stencils.h"

#include <algorithm>

#include "frame/sine.h"
#include "frame/values.h"

namespace kuv {

namespace {

// Marks the star's inside while its flood fill runs.
constexpr int32_t kFillMark = 34;
// S4 = 255 gives 255 / 30 + 3 = 11 points, and a star needs two vertices for each.
constexpr int32_t kMostVertices = 22;

struct Vertex {
    int32_t x, y;
};

int32_t& cellAt(ShapeStencil& stencil, int32_t u, int32_t v) {
    return stencil.cells[u * kShapeCells + v];
}

void clearStencil(ShapeStencil& stencil, int32_t background, int32_t drawn) {
    stencil.background = background;
    stencil.drawn = drawn;
    std::fill(std::begin(stencil.cells), std::end(stencil.cells), background);
}

// A point at `radius` about (h/2, h/2); the vertical uses the shifted sine, so the shape is
// slightly sheared. Negative offsets truncate toward the centre.
Vertex onCircle(int32_t half, int32_t radius, int32_t angle) {
    return {half + fixedSine(angle) * radius / 1024, half + fixedSineShifted(angle) * radius / 1024};
}

int32_t rotation(const HostContext* context) { return slider(context, 3); }

// One cell for every x and one for every y the edge spans, both runs anchored at a.
void drawStarEdge(ShapeStencil& stencil, Vertex a, Vertex b) {
    // The runs below stop short of the larger coordinate, so both ends are set here.
    cellAt(stencil, a.x, a.y) = stencil.drawn;
    cellAt(stencil, b.x, b.y) = stencil.drawn;
    if (a.x != b.x)
        for (int32_t x = std::min(a.x, b.x); x < std::max(a.x, b.x); ++x)
            cellAt(stencil, x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)) = stencil.drawn;
    if (a.y != b.y)
        for (int32_t y = std::min(a.y, b.y); y < std::max(a.y, b.y); ++y)
            cellAt(stencil, a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y) = stencil.drawn;
}

// floodFill keeps u and v in 1 .. h - 1, so with h at most 85 the neighbours stay within 0 .. 85.
bool touchesMark(const ShapeStencil& stencil, int32_t u, int32_t v) {
    const int32_t* cells = stencil.cells;
    return cells[(u + 1) * kShapeCells + v] == kFillMark ||
           cells[u * kShapeCells + v + 1] == kFillMark ||
           cells[(u - 1) * kShapeCells + v] == kFillMark ||
           cells[u * kShapeCells + v - 1] == kFillMark;
}

bool markCell(ShapeStencil& stencil, int32_t u, int32_t v) {
    int32_t& cell = cellAt(stencil, u, v);
    // Only background cells take the mark, so the drawn outline stops the fill.
    if (cell != stencil.background || !touchesMark(stencil, u, v)) return false;
    cell = kFillMark;
    return true;
}

// Forward and backward sweeps over 1 .. h - 1 until a pass marks nothing.
void floodFill(ShapeStencil& stencil, int32_t h) {
    bool marked = true;
    while (marked) {
        marked = false;
        for (int32_t u = 1; u <= h - 1; ++u)
            for (int32_t v = 1; v <= h - 1; ++v) marked |= markCell(stencil, u, v);
        // Marks set earlier in a sweep count at once, so one sweep can carry them far. Index 1 is
        // left to the next forward sweep, which follows whenever this pass marked anything.
        for (int32_t u = h - 1; u >= 2; --u)
            for (int32_t v = h - 1; v >= 2; --v) marked |= markCell(stencil, u, v);
    }
}

// Joins both ends of the run along each axis on which i lies before j.
void drawChord(ShapeStencil& stencil, Vertex i, Vertex j) {
    // Equal coordinates skip the run and so avoid a division by zero. The caller passes each pair
    // in both orders, so a run skipped because i lies after j is drawn on the swapped call.
    if (i.x < j.x)
        for (int32_t x = i.x; x <= j.x; ++x)
            cellAt(stencil, x, i.y + (x - i.x) * (j.y - i.y) / (j.x - i.x)) = stencil.drawn;
    if (i.y < j.y)
        for (int32_t y = i.y; y <= j.y; ++y)
            cellAt(stencil, i.x + (y - i.y) * (j.x - i.x) / (j.y - i.y), y) = stencil.drawn;
}

int32_t limitToShape(int32_t offset, int32_t h) {
    if (offset < 0) offset = 0;
    // With h = 0 this gives -1 for every corner; the corners then coincide and drawChord touches
    // no cell.
    if (offset >= h) offset = h - 1;
    return offset;
}

}  // namespace

ShapeInputs shapeInputs(const HostContext* context) {
    return {slider(context, 0) / 3, slider(context, 4) / 30 + 3};
}

void drawStarStencil(ShapeStencil& stencil, const HostContext* context, ShapeInputs inputs,
                     int32_t background, int32_t drawn) {
    clearStencil(stencil, background, drawn);
    const int32_t h = inputs.size, p = inputs.points;
    Vertex vertices[kMostVertices];
    for (int32_t i = 0; i < p; ++i) {
        // A full turn is 1024 units. Even vertices are the tips, odd ones the notches at half the
        // radius, midway between: for p = 5 and no rotation, tip 1 is at 204 and notch 1 at 1536 /
        // 5 = 307.
        vertices[2 * i] = onCircle(h / 2, h / 2, (i * 1024) / p - rotation(context));
        vertices[2 * i + 1] = onCircle(h / 2, h / 4, (i * 1024 + 512) / p - rotation(context));
    }
    for (int32_t k = 0; k < 2 * p; ++k) drawStarEdge(stencil, vertices[k], vertices[(k + 1) % (2 * p)]);
    // The seed: without one marked cell touchesMark would find nothing to spread from.
    cellAt(stencil, h / 2, h / 2) = kFillMark;
    floodFill(stencil, h);
    for (int32_t u = 1; u <= h - 1; ++u)
        for (int32_t v = 1; v <= h - 1; ++v)
            if (cellAt(stencil, u, v) == kFillMark) cellAt(stencil, u, v) = drawn;
}

int32_t drawPolygonStencil(ShapeStencil& stencil, const HostContext* context,
                           ShapeInputs inputs, int32_t background, int32_t drawn) {
    clearStencil(stencil, background, drawn);
    const int32_t h = inputs.size, p = inputs.points;
    Vertex vertices[kMostVertices];
    for (int32_t i = 0; i < p; ++i) {
        const Vertex corner = onCircle(h / 2, h / 2, (i * 1024) / p - rotation(context));
        vertices[i] = {limitToShape(corner.x, h), limitToShape(corner.y, h)};
    }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) drawChord(stencil, vertices[i], vertices[j]);
    // Lines past the largest shape hold no drawn cell, so the fill stops there.
    int32_t extent = 0;
    for (int32_t u = 0; u < kShapeCells; ++u) {
        int32_t* line = &cellAt(stencil, u, 0);
        int32_t first = -1, last = -1;
        for (int32_t v = 0; v < kShapeCells; ++v)
            if (line[v] == drawn) {
                if (first < 0) first = v;
                last = v;
            }
        // An empty line must be skipped, or the fill would start at index -1.
        if (first < 0) continue;
        extent = std::max({extent, last, u});
        // The end is exclusive, but the cell at last is already drawn.
        std::fill(line + first, line + last, drawn);
    }
    return extent;
}

}  // namespace kuv
