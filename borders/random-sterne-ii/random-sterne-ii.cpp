// A central rectangle of the picture stays open, and stars scattered over the band around it
// open the band where they fall.
#include "borders/stamping.h"
#include "frame/plugin.h"

namespace {
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Random-Sterne II",
    .classWord = 0x680,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Gr\xf6\xdf" "e", 1, 64},
                {"Randbreite", 1, 128},
                {"Anzahl", 1, 64},
                {"Rotation", 1, 64},
                {"Ecken", 1, 255},
                {"Schattenst\xe4rke", 1, 128},
                {"Schattentiefe", 1, 64}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    return randomStampedBorder(context, *grid, mask, Shape::Star, Placement::Band);
}

}  // namespace
