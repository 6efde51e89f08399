// Schuppenpanzer: three families of rings about three corners of the coordinate frame,
// overlapping like scale armour; each colour byte is the mean of two of them.
#include "frame/plugin.h"
#include "patterns/pattern.h"
#include "patterns/polar.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Schuppenpanzer",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Faktor 1", 1, 64},
                {"Faktor 2", 1, 128},
                {"Faktor 3", 1, 128},
                {"RESTFARBE", 0, 64},
                {"Rot", 1, 64},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 64}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    const PictureSize picture = pictureSize(context);
    return paintPattern(call, [context, &picture](int32_t x, int32_t y) {
        // The corners sit at (0, 0), (W, 0) and (0, H) of the coordinates, not of the picture.
        const auto ring = [context](int32_t xc, int32_t yc) {
            return cornerRing(xc, yc, slider(context, 1), slider(context, 2), slider(context, 0));
        };
        const int32_t topLeft = ring(x, y);
        const int32_t topRight = ring(wrapSub(picture.width, x), y);
        const int32_t bottomLeft = ring(x, wrapSub(picture.height, y));
        return PatternColour{applyChannelOffset((topLeft + topRight) / 2, slider(context, 4)),
                             applyChannelOffset((topLeft + bottomLeft) / 2, slider(context, 5)),
                             applyChannelOffset((topRight + bottomLeft) / 2, slider(context, 6))};
    });
}

}  // namespace
