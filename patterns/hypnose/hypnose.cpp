// Hypnose: a hypnotic spiral, or concentric rings with the arm slider low, about the picture
// centre. Each colour byte is bright except where its shifted sine is large in magnitude.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Hypnose",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Spiralarm", 1, 0},
                {"Farbe", 1, 10},
                {"Regler 3", 0, 0},
                {"RESTFARBE", 0, 85},
                {"Rotblende", 1, 133},
                {"Gr\xfcnblende", 1, 123},
                {"Blaublende", 1, 133}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// Dark where the sine is large: blend + 256 − |sine|.
int32_t blended(int32_t blend, double sine) {
    const int32_t truncated = static_cast<int32_t>(sine);
    return clampByte(blend + 256 - (truncated < 0 ? -truncated : truncated));
}

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PictureSize picture = pictureSize(context);
    AngleRun run = kNoAngleRun;
    return paintPattern(call, [context, &picture, &run](int32_t x, int32_t y) {
        const PolarPoint point = polarPoint(x, y, picture, run, SquareSum::Real);
        const int32_t arms = slider(context, 0) / 7;
        const double s =
            realSine(static_cast<double>(point.angle * arms) + 500.0 * point.radius) * 0.25;
        // The colour shift goes onto s before its truncation.
        return PatternColour{blended(slider(context, 4), s),
                             blended(slider(context, 5), s + 2 * slider(context, 1)),
                             blended(slider(context, 6), s + 4 * slider(context, 1))};
    });
}

}  // namespace
