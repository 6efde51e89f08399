/*
 * Loads a plug-in library, binds its 21 exports and drives them to paint a picture or compute a
 * border mask. Opening checks the file, maps it and resolves the functions into one table, through
 * which the later calls go. A render reads the plug-in's declarations, fills the linked host
 * records and a sample grid, then takes one of three ways: border mask, a single filter call, or a
 * walk over parts. During a walk the plug-in and the host share the part rectangle in the settings
 * record, so the order of the calls matters. Failures come back as text, not as exceptions.
 */
#include "host/host.h"

#include <algorithm>
#include <cstring>

#include "host/file_names.h"

#if defined(_WIN32)
#include "host/pe_check.h"
#else
#include <dlfcn.h>

#include "host/elf_check.h"
#endif

namespace kuvhost {

// The order must match the members of PluginExports: openPlugin resolves by this list and copies
// the pointers over that struct as one block, so a swapped pair would call the wrong function.
const char* const kExportNames[21] = {
    "KUV_version",      "KUV_class",       "KUV_computeBorder",     "KUV_filter",
    "KUV_rectwidth",    "KUV_margin",      "KUV_partSize",          "KUV_totalSize",
    "KUV_nextDstRect",  "KUV_nextSrcRect", "KUV_startDstRect",      "KUV_startSrcRect",
    "KUV_nameText",     "KUV_nameBitmap",  "KUV_icon",              "KUV_infoBitmap",
    "KUV_infoText",     "KUV_special",     "KUV_sliderDescription", "KUV_sliderDefaultSetting",
    "KUV_sliderIsActive"};

// Follows the signatures in PluginExports with 4 bytes an argument: computeBorder takes three,
// hence 12, and sliderDescription, ordinal 19, takes two, hence 8.
const int32_t kExportArgumentBytes[21] = {0, 0, 12, 4, 4, 4, 4, 4, 4, 4, 4,
                                          4, 4, 4,  4, 4, 4, 4, 8, 4, 4};

#if defined(_WIN32)
std::string systemMessage(unsigned long code) {
    // Zeroed, so that when the system has no text for the code the first character stays 0 and the
    // number is given instead.
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text / sizeof text[0], nullptr);
    // System texts end in a full stop and a line break; these are trimmed below because callers
    // put the text inside a longer sentence.
    std::string message = text[0] ? utf8OfWide(text) : "error " + std::to_string(code);
    while (!message.empty() && std::strchr("\r\n. ", message.back())) message.pop_back();
    return message;
}
#endif

