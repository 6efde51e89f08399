// Comic: the picture shows only through up to 51 round holes of random size and place,
// seeded from a slider, so equal sliders give the same holes on every call.
#include <algorithm>
#include <cstdint>

#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/random.h"
#include "frame/values.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Comic",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Anzahl", 1, 142},
                {"Variation", 1, 179},
                {"ANZAHL", 0, 75},
                {"ROTATION", 0, 237},
                {"ECKEN", 0, 42},
                {"Schattenst\xe4rke", 1, 100},
                {"Schattentiefe", 1, 100}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// The largest count the disc slider gives.
constexpr int32_t kMaxDiscs = 255 / 5;
// Just below 1/32767, so the largest draw stays one short of the largest radius.
constexpr float kInverseRandMax = 3.0518509447574615e-05f;

struct Disc {
    int32_t cx, cy, radiusSquared;
};

int32_t discCount(const HostContext* context) { return slider(context, 0) / 5; }

// A centre `radius` in from both ends of the side first … end, placed by one draw.
int32_t discCentre(int32_t first, int32_t end, int32_t radius) {
    const int32_t span = wrapSub(wrapSub(end, first), 2 * radius);
    return wrapAdd(wrapAdd(first, radius), wrapMul(span, kuv::rand()) / 32767);
}

// Exact in 64 bits: a sample 46,341 pixels from a centre would wrap a 32-bit sum.
bool insideDisc(const Disc& disc, int32_t x, int32_t y) {
    const int64_t dx = int64_t{x} - disc.cx, dy = int64_t{y} - disc.cy;
    const uint64_t squares = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    return squares < static_cast<uint64_t>(disc.radiusSquared);
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const int32_t longerSide = std::max(pic.bottom - pic.top, pic.right - pic.left);
    const float maxRadius = static_cast<float>(longerSide / 4);

    kuv::srand(slider(context, 1));
    Disc discs[kMaxDiscs]{};
    for (int32_t k = 0; k < discCount(context); ++k) {
        const double scaled = static_cast<double>(kuv::rand()) * static_cast<double>(maxRadius);
        const int32_t radius = static_cast<int32_t>(scaled * static_cast<double>(kInverseRandMax));
        const int32_t cx = discCentre(pic.left, pic.right, radius);
        const int32_t cy = discCentre(pic.top, pic.bottom, radius);
        discs[k] = {cx, cy, radius * radius};
    }

    return maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        for (int32_t k = 0; k < discCount(context); ++k)
            if (insideDisc(discs[k], sample.x, sample.y)) return kPictureShows;
        return kBorderCovers;
    });
}

}  // namespace
