// Primärfarben verschieben: the colour planes slide apart, each byte taken from the pixel a
// fixed offset away that a pair of sliders sets (128 keeps the plane in place).
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Prim\xe4rfarben verschieben",
    .classWord = 0x9C0,
    .margin = 52,
    .rectWidth = 20,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Rot horizontal", 1, 128},
                {"Rot vertikal", 1, 128},
                {"Gr\xfcn horizontal", 1, 128},
                {"Gr\xfcn vertikal", 1, 128},
                {"Blau horizontal", 1, 128},
                {"Blau vertikal", 1, 128},
                {"SCHATTENSTAERKE", 0, 0}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// -256 .. 254 picture pixels in steps of 2.
int32_t planeOffset(int32_t sliderValue) { return 2 * sliderValue - 256; }

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        return shiftChannels(call, sample, [&](int k) {
            return ChannelOffset{planeOffset(slider(context, 2 * k)),
                                 planeOffset(slider(context, 2 * k + 1))};
        });
    });
}

}  // namespace
