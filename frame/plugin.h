// What a plug-in declares about itself. Each plug-in defines one `kPlugin` at the top of
// its source; the frame answers all 21 exports from it.
#pragma once

#include <cstdint>

#include "frame/records.h"

enum class Stepping : uint8_t { None, Tiles, Strips };

// What KUV_partSize answers: nothing, or the pixels of one full strip.
enum class PartSize : uint8_t { None, Strip };

struct SliderDeclaration {
    const char* label;   // Windows-1252
    int32_t active;      // 1 or 0
    int32_t defaultSetting;
};

// The effect of a filter plug-in: the frame has locked the parameter block around the call.
using FilterEffect = int32_t (*)(const FilterParams& call);
using BorderEffect = int32_t (*)(HostContext* context, PixelGeometry* grid, uint8_t* mask);

struct PluginDeclaration {
    const char* displayName;   // Windows-1252
    int32_t classWord;
    int32_t margin;
    int32_t rectWidth;
    PartSize partSize;
    Stepping stepping;
    SliderDeclaration sliders[7];
    FilterEffect filter;              // set in plug-ins whose KUV_filter works
    BorderEffect computeBorder;       // set in plug-ins whose KUV_computeBorder works
};

extern const PluginDeclaration kPlugin;
