// Linien: stripes parallel to the edges in a band along them, like the rings of a square
// target; beyond the band the picture shows.
#include "borders/mask_frame.h"
#include "frame/plugin.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Linien",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Zoom", 1, 128},
                {"Anzahl", 1, 128},
                {"Breite", 0, 85},
                {"Randbreite", 0, 170},
                {"ECKEN", 0, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    // The band follows the shorter side, unlike the other edge bands.
    const int32_t bw = sliderShare(shorterHalfExtent(pic), slider(context, 0));
    const int32_t period = 50 * bw / (slider(context, 1) + 1);
    return bandFrame(*grid, mask, pic, bw, Rim::None, [period](const MaskSample&, int32_t d) {
        // A band too narrow for one stripe has none and shows the picture, as a period of 1
        // would; the band of a turned-over rectangle can have a period of -1.
        if (period == 0) return kPictureShows;
        return wrapRem(d, period) <= period / 2 ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
