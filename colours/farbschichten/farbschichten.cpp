// Farbschichten: after an offset per channel, each byte is the bitwise OR of two neighbouring
// channels, lifted by a brightness slider; hard, posterised colour layers.
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Farbschichten ",
    .classWord = 0x9A8,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128},
                {"Helligkeit", 1, 128},
                {"ECKEN", 0, 42},
                {"SCHATTENTIEFE", 0, 100},
                {"SCHATTENSTAERKE", 0, 100}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        const int32_t h0 = applyChannelOffset(sample.p0, slider(context, 0));
        const int32_t h1 = applyChannelOffset(sample.p1, slider(context, 1));
        const int32_t h2 = applyChannelOffset(sample.p2, slider(context, 2));
        const int32_t lift = slider(context, 3) - 128;
        // The mask mixes in the offset channels, not the source.
        return ColourResult{clampByte((h0 | h1) + lift), clampByte((h1 | h2) + lift),
                            clampByte((h2 | h0) + lift), h0, h1, h2};
    });
}

}  // namespace
