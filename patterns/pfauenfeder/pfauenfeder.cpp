// Pfauenfeder: three families of hyperbola bands about three corners of the picture frame,
// laid over colour ramps across it, like the eyes of a peacock feather.
#include "frame/plugin.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Pfauenfeder",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Muster", 1, 1},
                {"Rot", 1, 192},
                {"Gr\xfcn", 1, 192},
                {"Blau", 1, 192},
                {"ROT", 0, 1},
                {"GR\xdcN", 0, 1},
                {"BLAU", 0, 1}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

// A difference of two squares, as (a + b) × (a − b), folded to its low 8 bits.
int32_t band(int32_t a, int32_t b, int32_t density) {
    const int32_t squares = wrapMul(wrapAdd(a, b), wrapSub(a, b));
    return wrapAbs(wrapMul(squares, density) / 60) % 256;
}

// The band value lifted by its colour slider.
int32_t bandColour(int32_t band, int32_t slider) { return clampByte(band + 2 * slider - 176); }

// sum × factor / divisor, the product wrapping before the truncating division.
int32_t scaledTerm(int32_t sum, int32_t factor, int32_t divisor) {
    return wrapMul(sum, factor) / divisor;
}

// A sum of several terms, wrapping at 32 bits like the machine.
template <typename... Terms>
int32_t wrapSum(int32_t first, Terms... rest) {
    ((first = wrapAdd(first, rest)), ...);
    return first;
}

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    const PictureSize picture = pictureSize(context);
    // The ramps divide by the picture's sides; a flat picture has nothing to paint.
    if (picture.width == 0 || picture.height == 0) return 0;
    const int32_t width = picture.width, height = picture.height;
    // The terms down Y change from row to row only.
    struct RowTerms {
        int32_t y, fromBottom, rampY;
    };
    const auto rowTerms = [height](int32_t y) {
        return RowTerms{y, wrapSub(height, y), wrapDiv(wrapMul(255, y), height)};
    };
    RowTerms row = rowTerms(call.grid->rows > 0 ? call.grid->yCoords[0] : 0);
    return paintPattern(call, [context, width, &row, &rowTerms](int32_t x, int32_t y) {
        if (y != row.y) row = rowTerms(y);
        const int32_t density = slider(context, 0) + 2;
        const int32_t fromRight = wrapSub(width, x);
        const int32_t fromBottom = row.fromBottom;
        const int32_t g0 = bandColour(band(x, y, density), slider(context, 4));
        const int32_t g1 = bandColour(band(fromRight, y, density), slider(context, 5));
        const int32_t g2 = bandColour(band(fromRight, wrapSub(0, fromBottom), density),
                                      slider(context, 6));
        const int32_t rampX = wrapDiv(wrapMul(255, x), width);
        const int32_t rampY = row.rampY;
        // Formed as (−255 × X) / W, which is −rampX wherever 255 × X does not wrap to INT32_MIN.
        const int32_t fallingX = wrapDiv(wrapMul(-255, x), width);

        const int32_t red = slider(context, 1);
        const int32_t byte0 = wrapSum(scaledTerm(wrapSum(355, fallingX, -red), slider(context, 4), 25),
                                      -red, g0, rampX, 100);
        const int32_t green = slider(context, 2);
        const int32_t byte1 = wrapSum(scaledTerm(wrapSum(rampX, -green, 100), slider(context, 5), 255),
                                      -green, g1, rampY, 100);
        const int32_t blue = slider(context, 3);
        const int32_t byte2 = wrapSum(scaledTerm(wrapSum(rampY, -blue, 100), slider(context, 6), 25),
                                      wrapSub(0, rampX), -blue, g2, 355);
        return PatternColour{clampByte(byte0), clampByte(byte1), clampByte(byte2)};
    });
}

}  // namespace
