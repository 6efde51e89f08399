// Stars in rows along the four edges of the picture cover it where they fall.
#include "borders/edge_stamping.h"
#include "frame/plugin.h"

namespace {
// Declared ahead so that kPlugin can take its address.
int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask);
}

// Without extern a const at namespace scope has internal linkage. The first slider name is split
// after \xdf because a hex escape takes in all hex digits that follow, and would swallow the e.
extern const PluginDeclaration kPlugin = {
    .displayName = "Border: Sterne",
    .classWord = 0x680,
    .margin = 30,
    .rectWidth = 0,
    .partSize = PartSize::None,
    .stepping = Stepping::None,
    .sliders = {{"Gr\xf6\xdf" "e", 1, 128},
                {"Randbreite", 1, 192},
                {"Anzahl", 1, 85},
                {"Rotation", 1, 192},
                {"Ecken", 1, 85},
                {"Schattenst\xe4rke", 1, 192},
                {"Schattentiefe", 1, 128}},
    .filter = nullptr,
    .computeBorder = computeBorder,
};

namespace {

using namespace kuv;

int32_t computeBorder(HostContext* context, PixelGeometry* grid, uint8_t* mask) {
    return edgeStampedBorder(context, *grid, mask, Shape::Star);
}

}  // namespace
