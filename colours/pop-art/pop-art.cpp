// Pop Art: hard poster colours. The blurred channel differences, each weighted by a centre
// byte that a rotation slider picks, are amplified, pulled toward their smallest, folded and
// lowered, so grey goes black and coloured edges flare up.
#include <algorithm>

#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Pop Art",
    .classWord = 0x180,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Helligkeit", 1, 128},
                {"Kanaltausch", 1, 128},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128},
                {"Weichzeichner", 1, 128},
                {"Schattenst\xe4rke", 0, 100}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&call, context](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 5);
        const int32_t centre[3] = {sample.p0, sample.p1, sample.p2};
        const int32_t rotation = slider(context, 1);
        const int32_t first = rotation / 50 % 3;
        const int32_t second = (rotation + 50) / 50 % 3;
        const int32_t third = (rotation + 100) / 50 % 3;
        const auto term = [context](int32_t weight, int32_t difference) {
            return std::min(wrapAbs(weight * difference * slider(context, 0) / 6000), 255);
        };
        const int32_t t0 = term(centre[first], a.a0 - a.a2);
        const int32_t t1 = term(centre[second], a.a1 - a.a2);
        const int32_t t2 = term(centre[third], a.a1 - a.a0);
        const int32_t least = std::min(std::min(t0, t1), t2);
        const auto pulled = [context, least](int32_t t, int pullSlider) {
            return clampByte(wrapAbs(t + slider(context, pullSlider) * (least - t) / 30) - 50);
        };
        // The mask mixes in the blurred picture, not the raw centre pixel.
        return ColourResult{pulled(t0, 2), pulled(t1, 3), pulled(t2, 4), a.a0, a.a1, a.a2};
    });
}

}  // namespace
