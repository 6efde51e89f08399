// Wachsdecke: a waxed tablecloth. Three sine products of their own frequency add into one
// value, which each byte folds by a band width of its own, centred on 128.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/cartesian_sines.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Wachsdecke",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Muster", 1, 51},
                {"Gr\xf6\xdf" "e", 1, 51},
                {"Struktur", 1, 85},
                {"DRUCK 4", 0, 128},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 140}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// A shifted sine down Y, its frequency stretched by numerator / denominator, times a sine
// across X; both angles wrap for coordinates far from the origin.
int32_t waxTerm(int32_t x, int32_t y, int32_t frequency, int32_t numerator, int32_t denominator) {
    return sineProduct(wrapMul(x, frequency), wrapMul(wrapMul(y, frequency), numerator) / denominator) / 3000;
}

int32_t band(int32_t value, int32_t width) { return clampByte(value % width + 128); }

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintPattern(call, [context](int32_t x, int32_t y) {
        forceSliders(context, 0, 2);
        const int32_t value = waxTerm(x, y, slider(context, 0), 3, 2) + waxTerm(x, y, slider(context, 1), 4, 3) +
                              waxTerm(x, y, slider(context, 2), 4, 3);
        return PatternColour{applyChannelOffset(band(value, 200), slider(context, 4)),
                             applyChannelOffset(band(value, 250), slider(context, 5)),
                             applyChannelOffset(band(value, 300), slider(context, 6))};
    });
}

}  // namespace
