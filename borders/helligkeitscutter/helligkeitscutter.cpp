// Helligkeitscutter: cuts the picture by its blurred brightness. The side the host keeps shows
// the source, embossed along the cut; the rest takes the host's border colour, darkened into a
// shadow where the kept area lies a few samples up and to the left.
#include "colours/colour_steps.h"
#include "frame/platform.h"
#include "frame/plugin.h"

namespace {
int32_t cutByBrightness(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Helligkeitscutter",
    .classWord = 0x580,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Helligkeitsgrenze", 1, 128},
                {"FARBZAHL", 0, 50},
                {"STAERKE", 0, 30},
                {"Weichzeichner", 1, 255},
                {"ROT AUSGLEICH", 0, 128},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 255}},
    .filter = cutByBrightness,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

constexpr int32_t kOutOfMemory = -108;

int32_t keepValue(const HostContext* context) { return (*context->state->settings)->keepValue; }

// One byte per sample of the whole grid: 255 where the blurred brightness is at most S0.
struct CutMap {
    const uint8_t* bytes;
    int32_t columns, rows;

    // Every lookup is kept on the grid. The relief's and the shadow's neighbours are already
    // clamped towards the side they move to; a grid whose rows run upward turns the shadow
    // offset negative and sends it the other way, where only this keeps it on the map.
    int32_t at(int32_t row, int32_t column) const {
        row = row < 0 ? 0 : (row >= rows ? rows - 1 : row);
        column = column < 0 ? 0 : (column >= columns ? columns - 1 : column);
        return bytes[row * columns + column];
    }
};

void cutWholeGrid(const FilterParams& call, uint8_t* cut) {
    const HostContext* context = call.context;
    const PixelGeometry& grid = *call.grid;
    BlurRuns blurRuns;
    for (int32_t i = 0; i < grid.rows; ++i) {
        for (int32_t j = 0; j < grid.columns; ++j) {
            const uint8_t* centre =
                call.sourcePixels + i * grid.sourceStride + j * grid.sourcePixelBytes;
            const ColourSample sample{i, j, centre, centre[0], centre[1], centre[2], 0, &blurRuns};
            const BlurredPixel a =
                crossBlur(grid, call.sourcePixels, sample, blurRadius(slider(context, 3)));
            cut[i * grid.columns + j] = channelMean(a.a0, a.a1, a.a2) <= slider(context, 0) ? 255 : 0;
        }
    }
}

// The shadow offset in samples: S6 picture pixels over the row step, which a grid of 3 rows
// or fewer does not give.
int32_t shadowOffset(const HostContext* context, const PixelGeometry& grid) {
    int32_t offset = slider(context, 6) / 26 + 1;
    if (offset > 10) offset = 10;
    if (grid.rows > 3) {
        int32_t rowStep = wrapSub(grid.yCoords[3], grid.yCoords[2]);
        if (rowStep == 0) rowStep = 1;
        offset = wrapDiv(offset, rowStep);
    }
    return offset;
}

int32_t cutByBrightness(const FilterParams& call) {
    const HostContext* context = call.context;
    const PixelGeometry& grid = *call.grid;
    const SIZE_T mapBytes =
        static_cast<uint32_t>(wrapAdd(wrapMul(grid.columns, grid.rows), 10));
    auto* cut = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, mapBytes));
    if (!cut) {
        call.context->status = kOutOfMemory;
        return kOutOfMemory;
    }
    cutWholeGrid(call, cut);
    const CutMap map{cut, grid.columns, grid.rows};

    const double shade = (255.0 - slider(context, 5)) * 0.00392156862745098;
    const uint8_t* border = context->state->borderColor;
    int32_t shadow[3];
    for (int k = 0; k < 3; ++k) shadow[k] = clampByte(static_cast<int32_t>(border[k] * shade));
    const int32_t d = shadowOffset(context, grid);

    paintColours(call, [&](const ColourSample& s) -> ColourResultWithByte3 {
        const int32_t i = s.row, j = s.column;
        if (map.at(i, j) == keepValue(context)) {
            const int32_t down = 4 * map.at(i + 1, j + 1) + 2 * map.at(i + 2, j + 2) +
                                 map.at(i + 4, j + 4);
            const int32_t up = 4 * map.at(i - 1, j - 1) + 2 * map.at(i - 2, j - 2) +
                               map.at(i - 4, j - 4);
            const int32_t g = down * slider(context, 5) / 1500 - up * slider(context, 5) / 1500;
            const int32_t relief = keepValue(context) != 0 ? g : -g;
            return {{clampByte(s.p0 + relief), clampByte(s.p1 + relief), clampByte(s.p2 + relief),
                     s.p0, s.p1, s.p2},
                    s.p3};
        }
        if (map.at(i - d, j - d) == keepValue(context))
            return {{shadow[0], shadow[1], shadow[2], s.p0, s.p1, s.p2}, s.p3};
        const uint8_t* colour = context->state->borderColor;
        return {{colour[0], colour[1], colour[2], s.p0, s.p1, s.p2}, 0};
    });

    GlobalFree(cut);
    return 0;
}

}  // namespace
