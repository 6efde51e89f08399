// Mondspiegelung: brightness bands of the softened picture; odd bands show the unsoftened
// source mirrored about the picture's vertical centre line.
#include "colours/colour_steps.h"
#include "frame/plugin.h"

namespace {
// Softens each sample, reduces it to one weighted brightness and cuts that into numbered bands
// whose parity picks the output. Even bands keep the softened colour, odd ones fetch a raw pixel
// from the same row across the centre line. Either way the unsoftened centre bytes go along as the
// second colour.
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Mondspiegelung",
    .classWord = 0x9A8,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::Strip,
    .stepping = Stepping::Strips,
    .sliders = {{"Komplexit\xe4t", 1, 128},
                {"Struktur", 1, 128},
                {"Gl\xe4tte", 1, 128},
                {"Ausgleich", 1, 128},
                {"Verschiebung", 1, 128},
                {"Schattentiefe", 0, 100},
                {"Schattenst\xe4rke", 0, 100}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PixelGeometry& grid = *call.grid;
    const PictureSize picture = pictureSize(context);
    const int32_t centreLine = picture.left + picture.width / 2;
    return paintColours(call, [&](const ColourSample& sample) {
        const int32_t x = grid.xCoords[sample.column];
        const BlurredPixel a = crossBlurBySlider(call, sample, 0);
        // Weights and band divisor, forced at every sample once its blur is done.
        forceSliders(context, 1, 4);
        // Equal channels give that same value whatever the weights, which must not add up to zero.
        const int32_t band = (a.a0 * slider(context, 1) + a.a1 * slider(context, 2) +
                              a.a2 * slider(context, 3)) /
                             (slider(context, 1) + slider(context, 2) + slider(context, 3));
        // With the slider at 128, brightness 95 gives 1900 / 128 = 14, even, and 96 gives 1920 /
        // 128 = 15, odd and so mirrored.
        const int32_t bandNumber = band * 20 / slider(context, 4);
        if (bandNumber % 2 == 0)
            return ColourResult{a.a0, a.a1, a.a2, sample.p0, sample.p1, sample.p2};
        // The offset takes x to 2 * centreLine - x: with the centre at 50, x = 10 moves by 80 to
        // 90.
        const uint8_t* mirror = fetchPixel(grid, call.sourcePixels, sample.column, sample.row,
                                           wrapMul(2, wrapSub(centreLine, x)), 0);
        return ColourResult{mirror[0], mirror[1], mirror[2], sample.p0, sample.p1, sample.p2};
    });
}

}  // namespace
