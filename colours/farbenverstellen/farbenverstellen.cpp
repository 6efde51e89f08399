// Farbenverstellen: each channel is stretched away from (or pulled past) the pixel's smallest
// channel by its slider, folded back to positive and mixed with the grey level.
#include <algorithm>

#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/plugin.h"
#include "frame/values.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Farbenverstellen",
    .classWord = 0x100,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Rot", 1, 1},
                {"Gr\xfcn", 1, 1},
                {"Blau", 1, 1},
                {"Restfarbe", 1, 85},
                {"Ecken", 0, 42},
                {"ZIRKOL", 0, 100},
                {"SCHATTENSTAERKE", 0, 100}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        const int32_t grey = channelMean(sample.p0, sample.p1, sample.p2);
        const int32_t least = std::min({sample.p0, sample.p1, sample.p2});
        const int32_t kept = slider(context, 3);
        return eachChannel(sample, [&](int k, const CentreBytes& p) {
            const int32_t v = p[k] + (128 - slider(context, k)) * (p[k] - least) / 30;
            return clampByte(grey + (wrapAbs(v) - grey) * kept / 256);
        });
    });
}

}  // namespace
