// Orgelpfeifen: vertical stripes like a row of organ pipes. A sine across X makes the
// stripes, a shifted sine down Y swells and shrinks them every 1024 rows.
#include "frame/plugin.h"
#include "patterns/pattern.h"
#include "patterns/cartesian_sines.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Orgelpfeifen",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Anzahl", 1, 64},
                {"Struktur", 1, 192},
                {"Maserung", 1, 128},
                {"RESTFARBE", 0, 85},
                {"Rot", 1, 0},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// A slider mapped onto 4 .. 20.
int32_t sliderFactor(int32_t value) { return (3 * value + 192) / 50 + 1; }

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    return paintPattern(call, [context](int32_t x, int32_t y) {
        forceSliders(context, 0, 1);
        const int32_t stripes = sliderFactor(slider(context, 0));
        const int32_t structure = sliderFactor(slider(context, 1));
        const int32_t grain = sliderFactor(slider(context, 2));
        const int32_t product = sineProduct(wrapMul(stripes, x), y);
        const SineBands bands = foldSineProduct<4, 20>(product, structure, grain);
        // Each byte is the mean of two bands.
        return PatternColour{applyChannelOffset((bands.full + bands.positive) / 2, slider(context, 4)),
                             applyChannelOffset((bands.full + bands.negative) / 2, slider(context, 5)),
                             applyChannelOffset((bands.negative + bands.positive) / 2, slider(context, 6))};
    });
}

}  // namespace
