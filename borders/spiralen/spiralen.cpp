// Spiralen: a round window in the middle, and spiral arms winding out from it to the edges.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/sine.h"
#include "patterns/polar.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Spiralen",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Winkel", 1, 85},
                {"Anzahl", 1, 170},
                {"Breite", 1, 85},
                {"Randbreite", 1, 170},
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
    forceSlider(context, 0);   // the winding divides by it
    AngleRun run = kNoAngleRun;   // neighbours on a row mostly share their angle
    return discFrame(*grid, mask, pic, rd, [context, &picture, &run](const MaskSample& sample, int32_t) {
        const PolarPoint point = polarPoint(sample.x, sample.y, picture, run);
        const int32_t arms = slider(context, 1) / 7;
        const int32_t v = fixedSine(
            wrapAdd(wrapMul(arms, point.angle), wrapMul(500, point.radius) / slider(context, 0)));
        // No limit at the sine's peaks: there 256 - 256 covers the sample for every S2.
        return 256 - wrapAbs(v / 4) > slider(context, 2) ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
