// Schwarzweißfoto: a black-and-white photograph. The softened pixel is pulled toward its grey
// value, keeps a share of its colour, takes brightness and channel gains and film grain.
#include "colours/colour_steps.h"
#include "frame/plugin.h"
#include "frame/random.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Schwarzwei\xdf" "foto",
    .classWord = 0x180,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Restfarbe", 1, 30},
                {"Helligkeit", 1, 128},
                {"K\xf6rnung", 1, 30},
                {"Weichzeichner", 1, 30},
                {"Ausgleich Rot", 1, 128},
                {"Ausgleich Gr\xfcn", 1, 128},
                {"Ausgleich Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&call, context](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 3);
        const int32_t grey = channelMean(a.a0, a.a1, a.a2);
        // The grain continues the running sequence: one draw a sample, whatever the sliders.
        const int32_t grain = slider(context, 2) * randomInRange(-15, 15) / 30;
        const auto channel = [context, grey, grain](int32_t blurred, int gainSlider) {
            int32_t v = grey + (blurred - grey) * slider(context, 0) / 255;
            v = v * slider(context, 1) / 120;
            v = v * slider(context, gainSlider) / 128;
            return clampByte(v + grain);
        };
        return ColourResult{channel(a.a0, 4), channel(a.a1, 5), channel(a.a2, 6),
                            sample.p0,        sample.p1,        sample.p2};
    });
}

}  // namespace
