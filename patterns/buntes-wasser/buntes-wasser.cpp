// Buntes Wasser: coloured water. Two nested wave fields are folded to their magnitudes and
// added; the sine of the sum gives one grey value, which the colour sliders tint per byte.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/cartesian_sines.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

// paint reads the sliders by their position in this list, so reordering the entries changes which
// term each one drives.
extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Buntes Wasser",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"horiz. Dehnung", 1, 128},
                {"vert. Dehnung", 1, 85},
                {"horiz. Breite", 1, 85},
                {"vert. Breite", 1, 128},
                {"Rot", 1, 64},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 192}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSliders(context, 0, 6);
    return paintPattern(call, [context](int32_t x, int32_t y) {
        // Slider 1 scales y and slider 0 scales x; at 128, y = 100 becomes the angle 12800 / 50 =
        // 256. The outer sine stays within ±1024, so the wave stays within ±40960.
        const int32_t wave = 40 * fixedSineShifted(fixedSineShifted(scaledAngle(slider(context, 1), y, 50)) +
                                                   fixedSineShifted(scaledAngle(slider(context, 0), x, 50)));
        const int32_t width = fixedSineShifted(fixedSineShifted(scaledAngle(slider(context, 2), x, 50)) +
                                               fixedSineShifted(scaledAngle(slider(context, 3), y, 50)));
        // The first term reaches at most 512 and the second 40960 / 125 = 327, so the phase runs
        // from 0 to 839. Taking magnitudes folds each field at its zero crossings.
        const int32_t sum = wrapAbs(width / 2) + wrapAbs(wave / 125);
        // The magnitude is at most 1024, so the grey value ends at 204 before the colour sliders
        // act on it.
        const int32_t grey = clampByte(wrapAbs(fixedSine(sum) / 5));
        return PatternColour{applyChannelOffset(grey, slider(context, 4)),
                             applyChannelOffset(grey, slider(context, 5)),
                             applyChannelOffset(grey, slider(context, 6))};
    });
}

}  // namespace
