// The shape stencil that the stamped and scattered borders stamp into their masks: one star
// or one regular polygon, drawn once per call from sliders 0, 3 and 4.
#pragma once

#include <cstdint>

#include "frame/records.h"

namespace kuv {

// A stamp reads offsets up to this far from its corner.
constexpr int32_t kStencilReach = 300;
// The largest shape (S0 = 255, h = 85) draws offsets 0 .. 85; every cell beyond keeps the
// background, so only these are stored and the stencil fits on any thread's stack.
constexpr int32_t kShapeCells = 86;

// Cell (u, v): u across, v down from the stamp corner; line u holds (u, 0) .. (u, 85).
struct ShapeStencil {
    int32_t background;
    int32_t drawn;
    int32_t cells[kShapeCells * kShapeCells];
};

// The value a stamp sees at offsets u, v in 0 .. 299.
inline int32_t stencilCell(const ShapeStencil& stencil, int32_t u, int32_t v) {
    if (u >= kShapeCells || v >= kShapeCells) return stencil.background;
    return stencil.cells[u * kShapeCells + v];
}

enum class Shape : uint8_t { Star, Polygon };

// The shape size h = S0 / 3 and the points or corners p = S4 / 30 + 3.
struct ShapeInputs {
    int32_t size, points;
};
ShapeInputs shapeInputs(const HostContext* context);

// A filled star of 2p points on `background`; S3 turns it.
void drawStarStencil(ShapeStencil& stencil, const HostContext* context, ShapeInputs inputs,
                     int32_t background, int32_t drawn);

// A filled regular p-gon on `background`; S3 turns it. Returns its extent: the largest
// offset of a drawn cell in either direction, 0 when nothing is drawn.
int32_t drawPolygonStencil(ShapeStencil& stencil, const HostContext* context,
                           ShapeInputs inputs, int32_t background, int32_t drawn);

}  // namespace kuv
