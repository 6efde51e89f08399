// Stars or polygons stamped in rows along the four edges of the picture.
#pragma once

#include <cstdint>

#include "borders/stencils.h"
#include "frame/records.h"

namespace kuv {

// The whole KUV_computeBorder of the edge-stamped borders: the shape covers the picture
// (mask 0) wherever a stamp's drawn cell falls, everything else shows (255).
int32_t edgeStampedBorder(HostContext* context, const PixelGeometry& grid, uint8_t* mask,
                          Shape shape);

}  // namespace kuv
