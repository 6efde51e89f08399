// Wisch-Wasch: every pixel is copied from a random place in a window about the sample whose
// four sides sliders set, then tinted per channel; the sequence runs on between calls.
#include "colours/channels.h"
#include "colours/colour_steps.h"
#include "frame/pixels.h"
#include "frame/plugin.h"
#include "frame/random.h"

namespace {
int32_t filter(const FilterParams& call);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Color: Wisch-Wasch",
    .classWord = 0x1C0,
    .margin = 52,
    .rectWidth = 20,
    .partSize = PartSize::Strip,
    .stepping = Stepping::None,
    .sliders = {{"Links-Wisch", 1, 0},
                {"Rechts-Wasch", 1, 0},
                {"Oben-Wisch", 1, 0},
                {"Unten-Wasch", 1, 0},
                {"Rot", 1, 128},
                {"Gr\xfcn", 1, 128},
                {"Blau", 1, 128}},
    .filter = filter,
    .computeBorder = nullptr,
};

namespace {

using namespace kuv;

int32_t filter(const FilterParams& call) {
    const HostContext* context = call.context;
    return paintColours(call, [&](const ColourSample& sample) {
        const int32_t towardsRight = slider(context, 0), towardsLeft = slider(context, 1);
        const int32_t towardsBottom = slider(context, 2), towardsTop = slider(context, 3);
        // Vertical first; a fifth of the draw, so the window reaches at most 51 pixels.
        const int32_t dy = randomInRange(-towardsTop, towardsBottom) / 5;
        const int32_t dx = randomInRange(-towardsLeft, towardsRight) / 5;
        const uint8_t* smeared =
            fetchPixel(*call.grid, call.sourcePixels, sample.column, sample.row, dx, dy);
        // The mask mixes in the centre, neither moved nor tinted.
        return eachChannel(sample, [&](int k, const CentreBytes&) {
            return applyChannelOffset(smeared[k], slider(context, 4 + k));
        });
    });
}

}  // namespace
