// Benzin auf Wasser: the iridescent bands of oil on water. A wave field scaled by 40 is
// divided by each colour slider, so the three bytes run through their bands at different
// rates, and a slow swell is added before the last sine.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/cartesian_sines.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Benzin auf Wasser",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Dehnen horizontal", 1, 128},
                {"Dehnen vertikal", 1, 128},
                {"Amplitude", 1, 128},
                {"Frequenz", 1, 128},
                {"Farbschicht Rot", 1, 64},
                {"Farbschicht Gr\xfcn", 1, 128},
                {"Farbschicht Blau", 1, 64}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// One colour layer: the wave divided by the layer's slider, lifted by the swell.
int32_t layer(int32_t wave, int32_t swell, int32_t layerSlider) {
    return clampByte(wrapAbs(fixedSineShifted(wrapAbs(wave / layerSlider) + swell) / 5));
}

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    return paintPattern(call, [context](int32_t x, int32_t y) {
        forceSliders(context, 0, 6);
        const int32_t wave = 40 * fixedSineShifted(fixedSineShifted(scaledAngle(slider(context, 1), y, 50)) +
                                                   fixedSine(scaledAngle(slider(context, 0), x, 50)));
        const int32_t swell = wrapAbs(fixedSine(fixedSineShifted(scaledAngle(slider(context, 2), x, 50)) +
                                                fixedSine(scaledAngle(slider(context, 3), y, 50))) /
                                      2);
        return PatternColour{layer(wave, swell, slider(context, 4)), layer(wave, swell, slider(context, 5)),
                             layer(wave, swell, slider(context, 6))};
    });
}

}  // namespace
