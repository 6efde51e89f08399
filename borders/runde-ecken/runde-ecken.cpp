// Runde Ecken: the picture shows inside a rectangle inset by a border width, its corners cut
// along quarter ellipses whose radii two sliders set.
#include <algorithm>
#include <cstdint>

#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/values.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Runde Ecken",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Horizontal", 1, 128},
                {"Vertikal", 1, 128},
                {"Randbreite", 1, 0},
                {"ROTATION", 0, 237},
                {"ECKEN", 0, 42},
                {"Schattenst\xe4rke", 1, 100},
                {"Schattentiefe", 1, 100}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

struct Corners {
    int32_t border;      // bw
    int32_t rx, ry;
    float rx2, ry2;      // the squared radii, held in single precision
};

Corners corners(const HostContext* context, const BorderPicture& pic) {
    const int32_t border = slider(context, 2) * shorterHalfExtent(pic) / 255;
    const int32_t rx = slider(context, 0) * (halfWidth(pic) - border) / 255;
    const int32_t ry = slider(context, 1) * (halfHeight(pic) - border) / 255;
    // A reversed rectangle can make a radius wider than 16 bits: its square wraps.
    return {border, rx, ry, static_cast<float>(wrapMul(rx, rx)), static_cast<float>(wrapMul(ry, ry))};
}

bool insideCorner(const Corners& c, int32_t dx, int32_t dy) {
    if (dx <= c.border || dy <= c.border) return false;
    if (dy >= c.ry + c.border || dx >= c.rx + c.border) return true;
    // Here rx and ry are at least 1; u and v are exact in double.
    const double u = c.rx + c.border - dx, v = c.ry + c.border - dy;
    return u * u / static_cast<double>(c.rx2) + v * v / static_cast<double>(c.ry2) <= 1.0;
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    // The radii scale with both sliders.
    forceSlider(context, 0);
    forceSlider(context, 1);
    const BorderPicture pic = borderPicture(context);
    const Corners c = corners(context, pic);
    return maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        const int32_t dy = std::min(wrapSub(sample.y, pic.top), wrapSub(pic.bottom, sample.y));
        const int32_t dx = std::min(wrapSub(sample.x, pic.left), wrapSub(pic.right, sample.x));
        return insideCorner(c, dx, dy) ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
