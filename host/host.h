// The test host: loads a plug-in, builds the host's records byte for byte, walks a picture
// part by part as the host program would and has the plug-in paint it or compute its mask.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/platform.h"
#include "frame/records.h"

namespace kuvhost {

// The 21 exports, typed as the host calls them (every one removes its own arguments).
struct PluginExports {
    int32_t(WINAPI* version)();
    int32_t(WINAPI* classWord)();
    int32_t(WINAPI* computeBorder)(HostContext*, PixelGeometry*, uint8_t*);
    int32_t(WINAPI* filter)(HGLOBAL);
    int32_t(WINAPI* rectwidth)(int32_t);
    int32_t(WINAPI* margin)(int32_t);
    int32_t(WINAPI* partSize)(HostContext*);
    int32_t(WINAPI* totalSize)(int32_t);
    int32_t(WINAPI* nextDstRect)(HostContext*);
    int32_t(WINAPI* nextSrcRect)(HostContext*);
    int32_t(WINAPI* startDstRect)(HostContext*);
    int32_t(WINAPI* startSrcRect)(HostContext*);
    int32_t(WINAPI* nameText)(char*);
    int32_t(WINAPI* nameBitmap)(int32_t);
    int32_t(WINAPI* icon)(int32_t);
    int32_t(WINAPI* infoBitmap)(int32_t);
    int32_t(WINAPI* infoText)(int32_t);
    int32_t(WINAPI* special)(int32_t);
    int32_t(WINAPI* sliderDescription)(uint32_t, char*);
    int32_t(WINAPI* sliderDefaultSetting)(uint32_t);
    int32_t(WINAPI* sliderIsActive)(uint32_t);
};
static_assert(sizeof(PluginExports) == 21 * sizeof(void*));

// Export names in ordinal order: entry k is ordinal k + 1.
extern const char* const kExportNames[21];
// Bytes each export takes off the stack, in ordinal order.
extern const int32_t kExportArgumentBytes[21];

// Class word bits the host decodes.
constexpr int32_t kHasRectWidth = 0x040;
constexpr int32_t kHasMargin = 0x080;
constexpr int32_t kHasFilter = 0x100;
constexpr int32_t kHasComputeBorder = 0x200;
constexpr int32_t kIsBorder = 0x400;

struct Plugin {
    void* module = nullptr;
    std::string path;
    PluginExports call{};
    void* exports[21]{};   // the same functions, in ordinal order
};

// Loads the library and resolves its 21 exports by name; on Windows each name must also be
// the function of its ordinal, which is how the host calls it. A library without them is
// refused before any of its exports is called (its start-up code runs as it is loaded). A file
// that is no i386 ELF shared object (Linux) or PE32 DLL (Windows) whose headers and the tables
// the loader reads lie inside it is refused before the system loader sees it. On failure
// returns nullptr and says why in `error`.
std::unique_ptr<Plugin> openPlugin(const std::string& path, std::string& error);
void closePlugin(Plugin& plugin);
#if defined(_WIN32)
// The system's text for an error code of GetLastError, in UTF-8.
std::string systemMessage(unsigned long code);
#endif
struct PluginCloser {
    void operator()(Plugin* plugin) const;
};
using PluginHandle = std::unique_ptr<Plugin, PluginCloser>;
PluginHandle loadPlugin(const std::string& path, std::string& error);

struct SliderInfo {
    std::string label;   // as the plug-in stores it (Windows-1252)
    int32_t defaultSetting = 0;
    int32_t active = 0;
};

struct Declarations {
    int32_t version = 0;
    int32_t classWord = 0;
    int32_t margin = 0;
    int32_t rectWidth = 0;
    int32_t totalSize = 0;
    std::string name;   // Windows-1252
    std::array<SliderInfo, 7> sliders;
};

Declarations readDeclarations(const Plugin& plugin);
std::string windows1252ToUtf8(const std::string& text);

// The host's records for one effect, with room beyond the listed fields as a real host has.
struct HostRecords {
    HostRecords();
    HostRecords(const HostRecords&) = delete;
    HostRecords& operator=(const HostRecords&) = delete;

    HostContext& context() { return *reinterpret_cast<HostContext*>(contextBytes.data()); }
    EffectState& state() { return *reinterpret_cast<EffectState*>(stateBytes.data()); }
    EffectSettings& settings() { return *reinterpret_cast<EffectSettings*>(settingsBytes.data()); }
    uint8_t* sliders() { return settings().sliderValues; }
    void setPicture(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void setSliders(const std::array<uint8_t, 7>& values);

    alignas(8) std::array<uint8_t, 256> contextBytes{};
    alignas(8) std::array<uint8_t, 256> stateBytes{};
    alignas(8) std::array<uint8_t, 256> settingsBytes{};
    EffectSettings* settingsPointer = nullptr;   // what the settings handle points at
};

// A sample grid with its pixel buffers. Source pixels and mask cover the whole grid; the
// destination covers the range being produced, laid out as PixelGeometry says.
struct SampleGrid {
    std::vector<int32_t> xCoords;
    std::vector<int32_t> yCoords;
    std::vector<uint8_t> source;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> dest;
    PixelGeometry geometry{};

    // Sets the range to produce and sizes the destination for it.
    void setRange(int32_t firstColumn, int32_t endColumn, int32_t firstRow, int32_t endRow);
    uint8_t* destPixel(int32_t row, int32_t column);
    uint8_t* sourcePixel(int32_t row, int32_t column);
};

// A grid of the given coordinates; the range is the whole grid.
SampleGrid makeGrid(std::vector<int32_t> xCoords, std::vector<int32_t> yCoords,
                    int32_t sourcePixelBytes, int32_t destPixelBytes);
// The coordinates from `first` while below `end`, `step` apart.
std::vector<int32_t> coordinateRun(int32_t first, int32_t end, int32_t step);

// Calls KUV_filter with a parameter block in moveable global memory, as the host does.
int32_t callFilter(const Plugin& plugin, HostRecords& records, SampleGrid& grid);

// An RGB picture, 3 bytes a pixel, row after row.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// The colourful picture used when none is given, pixel (x, y) of a width × height picture:
// each pixel depends on its place and the size alone, so a render computes only the
// pixels its grid reads.
std::array<uint8_t, 3> testPixel(int32_t x, int32_t y, int32_t width, int32_t height);
// The whole test picture.
Picture testPicture(int32_t width, int32_t height);

struct RenderOptions {
    int32_t width = 320;
    int32_t height = 240;
    int32_t left = 0;   // pictureRect origin
    int32_t top = 0;
    std::array<uint8_t, 7> sliders{};
    bool useDefaultSliders = true;
    int32_t step = 1;         // coordinate step of the grid
    int32_t tileSize = 64;
    int32_t partMargin = 0;
    bool maskEnabled = false;
    std::array<uint8_t, 3> borderColor{255, 255, 255};
    int32_t pixelBytes = 3;   // of source and destination pixels
    const Picture* source = nullptr;   // stretched over the rectangle; the test picture if null
};

struct RenderResult {
    Picture picture;   // one pixel per sample
    // What the plug-in itself wrote, sample after sample, row after row: the destination
    // pixels with all their bytes, or the border mask.
    std::vector<uint8_t> painted;
    std::array<uint8_t, 7> slidersAfter{};
    int32_t parts = 0;
    std::string error;   // empty on success
};

// Walks the whole picture and returns what the plug-in painted (or the source framed by its
// border mask: the source where the mask is 255, the border colour where it is 0).
RenderResult render(const Plugin& plugin, const RenderOptions& options);

}  // namespace kuvhost
