// Supernova: a grey burst about the picture centre, rings broken by three angular harmonics,
// tinted per colour byte.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Supernova",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Zoom", 1, 128},
                {"Struktur", 1, 64},
                {"Amplitude", 1, 192},
                {"Variation", 1, 64},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 0},
                {"Blau", 1, 64}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PictureSize picture = pictureSize(context);
    // The angle is folded by the longer side; a picture without a positive side has none.
    const int32_t longerSide = picture.width > picture.height ? picture.width : picture.height;
    if (longerSide <= 0) return 0;
    AngleRun run = kNoAngleRun;
    return paintPattern(call, [context, &picture, longerSide, &run](int32_t x, int32_t y) {
        forceSliders(context, 0, 2);   // the harmonics divide by them
        const PolarPoint point = polarPoint(x, y, picture, run);
        const int32_t variation = slider(context, 3) - 10;
        const int32_t factor = fixedSineShifted(variation > 0 ? variation : 0);
        const int32_t w = factor * point.angle % longerSide;
        const int32_t grey = harmonicWave(w, point.radius, slider(context, 0), slider(context, 1),
                                          slider(context, 2));
        return PatternColour{applyChannelOffset(grey, slider(context, 4)),
                             applyChannelOffset(grey, slider(context, 5)),
                             applyChannelOffset(grey, slider(context, 6))};
    });
}

}  // namespace
