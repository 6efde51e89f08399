// Grüne Hügel: rolling green hills. Two waves, each a sine whose phase is displaced by a
// sine of the other coordinate, multiply into a height; three ramps of the height, shifted
// by the colour sliders, make the picture mostly green.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/cartesian_sines.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Gr\xfcne H\xfcgel",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"horiz. Amplitude", 1, 191},
                {"Anzahl", 1, 128},
                {"vert. Amplitude", 1, 85},
                {"Anzahl", 1, 64},
                {"Rot", 1, 64},
                {"Gr\xfcn", 1, 170},
                {"Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// Nothing here divides by a slider, so no slider is forced.
int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintPattern(call, [context](int32_t x, int32_t y) {
        // The displacement lies within ±1024, so adding it to the scaled term cannot wrap.
        const int32_t firstWave = fixedSineShifted(fixedSineShifted(scaledAngle(slider(context, 3), x, 12)) +
                                                   scaledAngle(slider(context, 2), y, 5));
        const int32_t secondWave = fixedSine(fixedSine(scaledAngle(slider(context, 1), y, 12)) +
                                             scaledAngle(slider(context, 0), x, 5));
        const int32_t height = firstWave * secondWave / 4000;
        const int32_t folded = clampByte(3 * wrapAbs(height) / 2 % 256);
        const int32_t green = clampByte(40 - height / 3);
        const int32_t blue = clampByte(height / 2);
        return PatternColour{applyChannelOffset(folded, slider(context, 4)),
                             applyChannelOffset(green, slider(context, 5)),
                             applyChannelOffset(blue, slider(context, 6))};
    });
}

}  // namespace
