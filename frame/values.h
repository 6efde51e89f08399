// Small value helpers every effect shares: 32-bit wrapping arithmetic, byte clamps,
// and slider access through the host's settings handle.
#pragma once

#include <cstdint>

#include "frame/records.h"

namespace kuv {

// Signed 32-bit arithmetic that wraps like the machine does, without undefined overflow.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// |v| with |INT32_MIN| staying INT32_MIN, as the machine's negation gives it.
constexpr int32_t wrapAbs(int32_t v) { return v < 0 ? wrapSub(0, v) : v; }
// Truncating division and remainder; INT32_MIN / -1 wraps instead of trapping.
constexpr int32_t wrapDiv(int32_t a, int32_t b) { return (b == -1) ? wrapSub(0, a) : a / b; }
constexpr int32_t wrapRem(int32_t a, int32_t b) { return (b == -1) ? 0 : a % b; }

constexpr int32_t clampByte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A double limited to 0.0 .. 255.0 before its truncating conversion, so that no value is out
// of range for it.
constexpr int32_t clampByteFromDouble(double v) {
    if (v < 0.0) return 0;
    return static_cast<int32_t>(v < 255.0 ? v : 255.0);
}

// 128 leaves v alone, 0 takes 256 off it, 255 adds 254.
constexpr int32_t applyChannelOffset(int32_t v, int32_t slider) {
    return clampByte(v + 2 * slider - 256);
}

// The settings block is reached through the handle anew at every access.
inline uint8_t* sliderValues(const HostContext* context) {
    return (*context->state->settings)->sliderValues;
}
inline int32_t slider(const HostContext* context, int index) {
    return sliderValues(context)[index];
}
// A slider the effect divides by is never left at 0: the host sees the 1 afterwards.
inline void forceSlider(const HostContext* context, int index) {
    uint8_t* values = sliderValues(context);
    if (values[index] == 0) values[index] = 1;
}
// Sliders first .. last, in index order.
inline void forceSliders(const HostContext* context, int first, int last) {
    for (int index = first; index <= last; ++index) forceSlider(context, index);
}

struct PictureSize {
    int32_t left, top, right, bottom, width, height;
};
inline PictureSize pictureSize(const HostContext* context) {
    const Rect16& pic = context->state->pictureRect;
    return {pic.left, pic.top, pic.right, pic.bottom, pic.right - pic.left, pic.bottom - pic.top};
}

}  // namespace kuv
