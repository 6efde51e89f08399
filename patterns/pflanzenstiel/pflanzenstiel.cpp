// Pflanzenstiel: a rosette about the picture centre, lobes round the centre crossed by
// concentric rings, folded into one grey value that each colour slider lifts.
#include <array>

#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"
#include "patterns/slider_cache.h"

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

// The colour of one value of the lobes and rings, 0 .. 260, from sliders 4, 5 and 6.
PatternColour ringColour(int32_t a, const std::array<int32_t, 3>& sliders) {
    // Negative except for a in 257 .. 260.
    const int32_t grey = (a - 256) * fixedSineShifted(10) % 255;
    return PatternColour{lifted(grey, sliders[0]), lifted(grey, sliders[1]), lifted(grey, sliders[2])};
}

KUV_REALIGNS_STACK int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSliders(context, 0, 1);
    const PictureSize picture = pictureSize(context);
    AngleRun run = kNoAngleRun;
    KeptSliders kept = keptSliders<4, 5, 6>();
    LazyTable<PatternColour, 261> colours;
    return paintPattern(call, [&](int32_t x, int32_t y) {
        const PolarPoint point = polarPoint(x, y, picture, run);
        const int32_t lobes = (slider(context, 0) + 30) / 20;
        const int32_t a = lobeRings(point.angle, point.radius, lobes, slider(context, 1));
        if (slidersChanged(context, kept)) forget(colours);
        return lookUp(colours, static_cast<size_t>(a), [&] { return ringColour(a, kept.values); });
    });
}

}  // namespace
