// Abreißrand: the picture's edges torn like paper. The depth of the border along each side
// follows a random walk of one step per pixel of that side, seeded from a slider, so equal
// sliders tear the same edges at every grid resolution.
#include "borders/edge_profile.h"
#include "frame/plugin.h"
#include "frame/random.h"
#include "frame/values.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Abrei\xdfrand",
    .classWord = 0x600,
    .margin = 0,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Randbreite", 1, 64},
                {"Komplexit\xe4t", 1, 128},
                {"Variation", 1, 192},
                {"Struktur", 1, 128},
                {"STRUKTUR", 0, 42},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 192}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

// Inside this share of S1 × S2 about depth 0 a walk turns only when the gate lets it.
constexpr int32_t kCalmBand = 510;
// A gate number below this allows a turn inside the calm band: about one draw in three.
constexpr int32_t kCalmGate = 10922;

// One side's walk: the depth added to S0 and the step that moves it.
struct Walk {
    int32_t depth;
    int32_t step;
};

Walk startWalk(const HostContext* context) {
    return {slider(context, 0) * kuv::rand() / 32767, -1};
}

// Draws the side's next step; a step up (+1) is likelier the shallower the walk lies
// against `divisor`.
void turn(const HostContext* context, Walk& walk, int32_t divisor) {
    const int32_t band = slider(context, 1) * slider(context, 2) / kCalmBand;
    if (wrapAbs(walk.depth) < band && kuv::rand() >= kCalmGate) return;
    const int32_t balance = wrapAdd(walk.depth, slider(context, 2) / 2);
    const int32_t q = wrapDiv(wrapMul(balance, 32767), divisor);
    walk.step = q < kuv::rand() ? 1 : -1;
}

void advance(Walk& walk) { walk.depth = wrapAdd(walk.depth, walk.step); }

// The walks of two opposite sides: the near one (top or left) balances against the slider
// `nearDivisor`, the far one against S2.
struct Sides {
    Walk near, far;
    int nearDivisor;
};

Sides startSides(const HostContext* context, int nearDivisor) {
    const Walk near = startWalk(context);
    return {near, startWalk(context), nearDivisor};
}

// One pixel along the sides: both turns first, near side before far side.
void stepSides(const HostContext* context, Sides& sides) {
    turn(context, sides.near, slider(context, sides.nearDivisor));
    turn(context, sides.far, slider(context, 2));
    advance(sides.near);
    advance(sides.far);
}

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    const Rect16& pic = context->state->pictureRect;
    const int32_t left = pic.left, top = pic.top, right = pic.right, bottom = pic.bottom;
    fillMask(*grid, mask, 255);
    kuv::srand(slider(context, 3));

    // The top side balances against S1, every other side against S2.
    Sides topBottom = startSides(context, 1);
    // The turning tests divide by both.
    forceSlider(context, 2);
    forceSlider(context, 1);
    edgeProfilePass(left, right, grid->xCoords, grid->columns, [&](int32_t, int32_t column) {
        stepSides(context, topBottom);
        if (column == kNoSample) return;
        const int32_t base = slider(context, 0);
        cutColumn(*grid, mask, column, top + base + topBottom.near.depth,
                  bottom - base - topBottom.far.depth);
    });

    Sides leftRight = startSides(context, 2);
    edgeProfilePass(top, bottom, grid->yCoords, grid->rows, [&](int32_t, int32_t row) {
        stepSides(context, leftRight);
        if (row == kNoSample) return;
        const int32_t base = slider(context, 0);
        cutRow(*grid, mask, row, left + base + leftRight.near.depth, right - base - leftRight.far.depth);
    });
    return 0;
}

}  // namespace
