// Kreise: a round window in the middle, and rings about it cut into segments out to the edges.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "patterns/polar.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Kreise",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Unterteilungen", 1, 43},
                {"Kreise", 1, 85},
                {"Breite", 1, 128},
                {"Randbreite", 1, 85},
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
    const PictureSize picture = pictureSize(context);
    const int32_t rd = sliderShare(halfExtent(pic), slider(context, 3));
    forceSliders(context, 0, 1);   // the rings divide by S1; S0 is forced with it
    AngleRun angles = kNoAngleRun;   // neighbours on a row mostly share their angle
    return discFrame(*grid, mask, pic, rd, [&](const MaskSample& sample, int32_t) {
        const PolarPoint point = polarPoint(sample.x, sample.y, picture, angles);
        const int32_t q =
            lobeRings(point.angle, point.radius, slider(context, 0), slider(context, 1));
        return q < slider(context, 2) ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