namespace {

// The loader maps a damaged file's sections or segments past its end, or reads its tables at
// wild addresses, and either kills the host.
bool passesFileCheck(const FileCheck& check, const std::string& path, std::string& error) {
    // An empty reason is the sign of a pass; readError merely picks the wording, so a file that
    // cannot be read is not reported as a wrong kind of file.
    if (check.reason.empty()) return true;
    error = check.readError ? "cannot read " + path + ": " + check.reason
                            : path + " is no plug-in: " + check.reason;
    return false;
}

#if defined(_WIN32)
// A relative name would be searched for beside the program and in the system folder first,
// and a name such as version.dll would give the system's own DLL: the file named is loaded,
// by its absolute path, with its own folder first in the search for its imports.
void* openModule(const std::string& path, std::string& error) {
    const std::wstring name = wideOf(path);
    // Asked without a buffer, the call returns the size with its terminator; when the buffer is
    // large enough, it returns the length without it. A second result that is not below the first
    // therefore means the path did not fit, and the name is left empty.
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring file(size, L'\0');
    const DWORD length = size ? GetFullPathNameW(name.c_str(), size, file.data(), nullptr) : 0;
    file.resize(length < size ? length : 0);
    // The check looks at the same absolute path that is loaded below, while messages keep the name
    // as the caller gave it.
    if (!file.empty() && !passesFileCheck(checkDll(file), path, error)) return nullptr;
    HMODULE module = file.empty() ? nullptr
                                  : LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        // Taken before anything else, since a later system call may overwrite the thread's last
        // error. It also covers a path that could not be made absolute, where no load was tried.
        const DWORD code = GetLastError();
        // Some of the system's texts name the file as "%1".
        std::string reason = systemMessage(code);
        // The search goes on behind the inserted path, so a path that itself contains "%1" is not
        // replaced again and the loop ends.
        for (size_t at = 0; (at = reason.find("%1", at)) != std::string::npos; at += path.size())
            reason.replace(at, 2, path);
        error = "cannot load " + path + ": " + reason + " (error " + std::to_string(code) + ")";
    }
    return reinterpret_cast<void*>(module);
}
// The host calls by ordinal, but any library has ordinals: a plug-in is one whose 21 names
// are all there and each is the function its ordinal gives.
void* findExport(void* module, int ordinal, const std::string& path, std::string& error) {
    const auto handle = static_cast<HMODULE>(module);
    // Ordinals count from 1 and the table from 0, so ordinal must lie in 1 to 21.
    const char* name = kExportNames[ordinal - 1];
    const FARPROC byName = GetProcAddress(handle, name);
    if (!byName) {
        error = path + " is no plug-in: it lacks " + name;
        return nullptr;
    }
    // The ordinal travels in place of the name pointer. Comparing the two addresses catches a
    // library that has the names but numbers them differently.
    if (GetProcAddress(handle, MAKEINTRESOURCEA(ordinal)) != byName) {
        error = path + " is no plug-in: " + name + " is not its ordinal " + std::to_string(ordinal);
        return nullptr;
    }
    return reinterpret_cast<void*>(byName);
}
void closeModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }
#else
void* openModule(const std::string& path, std::string& error) {
    // A bare name would be searched for on the library path; a plug-in is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    if (!passesFileCheck(checkSharedObject(file), path, error)) return nullptr;
    // RTLD_NOW resolves every function the library needs at load time, so a missing one fails here
    // with a message and not in the middle of a render. RTLD_LOCAL keeps its symbols out of the
    // lookups of libraries loaded later.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) error = "cannot load " + path + ": " + dlerror();
    return module;
}
void* findExport(void* module, int ordinal, const std::string& path, std::string& error) {
    void* function = dlsym(module, kExportNames[ordinal - 1]);
    if (!function) error = path + " is no plug-in: it lacks " + kExportNames[ordinal - 1];
    return function;
}
void closeModule(void* module) { dlclose(module); }
#endif

}  // namespace

// The returned pointer has the default deleter, which frees the Plugin but does not unload its
// library: the caller must call closePlugin first, or use loadPlugin, whose handle does both.
std::unique_ptr<Plugin> openPlugin(const std::string& path, std::string& error) {
    auto plugin = std::make_unique<Plugin>();
    plugin->path = path;
    plugin->module = openModule(path, error);
    if (!plugin->module) return nullptr;
    for (int ordinal = 1; ordinal <= 21; ++ordinal) {
        void* function = findExport(plugin->module, ordinal, path, error);
        if (!function) {
            // The Plugin's destructor does not close the module, so it is closed by hand before
            // this return.
            closeModule(plugin->module);
            return nullptr;
        }
        plugin->exports[ordinal - 1] = function;
    }
    static_assert(sizeof(plugin->call) == sizeof(plugin->exports));
    // Copied as bytes because the members have different function types; this relies on the struct
    // being 21 pointers in ordinal order without padding.
    std::memcpy(&plugin->call, plugin->exports, sizeof(plugin->exports));
    return plugin;
}

// Clearing the module makes a second call harmless. The function pointers in call and exports are
// left as they were and must not be used after this.
void closePlugin(Plugin& plugin) {
    if (plugin.module) closeModule(plugin.module);
    plugin.module = nullptr;
}

// Unloads the library first, while the Plugin that holds its module still exists, and then frees
// the Plugin.
void PluginCloser::operator()(Plugin* plugin) const {
    if (!plugin) return;
    closePlugin(*plugin);
    delete plugin;
}

PluginHandle loadPlugin(const std::string& path, std::string& error) {
    // Moves ownership from the default deleter to PluginCloser. A failed open passes through as an
    // empty handle, with error already filled in.
    return PluginHandle(openPlugin(path, error).release());
}

