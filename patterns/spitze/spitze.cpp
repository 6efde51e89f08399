// Spitze: bright lobes fanning out from the picture centre like a lace doily, turned by one
// slider and modulated by a slower wave round the circle. Every ray has one colour.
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

// The colour of one angle step, from sliders 0, 1, 2, 4, 5 and 6 in that order.
PatternColour rayColour(int32_t angle, const std::array<int32_t, 6>& sliders) {
    const int32_t lobes = (sliders[1] + 30) / 20;
    const double lobeAngle =
        static_cast<double>(lobes * angle) + static_cast<double>(4 * sliders[0]) + 1021.0;
    const int32_t quarter = static_cast<int32_t>(realSine(lobeAngle) * 0.25);
    const int32_t magnitude = quarter < 0 ? -quarter : quarter;
    const int32_t lobe = magnitude > 255 ? 255 : magnitude;   // the sine's peaks would give 256
    const double waveAngle = static_cast<double>(sliders[2] * angle) * 0.05;
    const int32_t v = static_cast<int32_t>(realSineShifted(waveAngle) * lobe * 0.0009765625);
    return PatternColour{applyChannelOffset(v, sliders[3]), applyChannelOffset(v, sliders[4]),
                         applyChannelOffset(v, sliders[5])};
}

KUV_REALIGNS_STACK int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PictureSize picture = pictureSize(context);
    // Every ray has one colour: each angle step's is worked out once for the slider bytes.
    KeptSliders kept = keptSliders<0, 1, 2, 4, 5, 6>();
    LazyTable<PatternColour, 1024> rays;
    AngleRun run = kNoAngleRun;
    return paintPattern(call, [&](int32_t x, int32_t y) {
        forceSliders(context, 0, 1);
        const CentreOffset offset = centreOffset(x, y, picture);
        const int32_t angle = followAngle(run, offset.dx, offset.dy);
        if (slidersChanged(context, kept)) forget(rays);
        return lookUp(rays, angle, [&] { return rayColour(angle, kept.values); });
    });
}

}  // namespace
