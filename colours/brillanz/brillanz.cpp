// Brillanz: splits each pixel into its grey level and the channels' distances from it, then
// scales the distances, tilts warm or cool, brightens and adds saturation.
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Brillanz",
    .classWord = 0x100,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Brillianz", 1, 255},
                {"W\xe4rme", 1, 100},
                {"Helligkeit", 1, 100},
                {"S\xe4ttigung", 1, 0},
                {"ECKEN", 0, 42},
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
        const int32_t brilliance = slider(context, 0), warmth = slider(context, 1);
        const int32_t brightness = slider(context, 2), saturation = slider(context, 3);
        const int32_t grey = channelMean(sample.p0, sample.p1, sample.p2);
        // Red leans furthest; blue leans the other way.
        const int32_t warm[3] = {(warmth - 128) / 5, (warmth - 128) / 8, (128 - warmth) / 8};
        return eachChannel(sample, [&](int k, const CentreBytes& p) {
            const int32_t distance = p[k] - grey;
            int32_t x = brilliance * distance / 128 + warm[k] + grey;
            x = x * (brightness + 256) / 256;
            x = x + saturation * distance / 25;
            return clampByte(x + brightness / 30);
        });
    });
}

}  // namespace
