// Sinus: wavy lines in a band along the edges, a sine of the row bent by a sine of the column
// and weighted by a fast-changing texture of both coordinates.
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/sine.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Sinus",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Frequenz", 1, 192},
                {"Amplitude", 1, 85},
                {"Muster", 1, 128},
                {"Breite", 1, 128},
                {"Randbreite", 1, 64},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const int32_t bw = sliderShare(halfExtent(pic), slider(context, 4));
    forceSliders(context, 0, 2);   // the wave and the texture divide by them
    return bandFrame(
        *grid, mask, pic, bw, Rim::Fixed, [context](const MaskSample& sample, int32_t) {
            const int32_t x = sample.x, y = sample.y;
            const int32_t a = fixedSine(wrapMul(slider(context, 0), x) / 20);
            const int32_t b = fixedSine(wrapAdd(wrapMul(10, y), 10 * a / slider(context, 1)));
            // The texture wraps at 32 bits already on ordinary pictures; the wrapped value is used.
            const int32_t texture =
                wrapMul(wrapMul(wrapAdd(wrapMul(y, wrapAdd(y, 200)), 1000), wrapAdd(y, 500)),
                        wrapAdd(x, 500));
            const int32_t m = wrapAbs(texture / slider(context, 2) / 50) % 256;
            const int32_t level = wrapAbs(b / 4) * m / 256 + 2 * (slider(context, 3) / 4) - 128;
            return 256 - clampByte(level) > 230 ? kPictureShows : kBorderCovers;
        });
}

}  // namespace
