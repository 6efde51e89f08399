// Fingerfarben: finger paint. The blurred channels multiplied in pairs, scaled down by one
// slider a pair; each result is the amplified difference of two pairwise contrasts, so flat
// areas go dark and colour boundaries smear into bright strokes.
#include <algorithm>

#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Fingerfarben",
    .classWord = 0x180,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"St\xe4rke", 1, 128},
                {"Rot-Kanal", 1, 128},
                {"Gr\xfcn-Kanal", 1, 128},
                {"Blau-Kanal", 1, 128},
                {"Weichzeichner", 1, 128},
                {"ZIRKOL", 0, 100},
                {"SCHATTENSTAERKE", 0, 100}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&call, context](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 4);
        // Each channel's slider scales the product of the two other channels; 257 - S >= 2.
        const int32_t u0 = clampByte(a.a0 * a.a1 / (257 - slider(context, 3)));
        const int32_t u1 = clampByte(a.a1 * a.a2 / (257 - slider(context, 1)));
        const int32_t u2 = clampByte(a.a0 * a.a2 / (257 - slider(context, 2)));
        const int32_t f = wrapAbs(u0 - u2), g = wrapAbs(u1 - u0), h = wrapAbs(u2 - u1);
        const auto amplified = [context](int32_t difference) {
            return clampByte(difference * slider(context, 0) / 10);
        };
        // The mask mixes in the blurred picture, not the raw centre pixel.
        return ColourResult{amplified(f - g), amplified(g - h), amplified(h - f),
                            a.a0,             a.a1,             a.a2};
    });
}

}  // namespace
