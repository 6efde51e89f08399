// Helpers for tests that drive a built plug-in through its exports.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace kuvtest {

// Path of a built plug-in of this build tree.
std::string pluginPath(const std::string& deliverable);
// Every plug-in this build tree makes.
std::vector<std::string> builtPlugins();

// Loads a built plug-in; the test fails at once when it cannot be loaded.
kuvhost::PluginHandle loadBuiltPlugin(const std::string& deliverable);

struct ExpectedSlider {
    const char* label;   // Windows-1252, as the plug-in stores it
    int32_t active;
    int32_t defaultSetting;
};

struct ExpectedDeclarations {
    const char* name;   // Windows-1252
    int32_t classWord;
    int32_t margin;
    int32_t rectWidth;
    std::array<ExpectedSlider, 7> sliders;
};

void expectDeclarations(const kuvhost::Plugin& plugin, const ExpectedDeclarations& expected);

struct Rect {
    int32_t left, top, right, bottom;
};

// One call of KUV_filter for the single sample (x, y); returns its pixel bytes
// (byte 3 stays 0 where the plug-in does not write it). `sliders` holds what the host's
// slider block reads after the call.
std::array<uint8_t, 4> paintSample(const kuvhost::Plugin& plugin, Rect picture,
                                   std::array<uint8_t, 7>& sliders, int32_t x, int32_t y,
                                   int32_t pixelBytes = 4);

// Paints a whole picture with tile stepping in one call per part, the way the host does.
kuvhost::RenderResult renderWith(const kuvhost::Plugin& plugin, int32_t width, int32_t height,
                                 const std::array<uint8_t, 7>& sliders, int32_t step = 1,
                                 int32_t left = 0, int32_t top = 0, int32_t pixelBytes = 3);

}  // namespace kuvtest
