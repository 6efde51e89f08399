// Scherenschnitt: a paper silhouette, a round window in the middle and around it the
// interference of four sets of rings, one about each corner of the coordinate frame.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "patterns/polar.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Scherenschnitt",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Muster", 1, 85},
                {"Feinheit", 1, 170},
                {"Breite", 0, 85},
                {"Randbreite", 1, 170},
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
    // Disc and threshold use the sliders as they stand before the forcing.
    const int32_t rd = sliderShare(halfExtent(pic), slider(context, 3));
    const int32_t threshold = slider(context, 4) * 60 / 255 + 100;
    forceSlider(context, 0);
    return discFrame(
        *grid, mask, pic, rd, [context, &picture, threshold](const MaskSample& sample, int32_t) {
            // The corners sit at (0, 0) and (W, H) of the coordinates, not of the picture.
            const auto ring = [context](int32_t xc, int32_t yc) {
                return cornerRing(xc, yc, slider(context, 1), slider(context, 3),
                                  slider(context, 0));
            };
            const int32_t left = sample.x, right = wrapSub(picture.width, sample.x);
            const int32_t top = sample.y, bottom = wrapSub(picture.height, sample.y);
            const int32_t mean =
                (ring(right, bottom) + ring(right, top) + ring(left, bottom) + ring(left, top)) / 4;
            return 256 - wrapAbs(mean) > threshold ? kPictureShows : kBorderCovers;
        });
}

}  // namespace
