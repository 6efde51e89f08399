// The picture shows only through stars scattered over it, crowding toward the middle.
#include "borders/stamping.h"
#include "frame/plugin.h"

namespace {
// Declared ahead because kPlugin takes its address before the body appears.
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

// A const at namespace scope has internal linkage by default; extern lets other translation units
// link to it.
extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Random Sterne I",
    .classWord = 0x680,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Gr\xf6\xdf" "e", 1, 64},
                {"Randbreite", 1, 128},
                {"Anzahl", 1, 255},
                {"Rotation", 1, 64},
                {"Ecken", 1, 128},
                {"Schattenst\xe4rke", 1, 64},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    // Mixture starts from a fully covered mask and tries 15 stars per unit of slider 2, so 10
    // gives 150; that slider also seeds the draws, so changing it moves every star.
    return randomStampedBorder(context, *grid, mask, Shape::Star, Placement::Mixture);
}

}  // namespace
