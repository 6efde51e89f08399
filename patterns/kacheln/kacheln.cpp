// Kacheln: a grid of tiles. A sine across X times a shifted sine down Y makes cells of
// 1024 / k0 columns by 1024 / k1 rows; each byte shows one of the three bands.
#include "frame/plugin.h"
#include "patterns/pattern.h"
#include "patterns/cartesian_sines.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Kacheln",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"H\xf6he", 1, 100},
                {"Breite", 1, 100},
                {"BLAU", 0, 1},
                {"RESTFARBE", 0, 85},
                {"Rot", 1, 43},
                {"Gr\xfcn", 1, 86},
                {"Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// A slider mapped onto 1 .. 6.
int32_t cellFrequency(int32_t value) { return value / 50 + 1; }

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    return paintPattern(call, [context](int32_t x, int32_t y) {
        forceSliders(context, 0, 1);
        const int32_t across = cellFrequency(slider(context, 0));
        const int32_t down = cellFrequency(slider(context, 1));
        const int32_t product = sineProduct(wrapMul(across, x), wrapMul(down, y));
        const SineBands bands = foldSineProduct<1, 6>(product, across, across);
        return PatternColour{applyChannelOffset(bands.full, slider(context, 4)),
                             applyChannelOffset(bands.negative, slider(context, 5)),
                             applyChannelOffset(bands.positive, slider(context, 6))};
    });
}

}  // namespace
