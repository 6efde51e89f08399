// Kanalwechsel: each output byte takes, by its slider's band, black, its own channel, the
// next or the one after it, or full intensity; then brightness and a shift per channel.
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Kanalwechsel",
    .classWord = 0x9C0,
    .margin = 30,
    .rectWidth = 20,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Rotwechsel", 1, 60},
                {"Gr\xfcnwechsel", 1, 60},
                {"Blauwechsel", 1, 60},
                {"Helligkeit", 1, 128},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// Output byte k by the band of its slider: channels counted cyclically from k itself.
int32_t selectChannel(const CentreBytes& p, int k, int32_t band) {
    if (band < 51) return 0;
    if (band < 102) return p[k];
    if (band < 153) return p[(k + 1) % 3];
    if (band < 204) return p[(k + 2) % 3];
    return 255;
}

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        return eachChannel(sample, [&](int k, const CentreBytes& p) {
            const int32_t t = selectChannel(p, k, slider(context, k));
            return clampByte(t + 2 * slider(context, 4 + k) - 384 + slider(context, 3));
        });
    });
}

}  // namespace
