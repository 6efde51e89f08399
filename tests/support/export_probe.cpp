/*
 * Keeps one set of argument objects alive for the life of the probe and hands their addresses, as
 * 32-bit words, to whichever export is measured. The filter parameters sit in a movable global
 * block, so the constructor locks it just while filling in the pointers, and the export receives
 * the handle.
 */
#include "tests/support/export_probe.h"

#include "tests/support/stack_probe.h"

namespace kuvtest {

namespace {
uint32_t asArgument(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }
}  // namespace

ExportProbe::ExportProbe() : grid(kuvhost::makeGrid({}, {}, 3, 3)) {
    records.settings().tileSize = 8;
    parameterBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FilterParams));
    auto* params = static_cast<FilterParams*>(GlobalLock(parameterBlock));
    params->context = &records.context();
    params->grid = &grid.geometry;
    GlobalUnlock(parameterBlock);
}

ExportProbe::~ExportProbe() { GlobalFree(parameterBlock); }

int32_t ExportProbe::bytesRemoved(const kuvhost::Plugin& plugin, int index) {
    uint32_t arguments[3] = {asArgument(&records.context()), 0, 0};
    // Cases are ordinals, one above the table index: index 2 selects case 3.
    switch (index + 1) {
        case 3:   // KUV_computeBorder
            arguments[1] = asArgument(&grid.geometry);
            arguments[2] = asArgument(mask);
            break;
        case 4:   // KUV_filter
            arguments[0] = asArgument(parameterBlock);
            break;
        case 13:   // KUV_nameText
            arguments[0] = asArgument(text);
            break;
        case 19:   // KUV_sliderDescription
            arguments[0] = 0;
            arguments[1] = asArgument(text);
            break;
        case 20:   // KUV_sliderDefaultSetting
        case 21:   // KUV_sliderIsActive
            arguments[0] = 0;
            break;
        default:
            break;
    }
    // The table counts bytes and the call takes 4-byte words, so 12 bytes become 3 arguments, the
    // most the array holds.
    return bytesRemovedByCallee(plugin.exports[index], arguments,
                                kuvhost::kExportArgumentBytes[index] / 4);
}

}  // namespace kuvtest
