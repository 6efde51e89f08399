// Jugendstil: flowing ornaments in a band along the edges, two nested sine waves over the
// sample's coordinates passed through one more sine.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/sine.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Jugendstil",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"horizontale Dehnung", 1, 85},
                {"vertikale Dehnung", 1, 85},
                {"Struktur", 1, 85},
                {"Randbreite", 1, 85},
                {"Breite", 1, 85},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// The sine of a coordinate stretched by a slider: fixedSine(S × c / 50).
int32_t stretchedSine(int32_t sliderByte, int32_t coordinate) {
    return fixedSine(wrapMul(sliderByte, coordinate) / 50);
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    // Band and threshold use the sliders as they stand before the forcing.
    const int32_t bw = sliderShare(halfExtent(pic), slider(context, 3));
    const int32_t threshold = slider(context, 4);
    forceSliders(context, 0, 6);   // all seven, the shadow sliders too
    return bandFrame(*grid, mask, pic, bw, Rim::Fixed,
                     [context, threshold](const MaskSample& sample, int32_t) {
                         const int32_t x = sample.x, y = sample.y;
                         const int32_t p = fixedSine(stretchedSine(slider(context, 1), y) +
                                                     stretchedSine(slider(context, 0), x)) *
                                           40 / 125;
                         const int32_t q = fixedSine(stretchedSine(slider(context, 2), x) +
                                                     stretchedSine(slider(context, 0), y)) /
                                           2;
                         const int32_t g = wrapAbs(fixedSineShifted(wrapAbs(q) + wrapAbs(p)) / 5);
                         return 256 - g > threshold ? kPictureShows : kBorderCovers;
                     });
}

}  // namespace
