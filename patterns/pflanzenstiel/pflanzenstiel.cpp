// Pflanzenstiel: a rosette about the picture centre, lobes round the centre crossed by
// concentric rings, folded into one grey value that each colour slider lifts.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Pflanzenstiel",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Strahlenzahl", 1, 128},
                {"Kreiszahl", 1, 128},
                {"Variation", 0, 10},
                {"RESTFARBE", 0, 85},
                {"Rot", 1, 64},
                {"Gr\xfcn", 1, 85},
                {"Blau", 1, 64}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// The colour slider is added twice over, without the usual -256.
int32_t lifted(int32_t grey, int32_t slider) { return clampByte(grey + 2 * slider); }

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSliders(context, 0, 1);
    const PictureSize picture = pictureSize(context);
    const int32_t foldFactor = fixedSineShifted(10);
    return paintPattern(call, [context, &picture, foldFactor](int32_t x, int32_t y) {
        const PolarPoint point = polarPoint(x, y, picture);
        const int32_t lobes = (slider(context, 0) + 30) / 20;
        const int32_t a = lobeRings(point.angle, point.radius, lobes, slider(context, 1));
        // Negative except for a in 257 .. 260.
        const int32_t grey = (a - 256) * foldFactor % 255;
        return PatternColour{lifted(grey, slider(context, 4)), lifted(grey, slider(context, 5)),
                             lifted(grey, slider(context, 6))};
    });
}

}  // namespace
