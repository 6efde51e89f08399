// Stars or polygons stamped at random over the picture, opening the mask where they fall.
#pragma once

#include <cstdint>

#include "borders/stencils.h"
#include "frame/records.h"

namespace kuv {

enum class Placement : uint8_t {
    Mixture,   // anywhere, or in a central part; the mask starts closed
    Band,      // in the band around a central rectangle that the mask starts open
};

// The whole KUV_computeBorder of the scattered borders. The generator is seeded from S2, so
// equal sliders give equal masks, and the stamp corners do not depend on the grid.
int32_t randomStampedBorder(HostContext* context, const PixelGeometry& grid, uint8_t* mask,
                            Shape shape, Placement placement);

}  // namespace kuv
