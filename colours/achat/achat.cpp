// Achat: the banded look of agate. The sum of the softened channels, wrapping at 256, draws
// rings; each channel moves toward it, is lifted, posterised and takes its gain.
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t paint(const FilterParams& call);
}

// Declares a margin, yet its class word has no margin bit.
extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Achat",
    .classWord = 0x100,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Maserung", 1, 100},
                {"Abstufung", 1, 100},
                {"Helligkeit", 1, 128},
                {"Dichte", 1, 200},
                {"Rotausgleich", 1, 128},
                {"Gr\xfcnausgleich", 1, 128},
                {"Blauausgleich", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// v rounded down to a multiple of `by`.
int32_t floorTo(int32_t v, int32_t by) { return v / by * by; }

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&call, context](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 0);
        const int32_t sum = static_cast<uint8_t>(a.a0 + a.a1 + a.a2);
        forceSlider(context, 2);
        const int32_t lifted = floorTo(sum, slider(context, 2));
        forceSlider(context, 3);
        const int32_t level = floorTo(sum, slider(context, 3));
        const int32_t step = slider(context, 1) + 1;
        const auto channel = [context, sum, lifted, level, step](int32_t blurred, int gainSlider) {
            const int32_t toward = (level - blurred) / 3 - lifted + sum + blurred;
            const int32_t posterised = floorTo(3 * toward, step) / 3;
            return clampByte(posterised * slider(context, gainSlider) / 128);
        };
        return ColourResult{channel(a.a0, 4), channel(a.a1, 5), channel(a.a2, 6),
                            sample.p0,        sample.p1,        sample.p2};
    });
}

}  // namespace
