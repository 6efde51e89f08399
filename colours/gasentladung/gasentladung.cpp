// Gasentladung: a gas-discharge glow. Each softened channel's distance from its grey value is
// lifted and stretched, the softened picture is mixed back in, and each channel has a gain.
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Gasentladung",
    .classWord = 0x980,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Helligkeit", 1, 130},
                {"Farbzahl", 1, 50},
                {"St\xe4rke", 1, 30},
                {"Weichzeichner", 1, 20},
                {"Rotausgleich", 1, 128},
                {"Gr\xfcnausgleich", 1, 128},
                {"Blauausgleich", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&call, context](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 3);
        const int32_t lift = slider(context, 0) / 3 - channelMean(a.a0, a.a1, a.a2);
        // Up to 508 with a gain above 128: the loop limits it when it stores or blends.
        const auto channel = [context, lift](int32_t blurred, int gainSlider) {
            const int32_t glow = clampByte((blurred + lift) * slider(context, 1) / 20);
            return (glow + (blurred - glow) * slider(context, 2) / 255) *
                   slider(context, gainSlider) / 128;
        };
        // The mask mixes in the softened picture, not the raw centre pixel.
        return ColourResult{channel(a.a0, 4), channel(a.a1, 5), channel(a.a2, 6),
                            a.a0,             a.a1,             a.a2};
    });
}

}  // namespace
