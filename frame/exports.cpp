// The 21 exports every plug-in presents, answered from its declaration.
#include "frame/platform.h"
#include "frame/plugin.h"
#include "frame/stepping.h"

// Answers the host's C-linkage calls from the single kPlugin linked into the binary. Its stepping
// field sends the rectangle queries to the tile routines, the strip routines or a plain zero.
// Painting arrives as a memory handle, which is locked around the call to the declared filter.
#define KUV_EXPORT extern "C" KUV_VISIBLE int32_t WINAPI

namespace {

const char kNoSuchSlider[] = "FEHLER";

bool isTiled() { return kPlugin.stepping == Stepping::Tiles; }
bool isStriped() { return kPlugin.stepping == Stepping::Strips; }

}  // namespace

KUV_EXPORT KUV_version() { return 2; }

KUV_EXPORT KUV_class() { return kPlugin.classWord; }

KUV_EXPORT KUV_computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    if (!kPlugin.computeBorder) return 0;
    return kPlugin.computeBorder(context, grid, mask);
}

KUV_EXPORT KUV_filter(HGLOBAL parameterBlock) {
    if (!kPlugin.filter) return 0;
    const auto* call = static_cast<const FilterParams*>(GlobalLock(parameterBlock));
    // A block that cannot be locked has nothing for us to paint.
    if (!call) return 0;
    // The filter reads the block in place, so the unlock has to wait until it has returned.
    const int32_t result = kPlugin.filter(*call);
    GlobalUnlock(parameterBlock);
    return result;
}

KUV_EXPORT KUV_rectwidth(int32_t) { return kPlugin.rectWidth; }

KUV_EXPORT KUV_margin(int32_t) { return kPlugin.margin; }

KUV_EXPORT KUV_partSize(HostContext* context) {
    // Independent of stepping: PartSize::Strip with Stepping::None gets a part size here but zeros
    // from the rectangle exports.
    if (kPlugin.partSize != PartSize::Strip) return 0;
    return kuv::stripPartSize(context);
}

KUV_EXPORT KUV_totalSize(int32_t) { return 0; }

// Strips step through the source alone, so they get zero here.
KUV_EXPORT KUV_nextDstRect(HostContext* context) {
    return isTiled() ? kuv::tileNextDestination(context) : 0;
}

KUV_EXPORT KUV_nextSrcRect(HostContext* context) {
    if (isTiled()) return kuv::tileNextSource(context);
    if (isStriped()) return kuv::stripNextSource(context);
    return 0;
}

KUV_EXPORT KUV_startDstRect(HostContext* context) {
    return isTiled() ? kuv::tileStartDestination(context) : 0;
}

KUV_EXPORT KUV_startSrcRect(HostContext* context) {
    if (isTiled()) return kuv::tileStartSource(context);
    if (isStriped()) return kuv::stripStartSource(context);
    return 0;
}

KUV_EXPORT KUV_nameText(char* text) {
    lstrcpyA(text, kPlugin.displayName);
    return 0;
}

KUV_EXPORT KUV_nameBitmap(int32_t) { return 0; }

KUV_EXPORT KUV_icon(int32_t) { return 0; }

KUV_EXPORT KUV_infoBitmap(int32_t) { return 0; }

KUV_EXPORT KUV_infoText(int32_t) { return 0; }

KUV_EXPORT KUV_special(int32_t) { return 0; }

// The index is unsigned, so -1 arrives as 4294967295 and yields the fallback text. The caller's
// buffer must have room for the text and its terminator.
KUV_EXPORT KUV_sliderDescription(uint32_t index, char* text) {
    lstrcpyA(text, index <= 6 ? kPlugin.sliders[index].label : kNoSuchSlider);
    return 0;
}

// Zero is also a valid default, so it does not by itself reveal an index out of range.
KUV_EXPORT KUV_sliderDefaultSetting(uint32_t index) {
    return index <= 6 ? kPlugin.sliders[index].defaultSetting : 0;
}

KUV_EXPORT KUV_sliderIsActive(uint32_t index) {
    return index <= 6 ? kPlugin.sliders[index].active : 0;
}
