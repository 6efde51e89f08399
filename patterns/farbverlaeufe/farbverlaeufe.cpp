// Farbverläufe: three straight colour ramps laid over each other, one per byte. Each ramp
// is 0 along a line whose direction and offset its two sliders set, and rises to one side.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Farbverl\xe4ufe",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Winkel Rot", 1, 192},
                {"Winkel Gr\xfcn", 1, 128},
                {"Winkel Blau", 1, 64},
                {"RESTFARBE", 0, 85},
                {"Breite Rot", 1, 128},
                {"Breite Gr\xfcn", 1, 128},
                {"Breite Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// One ramp: its slopes across and down the picture and a point of its zero line.
struct Ramp {
    double slopeX, slopeY;
    int32_t lineX, lineY;
};

// The double steps keep their written order: another order can change the last bit.
Ramp rampFor(int32_t angleSlider, int32_t positionSlider, int32_t width, int32_t height) {
    const double angle = 4 * angleSlider;
    const double slopeX = realSine(angle) * 0.25 / width;
    const double slopeY = realSineShifted(angle) * 0.25 / height;
    // Exact in a double: 16-bit sides keep it far below 2^31.
    const double shift = (width + height) * (positionSlider - 128);
    // Both stay well inside 32 bits for 16-bit rectangles, so the truncations are defined.
    const int32_t lineX = static_cast<int32_t>((slopeX * shift) * 0.0078125 + width / 2);
    const int32_t lineY = static_cast<int32_t>((shift * slopeY) * 0.0078125 + height / 2);
    return {slopeX, slopeY, lineX, lineY};
}

int32_t rampByte(const Ramp& ramp, int32_t x, int32_t y) {
    const int32_t across = wrapSub(ramp.lineX, x);
    const int32_t down = wrapSub(ramp.lineY, y);
    const double v = ((static_cast<double>(wrapAdd(across, 1)) * ramp.slopeX +
                       static_cast<double>(across) * ramp.slopeX) +
                      static_cast<double>(wrapAdd(down, 1)) * ramp.slopeY) +
                     static_cast<double>(down) * ramp.slopeY;
    return clampByteFromDouble(v);
}

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    const PictureSize picture = pictureSize(context);
    // The slopes divide by the picture's sides; a flat picture has no ramp to paint.
    if (picture.width == 0 || picture.height == 0) return 0;
    Ramp ramps[3];
    for (int channel = 0; channel < 3; ++channel)
        ramps[channel] = rampFor(slider(context, channel), slider(context, 4 + channel),
                                 picture.width, picture.height);
    return paintPattern(call, [&ramps](int32_t x, int32_t y) {
        return PatternColour{rampByte(ramps[0], x, y), rampByte(ramps[1], x, y),
                             rampByte(ramps[2], x, y)};
    });
}

}  // namespace
