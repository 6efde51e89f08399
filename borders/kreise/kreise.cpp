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

struct Memo {
    int32_t input, sliderByte, value;
};

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const PictureSize picture = pictureSize(context);
    const int32_t rd = sliderShare(halfExtent(pic), slider(context, 3));
    forceSliders(context, 0, 1);   // the rings divide by S1; S0 is forced with it
    AngleRun angles = kNoAngleRun;   // neighbours on a row mostly share angle and radius
    // Each factor is kept while its inputs stay the same.
    Memo lobe{-1, -1, 0}, ring{-1, -1, 0};
    return discFrame(*grid, mask, pic, rd, [&](const MaskSample& sample, int32_t) {
        const PolarPoint point = polarPoint(sample.x, sample.y, picture, angles);
        const int32_t s0 = slider(context, 0), s1 = slider(context, 1);
        if (lobe.input != point.angle || lobe.sliderByte != s0) lobe = {point.angle, s0, lobeOf(point.angle, s0)};
        if (ring.input != point.radius || ring.sliderByte != s1) ring = {point.radius, s1, ringOf(point.radius, s1)};
        return lobeTimesRing(lobe.value, ring.value) < slider(context, 2) ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