// Runs the plug-in's own code, but needs no host records: these exports take just numbers and a
// text buffer, so it can be called right after loading.
Declarations readDeclarations(const Plugin& plugin) {
    const PluginExports& call = plugin.call;
    Declarations result;
    result.version = call.version();
    result.classWord = call.classWord();
    result.margin = call.margin(0);
    result.rectWidth = call.rectwidth(0);
    result.totalSize = call.totalSize(0);
    // Room for far more than the longest text, zeroed so a missing terminator shows.
    char text[256] = {};
    call.nameText(text);
    result.name = text;
    for (uint32_t index = 0; index < 7; ++index) {
        // Cleared for each label, so that nothing of the name or of an earlier label can show
        // behind a shorter one.
        std::memset(text, 0, sizeof text);
        call.sliderDescription(index, text);
        result.sliders[index].label = text;
        result.sliders[index].defaultSetting = call.sliderDefaultSetting(index);
        result.sliders[index].active = call.sliderIsActive(index);
    }
    return result;
}

std::string windows1252ToUtf8(const std::string& text) {
    // 0x80..0x9f are where Windows-1252 differs from Latin-1; its five unassigned bytes
    // there become U+FFFD.
    static const uint16_t kHighControls[32] = {
        0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
        0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd,
        0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
        0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};
    std::string utf8;
    // Read as unsigned: as a signed char, bytes from 0x80 up would be negative and miss the table.
    for (unsigned char c : text) {
        // Bytes outside the table equal their Unicode code, as in Latin-1: 0xe9 stays U+00E9 and
        // is written as c3 a9, whereas 0x80 becomes U+20AC and is written as e2 82 ac.
        const uint32_t code = c >= 0x80 && c < 0xa0 ? kHighControls[c - 0x80] : c;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xc0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            // Three bytes are enough, as the largest code in the table is 0xfffd.
            utf8 += static_cast<char>(0xe0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            utf8 += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return utf8;
}

// Links the chain a plug-in follows: context to state, state to settingsPointer, and that to the
// settings. The links point into this object, so it has to stay where it is while they are used,
// which is why copying is deleted.
HostRecords::HostRecords() {
    settingsPointer = &settings();
    state().settings = &settingsPointer;
    context().state = &state();
}

void HostRecords::setPicture(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Rect16 is filled in the order top, left, bottom, right, unlike the parameters. The casts cut
    // to 16 bits without a check, so the caller must have tested the range, as render does.
    state().pictureRect = Rect16{static_cast<int16_t>(top), static_cast<int16_t>(left),
                                 static_cast<int16_t>(bottom), static_cast<int16_t>(right)};
}

void HostRecords::setSliders(const std::array<uint8_t, 7>& values) {
    std::copy(values.begin(), values.end(), settings().sliderValues);
}

void SampleGrid::setRange(int32_t firstColumn, int32_t endColumn, int32_t firstRow,
                          int32_t endRow) {
    geometry.firstColumn = firstColumn;
    geometry.endColumn = endColumn;
    geometry.firstRow = firstRow;
    geometry.endRow = endRow;
    // A reversed or empty range counts as zero wide or high, which gives an empty destination and
    // not a negative size.
    const int32_t width = std::max(0, endColumn - firstColumn);
    const int32_t height = std::max(0, endRow - firstRow);
    // Rows are packed without padding: columns 64 to 128 at 3 bytes a pixel give a stride of 192.
    geometry.destStride = width * geometry.destPixelBytes;
    // Earlier contents are zeroed and the buffer may move, so pointers taken from dest before this
    // call are no longer valid.
    dest.assign(static_cast<size_t>(geometry.destStride) * height, 0);
}

// Row and column count over the whole grid and must lie in the current range, since the buffer
// starts at firstRow and firstColumn. Source pixels need no such shift.
uint8_t* SampleGrid::destPixel(int32_t row, int32_t column) {
    return dest.data() + (row - geometry.firstRow) * geometry.destStride +
           (column - geometry.firstColumn) * geometry.destPixelBytes;
}

uint8_t* SampleGrid::sourcePixel(int32_t row, int32_t column) {
    return source.data() + row * geometry.sourceStride + column * geometry.sourcePixelBytes;
}

SampleGrid makeGrid(std::vector<int32_t> xCoords, std::vector<int32_t> yCoords,
                    int32_t sourcePixelBytes, int32_t destPixelBytes) {
    SampleGrid grid;
    grid.xCoords = std::move(xCoords);
    grid.yCoords = std::move(yCoords);
    PixelGeometry& g = grid.geometry;
    g.columns = static_cast<int32_t>(grid.xCoords.size());
    g.rows = static_cast<int32_t>(grid.yCoords.size());
    // The geometry points into the grid's own vectors. Moving a grid keeps these pointers good
    // because the heap buffers move along; a copy would still point at the coordinates of the grid
    // it came from.
    g.xCoords = grid.xCoords.data();
    g.yCoords = grid.yCoords.data();
    g.sourcePixelBytes = sourcePixelBytes;
    g.destPixelBytes = destPixelBytes;
    g.sourceStride = g.columns * sourcePixelBytes;
    g.maskStride = g.columns;
    grid.source.assign(static_cast<size_t>(g.sourceStride) * g.rows, 0);
    // 255 is full selection, so the mask holds nothing back unless it is filled otherwise later.
    grid.mask.assign(static_cast<size_t>(g.maskStride) * g.rows, 255);
    grid.setRange(0, g.columns, 0, g.rows);
    return grid;
}

std::vector<int32_t> coordinateRun(int32_t first, int32_t end, int32_t step) {
    std::vector<int32_t> run;
    // Counts in 64 bits, so stepping past an end near the 32-bit limit cannot overflow. The step
    // must be positive or the loop would not end; 0 to 10 by 4 gives 0, 4, 8.
    for (int64_t v = first; v < end; v += step) run.push_back(static_cast<int32_t>(v));
    return run;
}

int32_t callFilter(const Plugin& plugin, HostRecords& records, SampleGrid& grid) {
    // Zeroed, so fields not set below reach the plug-in as 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FilterParams));
    if (!block) return -1;
    auto* params = static_cast<FilterParams*>(GlobalLock(block));
    params->context = &records.context();
    params->grid = &grid.geometry;
    // The buffer addresses are taken anew on each call, because setRange may have moved the
    // destination since the last one.
    params->sourcePixels = grid.source.data();
    params->destPixels = grid.dest.data();
    params->maskBytes = grid.mask.data();
    // The plug-in receives the handle, not the address, so the host gives up its own lock before
    // the call. The block is freed once the call returns.
    GlobalUnlock(block);
    const int32_t result = plugin.call.filter(block);
    GlobalFree(block);
    return result;
}

std::array<uint8_t, 3> testPixel(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Scales the position to 0 to 255 over the width: in a picture 320 wide, x = 319 gives 255. A
    // width of 1 would divide by zero and gets 0.
    const int32_t u = width > 1 ? x * 255 / (width - 1) : 0;
    const int32_t v = height > 1 ? y * 255 / (height - 1) : 0;
    // Colour ramps crossed by a checkerboard and a bright disc, so that blurs, shifts and
    // cuts all have edges and gradients to work on.
    const bool check = ((x / 32) + (y / 32)) % 2 == 0;
    const int32_t cx = x - width / 2, cy = y - height / 2;
    // A quarter of the shorter side keeps the disc inside the picture: 320 by 240 gives a radius
    // of 60.
    const int32_t radius = std::min(width, height) / 4;
    const bool disc = cx * cx + cy * cy < radius * radius;
    return {static_cast<uint8_t>(disc ? 250 : u),
            static_cast<uint8_t>(disc ? 220 : (check ? v : 255 - v)),
            static_cast<uint8_t>(disc ? 40 : (check ? 255 - u : (u + v) / 2))};
}

Picture testPicture(int32_t width, int32_t height) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::array<uint8_t, 3> pixel = testPixel(x, y, width, height);
            std::copy(pixel.begin(), pixel.end(), &picture.rgb[(static_cast<size_t>(y) * width + x) * 3]);
        }
    }
    return picture;
}

