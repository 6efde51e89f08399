// Comic: the picture shows only through up to 51 round holes of random size and place,
// seeded from a slider, so equal sliders give the same holes on every call.
#include <algorithm>
#include <cmath>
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

// The part of a disc's row that lies inside it: x from `first` to first + span. Exact in
// 64 bits, as a sample 46,341 pixels from a centre would wrap a 32-bit sum.
struct DiscChord {
    int32_t disc;
    int64_t first;
    uint64_t span;
};

// The largest h with h² ≤ n.
uint64_t integerRoot(uint64_t n) {
    uint64_t h = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (h * h > n) --h;
    while ((h + 1) * (h + 1) <= n) ++h;
    return h;
}

// The chords of the discs that reach row y, in disc order; the others hold no sample of it.
int32_t rowChords(const Disc* discs, int32_t count, int32_t y, DiscChord* chords) {
    int32_t found = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int64_t dy = int64_t{y} - discs[k].cy;
        const uint64_t rowSquare = static_cast<uint64_t>(dy * dy);
        const uint64_t radiusSquared = static_cast<uint64_t>(discs[k].radiusSquared);
        // Inside where dx² + dy² < r², so where dx² ≤ r² − dy² − 1.
        if (rowSquare >= radiusSquared) continue;
        const uint64_t h = integerRoot(radiusSquared - rowSquare - 1);
        chords[found++] = {k, int64_t{discs[k].cx} - static_cast<int64_t>(h), 2 * h};
    }
    return found;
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

    DiscChord chords[kMaxDiscs];
    int32_t chordCount = 0;
    return maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        if (sample.column == 0) chordCount = rowChords(discs, kMaxDiscs, sample.y, chords);
        // The count as it stands at this sample; the discs beyond it are left out.
        const int32_t count = discCount(context);
        for (int32_t c = 0; c < chordCount && chords[c].disc < count; ++c)
            if (static_cast<uint64_t>(sample.x - chords[c].first) <= chords[c].span)
                return kPictureShows;
        return kBorderCovers;
    });
}

}  // namespace
