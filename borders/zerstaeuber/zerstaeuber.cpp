// Zerstäuber: border sprayed along the edges in dots, thick at the edge and thinning toward
// the inside, where the band ends in a staggered line. The dots continue the generator's
// running sequence, so every call sprays anew.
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
    .displayName = "Border: Zerst\xe4" "uber",
    .classWord = 0x680,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Randbreite", 1, 51},
                {"Punktdichte", 1, 128},
                {"ANZAHL", 0, 75},
                {"ROTATION", 0, 237},
                {"ECKEN", 0, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 192}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// The single-precision constants of the spray.
constexpr float kInverse255 = 0.003921568859368563f;
constexpr float kOne = 1.0f;
constexpr float kRandMax = 32767.0f;

// The sample's depth in the band against the spray's threshold; kept while the edge distance,
// the band width and the density byte stay the same, as along most rows.
struct SprayTerms {
    int32_t d;
    float bandWidth;
    int32_t densityByte;
    double depth, density;
};

// Draws the sample's number and decides whether it becomes a dot.
bool sprayedDot(const HostContext* context, int32_t d, float bandWidth, uint32_t& random,
                SprayTerms& kept) {
    const int32_t r = nextRandom(random);
    // Without a band there is nothing to spray; the sample still draws its number.
    if (bandWidth == 0.0f) return false;
    const int32_t densityByte = slider(context, 1);
    if (d != kept.d || bandWidth != kept.bandWidth || densityByte != kept.densityByte) {
        kept = {d, bandWidth, densityByte, static_cast<double>(d) / bandWidth * kRandMax,
                static_cast<double>(255 - densityByte) * kInverse255 + kOne};
    }
    return kept.depth < kept.density * r;
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const float extent = static_cast<float>(std::max(pic.bottom - pic.top, pic.right - pic.left));
    const int32_t columns = grid->columns;
    uint32_t random = takeRandomState();
    SprayTerms kept{0, 0.0f, -1, 0.0, 0.0};
    maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        const int32_t d = edgeDistance(pic, sample.x, sample.y);
        const float bandWidth = static_cast<float>(slider(context, 0)) * extent * kInverse255;
        // Staggers the band's inner edge by up to five pixels in diagonal steps.
        const int32_t stagger = wrapAdd(sample.x, sample.y) % 6;
        if (static_cast<double>(wrapAdd(d, stagger)) >= bandWidth) return kPictureShows;
        if (!sprayedDot(context, d, bandWidth, random, kept)) return kPictureShows;
        // A dot is 2 × 2 samples up and left of this one, all written already.
        if (sample.row > 0 && sample.column > 0) {
            uint8_t* here = mask + sample.row * columns + sample.column;
            here[-1] = kBorderCovers;
            here[-columns] = kBorderCovers;
            here[-columns - 1] = kBorderCovers;
        }
        return kBorderCovers;
    });
    returnRandomState(random);
    return 0;
}

}  // namespace