namespace {

// Columns (or rows) of the grid whose coordinate lies before `limit`.
int32_t countBefore(const std::vector<int32_t>& coords, int32_t limit) {
    // Needs ascending coordinates. With 0, 4, 8, 12 a limit of 8 gives 2, and so does 6. One
    // part's right edge used as the next one's left edge gives the same index, so neighbours
    // neither overlap nor leave a gap.
    return static_cast<int32_t>(std::lower_bound(coords.begin(), coords.end(), limit) - coords.begin());
}

// The part just produced into the picture and into the plug-in's own bytes of the grid.
void copyRange(const SampleGrid& grid, Picture& out, std::vector<uint8_t>& painted) {
    const PixelGeometry& g = grid.geometry;
    for (int32_t row = g.firstRow; row < g.endRow; ++row) {
        for (int32_t column = g.firstColumn; column < g.endColumn; ++column) {
            // The destination begins at the range's first sample, whereas the picture and painted
            // are indexed over the whole grid.
            const uint8_t* from = grid.dest.data() + (row - g.firstRow) * g.destStride +
                                  (column - g.firstColumn) * g.destPixelBytes;
            const size_t sample = static_cast<size_t>(row) * out.width + column;
            // The picture takes the first three bytes of a pixel, so a destination pixel must have
            // at least that many; painted keeps them all.
            std::copy(from, from + 3, &out.rgb[sample * 3]);
            std::copy(from, from + g.destPixelBytes, &painted[sample * g.destPixelBytes]);
        }
    }
}

// Gives every sample the source pixel `pixelAt(x, y)` returns for its coordinates.
template <typename PixelAt>
void fillSource(SampleGrid& grid, PixelAt pixelAt) {
    const PixelGeometry& g = grid.geometry;
    for (int32_t row = 0; row < g.rows; ++row) {
        for (int32_t column = 0; column < g.columns; ++column) {
            const std::array<uint8_t, 3> pixel = pixelAt(grid.xCoords[column], grid.yCoords[row]);
            uint8_t* to = grid.sourcePixel(row, column);
            std::copy(pixel.begin(), pixel.end(), to);
            // A fourth byte, where there is one, is set to 255 and not left at the zero makeGrid
            // put there.
            if (g.sourcePixelBytes == 4) to[3] = 255;
        }
    }
}

// A selection mask for colour filters: full on the left, fading to nothing on the right.
void fillMaskRamp(SampleGrid& grid) {
    // Five columns give 255, 192, 128, 64 and 0; a single column stays full.
    const PixelGeometry& g = grid.geometry;
    for (int32_t row = 0; row < g.rows; ++row)
        for (int32_t column = 0; column < g.columns; ++column)
            grid.mask[row * g.maskStride + column] =
                static_cast<uint8_t>(g.columns > 1 ? 255 - column * 255 / (g.columns - 1) : 255);
}

}  // namespace

