// Perserteppich: a carpet-like moiré of rings about the coordinate origin. Two ring
// frequencies turn the squared distance into two sawtooth waves whose sum feeds three ramps.
#include "frame/plugin.h"
#include "patterns/pattern.h"

namespace {
int32_t paint(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Pattern: Perserteppich",
    .classWord = 0x13C,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::Tiles,
    .sliders = {{"Muster 1", 1, 85},
                {"Muster 2", 1, 170},
                {"Variation", 1, 64},
                {"DRUCK 4", 0, 128},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128}},
    .filter = paint,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t paint(const FilterParams& call) {
    const HostContext* context = call.context;
    // Slider 2 is the only divisor in the pattern, as half the modulus and in the ramp step.
    forceSlider(context, 2);
    return paintPattern(call, [context](int32_t x, int32_t y) {
        // Points equally far from the origin share q, which makes the rings. Far out the squares
        // wrap and q can turn negative; the remainders below then do too, and the ramps clamp a
        // negative sum to 0.
        const int32_t q = wrapAdd(wrapMul(x, x), wrapMul(y, y));
        const int32_t period = 2 * slider(context, 2);
        const int32_t b = wrapMul(slider(context, 1), q) % period +
                          wrapMul(slider(context, 0), q) % period;
        // With slider 2 at 64 the period is 128 and the step 3. A sum b of 100 then gives 255
        // (clamped from 300), 150 and 0.
        const int32_t step = 255 / slider(context, 2);
        const int32_t rising = clampByte(b * step);
        const int32_t halfRising = clampByte((b / 2) * step);
        // This ramp starts only above 128. As b is at most 4 * slider 2 - 2, it stays 0 for
        // settings up to 32.
        const int32_t late = clampByte((b - 128) * step);
        return PatternColour{applyChannelOffset(rising, slider(context, 4)),
                             applyChannelOffset(halfRising, slider(context, 5)),
                             applyChannelOffset(late, slider(context, 6))};
    });
}

}  // namespace
