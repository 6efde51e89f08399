#include "tests/support/plugin_fixture.h"

#include <sstream>

namespace kuvtest {

std::string pluginPath(const std::string& deliverable) {
    return std::string(KUV_PLUGIN_DIR) + "/" + deliverable + ".so";
}

std::vector<std::string> builtPlugins() {
    std::vector<std::string> names;
    std::istringstream list(KUV_PLUGIN_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

kuvhost::PluginHandle loadBuiltPlugin(const std::string& deliverable) {
    std::string error;
    kuvhost::PluginHandle plugin = kuvhost::loadPlugin(pluginPath(deliverable), error);
    if (!plugin) ADD_FAILURE() << error;
    return plugin;
}

void expectDeclarations(const kuvhost::Plugin& plugin, const ExpectedDeclarations& expected) {
    const kuvhost::Declarations declared = kuvhost::readDeclarations(plugin);
    EXPECT_EQ(declared.version, 2);
    EXPECT_EQ(declared.name, expected.name);
    EXPECT_EQ(declared.classWord, expected.classWord);
    EXPECT_EQ(declared.margin, expected.margin);
    EXPECT_EQ(declared.rectWidth, expected.rectWidth);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("slider " + std::to_string(i));
        EXPECT_EQ(declared.sliders[i].label, expected.sliders[i].label);
        EXPECT_EQ(declared.sliders[i].active, expected.sliders[i].active);
        EXPECT_EQ(declared.sliders[i].defaultSetting, expected.sliders[i].defaultSetting);
    }
}

std::array<uint8_t, 4> paintSample(const kuvhost::Plugin& plugin, Rect picture,
                                   std::array<uint8_t, 7>& sliders, int32_t x, int32_t y,
                                   int32_t pixelBytes) {
    kuvhost::HostRecords records;
    records.setPicture(picture.left, picture.top, picture.right, picture.bottom);
    records.setSliders(sliders);
    kuvhost::SampleGrid grid = kuvhost::makeGrid({x}, {y}, pixelBytes, pixelBytes);
    EXPECT_EQ(kuvhost::callFilter(plugin, records, grid), 0);
    std::copy(records.sliders(), records.sliders() + 7, sliders.begin());
    std::array<uint8_t, 4> bytes{};
    std::copy(grid.dest.begin(), grid.dest.begin() + pixelBytes, bytes.begin());
    return bytes;
}

kuvhost::RenderResult renderWith(const kuvhost::Plugin& plugin, int32_t width, int32_t height,
                                 const std::array<uint8_t, 7>& sliders, int32_t step,
                                 int32_t left, int32_t top, int32_t pixelBytes) {
    kuvhost::RenderOptions options;
    options.width = width;
    options.height = height;
    options.left = left;
    options.top = top;
    options.sliders = sliders;
    options.useDefaultSliders = false;
    options.step = step;
    options.tileSize = 16;
    options.pixelBytes = pixelBytes;
    kuvhost::RenderResult result = kuvhost::render(plugin, options);
    EXPECT_EQ(result.error, "");
    return result;
}

}  // namespace kuvtest
