// Zuckerguß: icing over the picture's edges, fading toward the inside over a soft ramp whose
// depth wobbles with two sine waves along the diagonal. The one border with graded mask
// values between 0 and 255.
#include <cstdint>

#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/sine.h"
#include "frame/values.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Zuckergu\xdf",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Frequenz", 1, 128},
                {"Randbreite", 1, 128},
                {"ANZAHL", 0, 75},
                {"ROTATION", 0, 237},
                {"ECKEN", 0, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// Where the ramp starts, in units of the steepness factor.
constexpr double kRampDepth = 2000.0;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    // The factors divide by both.
    forceSlider(context, 0);
    forceSlider(context, 1);
    const double fa = 5000 / slider(context, 0);
    const double fb = 2000 / slider(context, 0);
    const double fc = 5000 / slider(context, 1);
    const BorderPicture pic = borderPicture(context);
    return maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        const double dx = wrapSub(sample.x, pic.left), dy = wrapSub(sample.y, pic.top);
        const int32_t d = edgeDistance(pic, sample.x, sample.y);
        const int32_t a = truncateAngle(fa * dx + fa * dy);
        const int32_t b = truncateAngle(fb * dx + fb * dy);
        const int32_t s = fixedSine(b) + fixedSineShifted(a);
        return clampByteFromDouble(s + d * fc - kRampDepth);
    });
}

}  // namespace
