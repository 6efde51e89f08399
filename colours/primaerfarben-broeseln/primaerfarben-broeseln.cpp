// Primärfarben bröseln: each colour byte comes from its own pixel, scattered about the sample
// by a random offset whose range a pair of sliders sets; the sequence runs on between calls.
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/plugin.h"
#include "frame/random.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Prim\xe4rfarben br\xf6seln",
    .classWord = 0x1C0,
    .margin = 52,
    .rectWidth = 20,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Rot horizontal", 1, 0},
                {"Rot vertikal", 1, 0},
                {"Gr\xfcn horizontal", 1, 0},
                {"Gr\xfcn vertikal", 1, 0},
                {"Blau horizontal", 1, 0},
                {"Blau vertikal", 1, 0},
                {"SCHATTENSTAERKE", 0, 0}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        return shiftChannels(call, sample, [&](int k) {
            const int32_t horizontal = slider(context, 2 * k);
            const int32_t vertical = slider(context, 2 * k + 1);
            // Vertical first: two draws a channel, also for a range of 0.
            const int32_t dy = randomInRange(-vertical, vertical);
            const int32_t dx = randomInRange(-horizontal, horizontal);
            return ChannelOffset{dx, dy};
        });
    });
}

}  // namespace
