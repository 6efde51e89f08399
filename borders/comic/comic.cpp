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

// The largest h with h² ≤ n.
uint64_t integerRoot(uint64_t n) {
    uint64_t h = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (h * h > n) --h;
    while ((h + 1) * (h + 1) <= n) ++h;
    return h;
}

// Where a row lies inside some of the first `discs` discs: separate spans of x, in order.
// Exact in 64 bits, as a sample 46,341 pixels from a centre would wrap a 32-bit sum.
struct RowSpans {
    int64_t first[kMaxDiscs], last[kMaxDiscs];
    int32_t count;
    int32_t row, discs;
};

void findRowSpans(const Disc* discs, int32_t discCount, int32_t row, int32_t y, RowSpans& spans) {
    spans.count = 0;
    spans.row = row, spans.discs = discCount;
    for (int32_t k = 0; k < discCount && k < kMaxDiscs; ++k) {
        const int64_t dy = int64_t{y} - discs[k].cy;
        const uint64_t rowSquare = static_cast<uint64_t>(dy * dy);
        const uint64_t radiusSquared = static_cast<uint64_t>(discs[k].radiusSquared);
        // Inside where dx² + dy² < r², so where dx² ≤ r² − dy² − 1.
        if (rowSquare >= radiusSquared) continue;
        const int64_t h = static_cast<int64_t>(integerRoot(radiusSquared - rowSquare - 1));
        // Sorted in by the first x.
        int32_t at = spans.count++;
        for (; at > 0 && spans.first[at - 1] > discs[k].cx - h; --at) {
            spans.first[at] = spans.first[at - 1];
            spans.last[at] = spans.last[at - 1];
        }
        spans.first[at] = discs[k].cx - h;
        spans.last[at] = discs[k].cx + h;
    }
    // Overlapping and touching spans joined.
    int32_t joined = 0;
    for (int32_t k = 0; k < spans.count; ++k) {
        if (joined > 0 && spans.first[k] <= spans.last[joined - 1] + 1) {
            if (spans.last[k] > spans.last[joined - 1]) spans.last[joined - 1] = spans.last[k];
        } else {
            spans.first[joined] = spans.first[k];
            spans.last[joined] = spans.last[k];
            ++joined;
        }
    }
    spans.count = joined;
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

    RowSpans spans;
    spans.count = 0, spans.row = -1, spans.discs = -1;
    int32_t span = 0, lastX = 0;
    return maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        // The count as it stands at this sample; the discs beyond it are left out.
        const int32_t count = discCount(context);
        if (sample.row != spans.row || count != spans.discs) {
            findRowSpans(discs, count, sample.row, sample.y, spans);
            span = 0;
        } else if (sample.x < lastX) {
            span = 0;
        }
        lastX = sample.x;
        while (span < spans.count && spans.last[span] < sample.x) ++span;
        return span < spans.count && spans.first[span] <= sample.x ? kPictureShows : kBorderCovers;
    });
}

}  // namespace
