// Spitze: bright lobes fanning out from the picture centre like a lace doily, turned by one
// slider and modulated by a slower wave round the circle. Every ray has one colour.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Spitze",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Drehung", 1, 0},
                {"Anzahl", 1, 51},
                {"Variation", 1, 0},
                {"DRUCK 4", 0, 128},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 86},
                {"Blau", 1, 43}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PictureSize picture = pictureSize(context);
    return paintPattern(call, [context, &picture](int32_t x, int32_t y) {
        forceSliders(context, 0, 1);
        const int32_t angle = polarPoint(x, y, picture).angle;
        const int32_t lobes = (slider(context, 1) + 30) / 20;
        const double lobeAngle =
            static_cast<double>(lobes * angle) + static_cast<double>(4 * slider(context, 0)) + 1021.0;
        const int32_t quarter = static_cast<int32_t>(realSine(lobeAngle) * 0.25);
        const int32_t magnitude = quarter < 0 ? -quarter : quarter;
        const int32_t lobe = magnitude > 255 ? 255 : magnitude;   // the sine's peaks would give 256
        const double waveAngle = static_cast<double>(slider(context, 2) * angle) * 0.05;
        const int32_t v = static_cast<int32_t>(realSineShifted(waveAngle) * lobe * 0.0009765625);
        return PatternColour{applyChannelOffset(v, slider(context, 4)),
                             applyChannelOffset(v, slider(context, 5)),
                             applyChannelOffset(v, slider(context, 6))};
    });
}

}  // namespace
