// Colour filters that compute their three bytes channel by channel and blend them with the
// centre pixel: the point formulas and the filters that fetch each byte from a pixel of its own.
#pragma once

#include <cstdint>

#include "colours/colour_steps.h"
#include "frame/pixels.h"
#include "frame/records.h"

namespace kuv {

using CentreBytes = int32_t[3];

// Bytes 0, 1, 2 from `channel(k, p)`, called for k = 0, 1, 2 in this order (a channel may draw
// random numbers, so the order is part of the result); p holds the centre bytes, which are
// also the blend base.
template <typename Channel>
ColourResult eachChannel(const ColourSample& sample, Channel&& channel) {
    const CentreBytes p = {sample.p0, sample.p1, sample.p2};
    return {channel(0, p), channel(1, p), channel(2, p), p[0], p[1], p[2]};
}

struct ChannelOffset {
    int32_t dx, dy;   // picture pixels
};

// Byte k of the source pixel `offsetOf(k)` away from the sample, for k = 0, 1, 2.
template <typename OffsetOf>
ColourResult shiftChannels(const FilterParams& call, const ColourSample& sample,
                           OffsetOf&& offsetOf) {
    return eachChannel(sample, [&](int k, const CentreBytes&) -> int32_t {
        const ChannelOffset offset = offsetOf(k);
        return fetchPixel(*call.grid, call.sourcePixels, sample.column, sample.row, offset.dx,
                          offset.dy)[k];
    });
}

}  // namespace kuv
