// Fransen: the picture's edges frayed into fringes. Each pixel column and row of the picture
// draws its own fringe depth about a base width, seeded from a slider; solid boxes fill the
// corners. Every length scales with the picture's height.
#include <algorithm>

#include "borders/edge_profile.h"
#include "borders/mask_frame.h"
#include "frame/plugin.h"
#include "frame/random.h"
#include "frame/values.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Fransen",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Randbreite", 1, 64},
                {"horiz. Variation", 1, 128},
                {"vert. Variation", 1, 192},
                {"Struktur", 1, 128},
                {"STRUKTUR", 0, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 192}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// A fringe depth from about −H × V / 2040 to H × V / 2040, for the variation slider V.
int32_t fringeDepth(const HostContext* context, int32_t height, int sliderIndex) {
    const int32_t span = height * slider(context, sliderIndex) / 1020;
    const int32_t offset = -height * slider(context, sliderIndex) / 2040;
    return span * kuv::rand() / 32767 + offset;
}

// The share of the height a variation slider gives the corner boxes.
int32_t boxShare(const HostContext* context, int32_t height, int sliderIndex) {
    return height * slider(context, sliderIndex) / 2040;
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const BorderPicture pic = borderPicture(context);
    const int32_t height = pic.bottom - pic.top;
    const int32_t base = height * slider(context, 0) / 510;

    // The corner boxes: near two edges at once, by the unforced variation sliders.
    maskGridLoop(*grid, mask, [&](const MaskSample& sample) -> int32_t {
        const int32_t dx = std::min(wrapSub(pic.right, sample.x), wrapSub(sample.x, pic.left));
        const int32_t dy = std::min(wrapSub(pic.bottom, sample.y), wrapSub(sample.y, pic.top));
        if (dx < base + boxShare(context, height, 2) && dy < base + boxShare(context, height, 1))
            return kBorderCovers;
        return kPictureShows;
    });

    kuv::srand(slider(context, 3));
    // The fringes, unlike the boxes, see S1 and S2 at least 1.
    forceSlider(context, 2);
    forceSlider(context, 1);

    ColumnCuts cuts;
    cuts.count = 0;
    edgeProfilePass(pic.left, pic.right, grid->xCoords, grid->columns, [&](int32_t, int32_t column) {
        const int32_t upper = fringeDepth(context, height, 1);
        const int32_t lower = fringeDepth(context, height, 1);
        if (column == kNoSample) return;
        addColumnCut(*grid, mask, cuts, column, pic.top + base + upper, pic.bottom - base - lower);
    });
    flushColumnCuts(*grid, mask, cuts);

    // A side's fringe in a row ends at the first sample that was border already.
    edgeProfilePass(pic.top, pic.bottom, grid->yCoords, grid->rows, [&](int32_t, int32_t row) {
        const int32_t leftDepth = fringeDepth(context, height, 2);
        const int32_t rightDepth = fringeDepth(context, height, 2);
        if (row == kNoSample) return;
        const int32_t leftEnd = pic.left + base + leftDepth;
        const int32_t rightEnd = pic.right - base - rightDepth;
        bool leftOpen = true, rightOpen = true;
        uint8_t* out = mask + row * grid->columns;
        for (int32_t column = 0; column < grid->columns; ++column) {
            const int32_t x = grid->xCoords[column];
            if (x < leftEnd && leftOpen) {
                leftOpen = out[column] != 0;
                out[column] = 0;
            }
            if (x > rightEnd && rightOpen) {
                rightOpen = out[column] != 0;
                out[column] = 0;
            }
        }
    });
    return 0;
}

}  // namespace
