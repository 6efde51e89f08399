// Marslandschaft: a lit relief. The brightness difference of two diagonal neighbours, passed
// through a sine so steep slopes ripple, shades a compressed, brightened copy of the pixel,
// which is then mixed back toward its grey mean and the source colour.
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/pixels.h"
#include "frame/plugin.h"
#include "frame/sine.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Marslandschaft",
    .classWord = 0x100,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Licht", 1, 130},
                {"Struktur", 1, 98},
                {"Helligkeit", 1, 64},
                {"Restfarbe", 1, 255},
                {"Rotausgleich", 1, 128},
                {"Gr\xfcnausgleich", 1, 128},
                {"Blauausgleich", 1, 128}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// The diagonal neighbours lie this many picture pixels away, so from a step of 3 on they
// fall on the sample itself and the relief vanishes.
constexpr int32_t kNeighbourDistance = 2;

int32_t meanOf(const uint8_t* pixel) { return channelMean(pixel[0], pixel[1], pixel[2]); }

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    const PixelGeometry& grid = *call.grid;
    return paintColours(call, [&](const ColourSample& sample) {
        const uint8_t* upperRight = fetchPixel(grid, call.sourcePixels, sample.column, sample.row,
                                               kNeighbourDistance, -kNeighbourDistance);
        const uint8_t* lowerLeft = fetchPixel(grid, call.sourcePixels, sample.column, sample.row,
                                              -kNeighbourDistance, kNeighbourDistance);
        const int32_t slope = meanOf(lowerLeft) - meanOf(upperRight);
        const int32_t sine = fixedSine((slider(context, 1) + 30) * slope / 10);
        const int32_t shade = sine * (slider(context, 0) + 30) / 2000;

        const int32_t gain = slider(context, 2) + 200;
        // Byte 2 is compressed less and lifted more than bytes 0 and 1.
        const int32_t e[3] = {clampByte(((sample.p0 - 128) / 2 + shade + 110) * gain / 200),
                              clampByte(((sample.p1 - 128) / 2 + shade + 110) * gain / 200),
                              clampByte(((2 * sample.p2 - 256) / 3 + shade + 138) * gain / 200)};
        const int32_t mean = (e[0] + e[1] + e[2]) / 3;
        const int32_t kept = slider(context, 3);
        return eachChannel(sample, [&](int k, const CentreBytes& p) {
            const int32_t mixed = ((e[k] - mean) * kept / 256 + kept * p[k] / 256 + mean) / 2;
            return clampByte(mixed * slider(context, 4 + k) / 128);
        });
    });
}

}  // namespace
