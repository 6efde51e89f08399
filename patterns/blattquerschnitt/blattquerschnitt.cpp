// Blattquerschnitt: something like the cross-section of a leaf. Six sines of the
// coordinates, scaled to the picture's sides, add up to a phase whose sine, folded a little
// above 256, drives byte 0 fully and bytes 1 and 2 at half strength.
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Blattquerschnitt",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Winkel", 1, 128},
                {"Struktur", 1, 128},
                {"Dichte", 1, 128},
                {"Variation", 1, 128},
                {"Rot", 1, 107},
                {"Gr\xfcn", 1, 149},
                {"Blau", 1, 192}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// coordinate × steps / side: the pattern spans `steps` angle steps across the side.
int32_t scaled(int32_t coordinate, int32_t steps, int32_t side) {
    return wrapDiv(wrapMul(steps, coordinate), side);
}

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    forceSlider(context, 0);
    const int32_t slope = slider(context, 0) / 80;
    const int32_t phaseFactor = (slider(context, 1) + 100) / 50;
    const PictureSize picture = pictureSize(context);
    // The scales divide by the picture's sides; a flat picture has nothing to paint.
    if (picture.width == 0 || picture.height == 0) return 0;
    const int32_t width = picture.width, height = picture.height;
    // The terms down Y change from row to row only.
    struct RowTerms {
        int32_t y, lY, hY;
    };
    const auto rowTerms = [height](int32_t y) {
        return RowTerms{y, scaled(y, 4000, height) / 2, scaled(y, 12000, height) / 2};
    };
    RowTerms row = rowTerms(call.grid->rows > 0 ? call.grid->yCoords[0] : 0);
    return paintPattern(call, [=, &row](int32_t x, int32_t y) {
        forceSliders(context, 0, 2);
        if (y != row.y) row = rowTerms(y);
        const int32_t mX = scaled(x, 4000, width);
        const int32_t dX = scaled(x, 12000, width);
        const int32_t lY = row.lY, hY = row.hY;
        const int32_t density = slider(context, 2);
        const int32_t phase = fixedSine(wrapAdd(mX, wrapMul(density, hY) / 120)) / 12 +
                              fixedSine(wrapAdd(mX, wrapMul(density, lY) / 120)) / 12 +
                              fixedSineShifted(wrapAdd(wrapMul(slope, mX), lY)) / 12 +
                              fixedSineShifted(wrapAdd(wrapMul(slope, dX), hY)) / 12 +
                              fixedSine(mX) / 12 + fixedSine(dX) / 12 + 256;
        const int32_t value = fixedSine(phaseFactor * phase) % (256 + slider(context, 3) / 25);
        return PatternColour{applyChannelOffset(value, slider(context, 4)),
                             applyChannelOffset(value / 2, slider(context, 5)),
                             applyChannelOffset(value / 2, slider(context, 6))};
    });
}

}  // namespace
