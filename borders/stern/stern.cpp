// Stern: a star-shaped lace in a band along the edges, rings about the centre bent by
// seven-, four- and twelve-fold lobes of the angle.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "patterns/polar.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Stern",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Zoom", 1, 85},
                {"Struktur", 1, 170},
                {"Amplitude", 1, 85},
                {"Randbreite", 1, 85},
                {"Breite", 1, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const PictureSize picture = pictureSize(context);
    // Band and threshold use the sliders as they stand before the forcing.
    const int32_t bw = sliderShare(halfExtent(pic), slider(context, 3));
    const int32_t threshold = slider(context, 4);
    forceSliders(context, 0, 3);   // the wave divides by S0 .. S2
    AngleRun run = kNoAngleRun;   // neighbours on a row mostly share their angle
    return bandFrame(*grid, mask, pic, bw, Rim::Fixed,
                     [context, &picture, &run, threshold](const MaskSample& sample, int32_t) {
                         const PolarPoint point = polarPoint(sample.x, sample.y, picture, run);
                         const int32_t w =
                             harmonicWave(point.angle, point.radius, slider(context, 0),
                                          slider(context, 1), slider(context, 2));
                         return 256 - w > threshold ? kPictureShows : kBorderCovers;
                     });
}

}  // namespace
