/*
 * Moves the current part across the picture, as tiles in reading order or as strips from top to
 * bottom. A start call places the first part in the settings' partRect; each next call reads that
 * rectangle back, places the part after it and returns 0 once the picture is used up. The
 * destination calls copy partRect into the state, so they must run before the source moves on.
 */
#include "frame/stepping.h"

#include <algorithm>

#include "frame/values.h"

namespace kuv {

namespace {

// Rectangle fields are stored as the low 16 bits of a 32-bit result.
int16_t low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// Follows both pointers at each call; the reference is good only as long as the host leaves the
// block in place.
EffectSettings& settingsOf(HostContext* context) { return **context->state->settings; }

// Cuts the tile at the picture's edge: with a width of 100 and a size of 64, the tiles span 0 to
// 64 and 64 to 100.
void placeTile(HostContext* context, int32_t top, int32_t left) {
    EffectState& state = *context->state;
    EffectSettings& settings = settingsOf(context);
    const Rect16 pic = state.pictureRect;
    const int32_t size = settings.tileSize;

    Rect16& part = settings.partRect;
    part.left = low16(std::min<int32_t>(pic.right - 1, left));
    part.top = low16(std::min<int32_t>(pic.bottom - 1, top));
    part.right = low16(std::min<int32_t>(wrapAdd(left, size), pic.right));
    part.bottom = low16(std::min<int32_t>(wrapAdd(top, size), pic.bottom));

    settings.partSourceRect = part;
    state.workRect = settings.partSourceRect;
    state.sourceRect = Rect16{0, 0, 0, 0};
}

// The part itself carries no margin, only its source does. With a height of 120 and a margin of 5,
// the part 50 to 100 reads 45 to 105, and the last, 100 to 120, reads 95 to 120.
void placeStrip(HostContext* context, int32_t top) {
    EffectState& state = *context->state;
    EffectSettings& settings = settingsOf(context);
    const Rect16 pic = state.pictureRect;
    const int32_t margin = settings.partMargin;

    Rect16& part = settings.partRect;
    part.left = pic.left;
    part.top = low16(std::min<int32_t>(pic.bottom - 1, top));
    part.right = pic.right;
    part.bottom = low16(std::min<int32_t>(wrapAdd(top, stripHeight), pic.bottom));

    Rect16& source = settings.partSourceRect;
    source.left = low16(std::max<int32_t>(wrapSub(part.left, margin), pic.left));
    source.top = low16(std::max<int32_t>(wrapSub(part.top, margin), pic.top));
    source.right = low16(std::min<int32_t>(wrapAdd(part.right, margin), pic.right));
    source.bottom = low16(std::min<int32_t>(wrapAdd(part.bottom, margin), pic.bottom));

    state.sourceRect = source;
    state.workRect = state.sourceRect;
}

}  // namespace

int32_t tileStartSource(HostContext* context) {
    EffectState& state = *context->state;
    state.sourceFirst = 0;
    state.sourceLast = 0;
    placeTile(context, state.pictureRect.top, state.pictureRect.left);
    return 1;
}

int32_t tileNextSource(HostContext* context) {
    const Rect16 pic = context->state->pictureRect;
    EffectSettings& settings = settingsOf(context);
    // Tiles of no size never move on, so such a walk ends after its first part.
    if (settings.tileSize <= 0) return 0;

    const Rect16 part = settings.partRect;
    int32_t top = part.top;
    int32_t left = part.right;
    if (part.right >= pic.right) {
        top = part.bottom;
        left = pic.left;
    }
    placeTile(context, top, left);
    // Tests the uncut top, since placeTile has already pulled the stored one back inside the
    // picture.
    return top < pic.bottom ? 1 : 0;
}

int32_t tileStartDestination(HostContext* context) {
    EffectState& state = *context->state;
    state.destFirst = 0;
    // The last index is inclusive, so a rangeCount of 1 gives 0.
    state.destLast = low16(state.rangeCount - 1);
    state.destRect = settingsOf(context).partRect;
    return 1;
}

int32_t tileNextDestination(HostContext* context) {
    context->state->destRect = settingsOf(context).partRect;
    return 1;
}

int32_t stripStartSource(HostContext* context) {
    EffectState& state = *context->state;
    state.sourceFirst = 0;
    state.sourceLast = low16(state.rangeCount - 1);
    state.stripFlag = 0;
    placeStrip(context, state.pictureRect.top);
    return 1;
}

int32_t stripNextSource(HostContext* context) {
    // Must be read before placeStrip overwrites the rectangle.
    const int32_t top = settingsOf(context).partRect.bottom;
    placeStrip(context, top);
    return top < context->state->pictureRect.bottom ? 1 : 0;
}

int32_t stripPartSize(HostContext* context) {
    const Rect16& pic = context->state->pictureRect;
    return wrapMul(pic.right - pic.left, stripHeight);
}

}  // namespace kuv