RenderResult render(const Plugin& plugin, const RenderOptions& options) {
    RenderResult result;
    if (options.width <= 0 || options.height <= 0 || options.step <= 0) {
        result.error = "picture size and step must be positive";
        return result;
    }
    // The right and bottom edges are tested as well as the origin, because setPicture narrows all
    // four to 16 bits.
    if (options.left + options.width > 32767 || options.top + options.height > 32767 ||
        options.left < -32768 || options.top < -32768) {
        result.error = "picture rectangle must fit 16-bit coordinates";
        return result;
    }
    // The stretch reads every source pixel it maps to, so a source must hold all it declares.
    const Picture* source = options.source;
    if (source && (source->width <= 0 || source->height <= 0 ||
                   source->rgb.size() != size_t(source->width) * source->height * 3)) {
        result.error = "the source picture has no pixels, or fewer than its size";
        return result;
    }
    // Read before the records are built, as the default slider values and the choice between mask
    // and filter come from here.
    const Declarations declared = readDeclarations(plugin);

    HostRecords records;
    const int32_t right = options.left + options.width, bottom = options.top + options.height;
    records.setPicture(options.left, options.top, right, bottom);
    if (options.useDefaultSliders) {
        for (int i = 0; i < 7; ++i)
            records.sliders()[i] = static_cast<uint8_t>(declared.sliders[i].defaultSetting);
    } else {
        records.setSliders(options.sliders);
    }
    records.settings().tileSize = options.tileSize;
    records.settings().partMargin = options.partMargin;
    records.state().maskEnabled = options.maskEnabled ? 1 : 0;
    std::copy(options.borderColor.begin(), options.borderColor.end(), records.state().borderColor);
    // Sets up the state before the first plug-in call that receives the context.
    records.state().rangeCount = 1;

    SampleGrid grid = makeGrid(coordinateRun(options.left, right, options.step),
                               coordinateRun(options.top, bottom, options.step),
                               options.pixelBytes, options.pixelBytes);
    // Only the samples are made, so a coarse grid over a large rectangle stays small.
    const int32_t left = options.left, top = options.top;
    const int32_t width = options.width, height = options.height;
    if (options.source) {
        const Picture& picture = *options.source;
        fillSource(grid, [&picture, left, top, width, height](int32_t x, int32_t y) {
            // Stretched over the rectangle, nearest pixel.
            const int64_t px = int64_t(x - left) * picture.width / width;
            const int64_t py = int64_t(y - top) * picture.height / height;
            const uint8_t* from = &picture.rgb[(py * picture.width + px) * 3];
            return std::array<uint8_t, 3>{from[0], from[1], from[2]};
        });
    } else {
        fillSource(grid, [left, top, width, height](int32_t x, int32_t y) {
            // The test picture is computed relative to the rectangle's corner, so moving the
            // origin does not change what is drawn.
            return testPixel(x - left, y - top, width, height);
        });
    }
    if (options.maskEnabled) fillMaskRamp(grid);

    const int32_t columns = grid.geometry.columns, rows = grid.geometry.rows;
    Picture& out = result.picture;
    // The result has one pixel per sample, not per picture pixel: 320 by 240 with a step of 4
    // gives 80 by 60.
    out.width = columns;
    out.height = rows;
    out.rgb.assign(static_cast<size_t>(columns) * rows * 3, 0);
    const bool paintsMask = (declared.classWord & kHasComputeBorder) != 0;
    // A border plug-in writes one mask byte per sample; a filter writes whole destination pixels.
    result.painted.assign(static_cast<size_t>(columns) * rows * (paintsMask ? 1 : options.pixelBytes), 0);

    if (paintsMask) {
        std::vector<uint8_t>& mask = result.painted;
        plugin.call.computeBorder(&records.context(), &grid.geometry, mask.data());
        for (size_t k = 0; k < mask.size(); ++k) {
            // Source and mask both run row after row without padding, so the single index k serves
            // both. The blend adds 127 to round to nearest: source 200, border 255 and mask 128
            // give 227.
            const uint8_t* from = grid.source.data() + k * options.pixelBytes;
            for (int c = 0; c < 3; ++c)
                out.rgb[k * 3 + c] = static_cast<uint8_t>(
                    (from[c] * mask[k] + options.borderColor[c] * (255 - mask[k]) + 127) / 255);
        }
        result.parts = 1;
    } else if (!plugin.call.startSrcRect(&records.context())) {
        // A zero from startSrcRect means there are no parts. The range is still the whole grid, as
        // makeGrid left it, so one call paints everything.
        callFilter(plugin, records, grid);
        copyRange(grid, out, result.painted);
        result.parts = 1;
    } else {
        // Parts are cut in picture pixels, and a coarse grid has fewer samples than parts;
        // a walk longer than one part per pixel has gone astray.
        const int64_t partLimit = int64_t(options.width) * options.height + 2;
        bool more = true;
        while (more) {
            // The rectangle startSrcRect or nextSrcRect left in the settings, in picture
            // coordinates. It is read again on each pass, after those calls have had their turn.
            const Rect16 part = records.settings().partRect;
            // Turns picture coordinates into sample indexes, held within the grid by countBefore.
            // With a coarse grid a part may contain no sample; its range is then empty and
            // copyRange copies nothing.
            grid.setRange(countBefore(grid.xCoords, part.left), countBefore(grid.xCoords, part.right),
                          countBefore(grid.yCoords, part.top), countBefore(grid.yCoords, part.bottom));
            callFilter(plugin, records, grid);
            copyRange(grid, out, result.painted);
            // The calls for a part keep a fixed order: filter, then the destination step, then
            // nextSrcRect. The first part takes startDstRect and the later ones nextDstRect, so
            // parts must be raised after this choice.
            if (result.parts == 0)
                plugin.call.startDstRect(&records.context());
            else
                plugin.call.nextDstRect(&records.context());
            if (++result.parts > partLimit) {
                // Returns with the parts painted so far still in the picture, and with
                // slidersAfter left at zero.
                result.error = "the plug-in's parts do not cover the picture";
                return result;
            }
            more = plugin.call.nextSrcRect(&records.context()) != 0;
        }
    }
    // Read back from the record the plug-in had access to, so a caller can see whether it changed
    // its sliders during the render.
    std::copy(records.sliders(), records.sliders() + 7, result.slidersAfter.begin());
    return result;
}

}  // namespace kuvhost
