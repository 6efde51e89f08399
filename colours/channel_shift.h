// The offset-fetch filters that take each colour byte from a pixel of its own, displaced
// from the sample by an offset per channel.
#pragma once

#include <cstdint>

#include "colours/colour_steps.h"
#include "frame/pixels.h"
#include "frame/records.h"

namespace kuv {

struct ChannelOffset {
    int32_t dx, dy;   // picture pixels
};

// Byte k of the pixel `offsetOf(k)` away, for k = 0, 1, 2 in this order (the offsets may
// draw random numbers, so the order is part of the result); blended with the centre bytes.
template <typename OffsetOf>
ColourResult shiftChannels(const FilterParams& call, const ColourSample& sample,
                           OffsetOf&& offsetOf) {
    int32_t bytes[3];
    for (int k = 0; k < 3; ++k) {
        const ChannelOffset offset = offsetOf(k);
        bytes[k] = fetchPixel(*call.grid, call.sourcePixels, sample.column, sample.row, offset.dx,
                              offset.dy)[k];
    }
    return {bytes[0], bytes[1], bytes[2], sample.p0, sample.p1, sample.p2};
}

}  // namespace kuv
