// Milchglas: frosted glass. The softened picture, in which random samples show an unsoftened
// source pixel from a random place nearby.
#include "colours/colour_steps.h"
#include "frame/plugin.h"
#include "frame/random.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Milchglas",
    .classWord = 0x980,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Weichzeichner", 1, 0},
                {"Ortsst\xf6rung", 1, 0},
                {"Gewichtung", 1, 128},
                {"ROTATION", 0, 237},
                {"ECKEN", 0, 42},
                {"SCHATTENTIEFE", 0, 100},
                {"SCHATTENSTAERKE", 0, 100}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PixelGeometry& grid = *call.grid;
    return paintColours(call, [&](const ColourSample& sample) {
        const BlurredPixel a = crossBlurBySlider(call, sample, 0);
        const int32_t threshold = slider(context, 2) * 32767 / 255;
        // One draw decides; a scattered sample draws its offsets after it, x before y.
        if (kuv::rand() > threshold)
            return ColourResult{a.a0, a.a1, a.a2, sample.p0, sample.p1, sample.p2};
        const int32_t reach = slider(context, 1) / 18;
        const int32_t dx = randomInRange(-reach, reach);
        const int32_t dy = randomInRange(-reach, reach);
        const uint8_t* scattered =
            fetchPixel(grid, call.sourcePixels, sample.column, sample.row, dx, dy);
        return ColourResult{scattered[0], scattered[1], scattered[2],
                            sample.p0,    sample.p1,    sample.p2};
    });
}

}  // namespace
