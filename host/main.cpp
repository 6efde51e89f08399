// kuvhost: shows what a plug-in declares, renders a picture through it, or renders a
// gallery of every plug-in in a folder.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/picture_io.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;
using namespace kuvhost;

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

#if defined(_WIN32)
constexpr const char* kPluginExtension = ".dll";
#else
constexpr const char* kPluginExtension = ".so";
constexpr const char* kKernelStandIn = "libkuvkernel.so";
#endif

const char kUsage[] =
    "usage: kuvhost info PLUGIN\n"
    "       kuvhost render PLUGIN -o OUT.png [options]\n"
    "       kuvhost gallery -o FOLDER [--plugins FOLDER]\n"
    "\n"
    "render options:\n"
    "  --in PICTURE             source picture (PNG, JPEG, BMP, ...); default: a test picture\n"
    "  --size WxH               picture size; default: the source picture's, else 320x240\n"
    "  --sliders a,b,c,d,e,f,g  the seven slider values 0-255; default: the plug-in's own\n"
    "  --step N                 coordinate step of the sample grid (default 1)\n"
    "  --tile N                 tile size of tile-stepping plug-ins (default 64)\n"
    "  --margin N               strip margin of strip-stepping plug-ins (default 0)\n"
    "  --mask-enabled           blend by a selection mask that fades out to the right\n"
    "  --border-color RRGGBB    border colour (default FFFFFF)\n"
    "  --origin X,Y             left and top of the picture rectangle (default 0,0)\n"
    "  --pixel-bytes 3|4        bytes per source and destination pixel (default 3)\n"
    "\n"
    "gallery renders every plug-in of the folder (default: the plugins folder beside this\n"
    "program's folder) with its default sliders into FOLDER/<name>.png and FOLDER/index.html.\n";

int fail(const std::string& message, int code = kFailure) {
    std::fprintf(stderr, "kuvhost: %s\n", message.c_str());
    return code;
}

// ---- command line ----

struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

struct ParsedArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options;   // a flag maps to ""

    const std::string* find(std::string_view name) const {
        const auto found = options.find(name);
        return found == options.end() ? nullptr : &found->second;
    }
};

bool parseArguments(const std::vector<std::string>& args, std::initializer_list<OptionSpec> known,
                    ParsedArguments& parsed, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        const auto spec = std::find_if(known.begin(), known.end(),
                                       [&](const OptionSpec& s) { return s.name == arg; });
        if (spec == known.end()) {
            error = "unknown option " + arg;
            return false;
        }
        if (!spec->takesValue) {
            parsed.options[arg] = "";
        } else if (i + 1 < args.size()) {
            parsed.options[arg] = args[++i];
        } else {
            error = arg + " needs a value";
            return false;
        }
    }
    return true;
}

bool parseNumber(std::string_view text, int64_t lowest, int64_t highest, int32_t& value) {
    int64_t parsed = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (status != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < lowest || parsed > highest) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool parseNumberList(std::string_view text, char separator, size_t count, int64_t lowest,
                     int64_t highest, int32_t* values) {
    const std::vector<std::string_view> parts = split(text, separator);
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!parseNumber(parts[i], lowest, highest, values[i])) return false;
    return true;
}

bool parseColour(std::string_view text, std::array<uint8_t, 3>& colour) {
    if (text.size() != 6) return false;
    for (size_t i = 0; i < 3; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 2 * i;
        const auto [end, status] = std::from_chars(first, first + 2, value, 16);
        if (status != std::errc() || end != first + 2) return false;
        colour[i] = static_cast<uint8_t>(value);
    }
    return true;
}

// Fills `render` from the render options; false with a message for the first bad one.
bool readRenderOptions(const ParsedArguments& parsed, RenderOptions& render, std::string& error) {
    if (const std::string* text = parsed.find("--size")) {
        int32_t size[2];
        if (!parseNumberList(*text, 'x', 2, 1, 32767, size)) {
            error = "--size " + *text + ": expected WxH, each from 1 to 32767";
            return false;
        }
        render.width = size[0];
        render.height = size[1];
    }
    if (const std::string* text = parsed.find("--sliders")) {
        int32_t values[7];
        if (!parseNumberList(*text, ',', 7, 0, 255, values)) {
            error = "--sliders " + *text + ": expected seven values from 0 to 255, as 1,2,3,4,5,6,7";
            return false;
        }
        std::copy(values, values + 7, render.sliders.begin());
        render.useDefaultSliders = false;
    }
    const struct {
        const char* name;
        int32_t lowest, highest;
        int32_t* value;
    } numbers[] = {{"--step", 1, 32767, &render.step},
                   {"--tile", 1, 32767, &render.tileSize},
                   {"--margin", 0, 32767, &render.partMargin},
                   {"--pixel-bytes", 3, 4, &render.pixelBytes}};
    for (const auto& number : numbers) {
        const std::string* text = parsed.find(number.name);
        if (text && !parseNumber(*text, number.lowest, number.highest, *number.value)) {
            error = std::string(number.name) + " " + *text + ": expected a whole number from " +
                    std::to_string(number.lowest) + " to " + std::to_string(number.highest);
            return false;
        }
    }
    if (const std::string* text = parsed.find("--origin")) {
        int32_t origin[2];
        if (!parseNumberList(*text, ',', 2, -32768, 32767, origin)) {
            error = "--origin " + *text + ": expected X,Y, each from -32768 to 32767";
            return false;
        }
        render.left = origin[0];
        render.top = origin[1];
    }
    if (const std::string* text = parsed.find("--border-color")) {
        if (!parseColour(*text, render.borderColor)) {
            error = "--border-color " + *text + ": expected six hex digits RRGGBB";
            return false;
        }
    }
    render.maskEnabled = parsed.find("--mask-enabled") != nullptr;
    return true;
}

PluginHandle openPluginFile(const std::string& path, std::string& error) {
    std::error_code status;
    if (!fs::is_regular_file(path, status)) {
        error = path + ": no such file";
        return nullptr;
    }
    return loadPlugin(path, error);
}

// ---- info ----

std::string decodeClassWord(int32_t classWord) {
    static const std::map<uint32_t, const char*> names = {
        {kHasRectWidth, "hasRectWidth"}, {kHasMargin, "hasMargin"}, {kHasFilter, "hasFilter"},
        {kHasComputeBorder, "hasComputeBorder"}, {kIsBorder, "isBorder"}};
    const uint32_t bits = static_cast<uint32_t>(classWord);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%03X", bits);
    std::string text = hex;
    const char* separator = " = ";
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (!(bits & bit)) continue;
        const auto name = names.find(bit);
        if (name != names.end()) {
            text += separator + std::string(name->second);
        } else {
            std::snprintf(hex, sizeof hex, "0x%03X", bit);
            text += separator + std::string(hex);
        }
        separator = " | ";
    }
    return text;
}

int runInfo(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    std::string error;
    if (!parseArguments(args, {}, parsed, error)) return fail(error, kUsageError);
    if (parsed.positional.size() != 1) return fail("info needs one plug-in file", kUsageError);
    PluginHandle plugin = openPluginFile(parsed.positional[0], error);
    if (!plugin) return fail(error);

    const Declarations declared = readDeclarations(*plugin);
    std::printf("%s\n", windows1252ToUtf8(declared.name).c_str());
    std::printf("  version     %d\n", declared.version);
    std::printf("  class       %s\n", decodeClassWord(declared.classWord).c_str());
    std::printf("  margin      %d\n", declared.margin);
    std::printf("  rect width  %d\n", declared.rectWidth);
    std::printf("  total size  %d\n", declared.totalSize);
    std::printf("  sliders\n");
    for (size_t i = 0; i < declared.sliders.size(); ++i) {
        const SliderInfo& slider = declared.sliders[i];
        // Padded by the stored text, one byte a character, so umlauts keep the columns.
        const std::string padding(slider.label.size() < 20 ? 20 - slider.label.size() : 1, ' ');
        std::printf("    %zu  %s%sdefault %3d  %s\n", i, windows1252ToUtf8(slider.label).c_str(),
                    padding.c_str(), slider.defaultSetting, slider.active ? "active" : "inactive");
    }
    return 0;
}

// ---- render ----

int runRender(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    std::string error;
    if (!parseArguments(args,
                        {{"-o", true}, {"--in", true}, {"--size", true}, {"--sliders", true},
                         {"--step", true}, {"--tile", true}, {"--margin", true},
                         {"--mask-enabled", false}, {"--border-color", true}, {"--origin", true},
                         {"--pixel-bytes", true}},
                        parsed, error))
        return fail(error, kUsageError);
    if (parsed.positional.size() != 1) return fail("render needs one plug-in file", kUsageError);
    const std::string* output = parsed.find("-o");
    if (!output || output->empty()) return fail("render needs -o OUT.png", kUsageError);
    RenderOptions render;
    if (!readRenderOptions(parsed, render, error)) return fail(error, kUsageError);

    Picture source;
    if (const std::string* in = parsed.find("--in")) {
        if (!readPicture(*in, source, error)) return fail(error);
        if (!parsed.find("--size")) {
            render.width = source.width;
            render.height = source.height;
        }
        render.source = &source;
    }
    PluginHandle plugin = openPluginFile(parsed.positional[0], error);
    if (!plugin) return fail(error);
    const RenderResult result = kuvhost::render(*plugin, render);
    if (!result.error.empty()) return fail(parsed.positional[0] + ": " + result.error);
    if (!writePng(*output, result.picture, error)) return fail(error);
    return 0;
}

// ---- gallery ----

fs::path programFolder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    return fs::path(path).parent_path();
#else
    std::error_code status;
    return fs::read_symlink("/proc/self/exe", status).parent_path();
#endif
}

bool isPluginFile(const fs::path& file) {
    std::string extension = file.extension().string();
#if defined(_WIN32)
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
#else
    if (file.filename() == kKernelStandIn) return false;
#endif
    return extension == kPluginExtension;
}

std::string escapeHtml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A file name as a relative URL.
std::string escapeUrl(const std::string& name) {
    std::string escaped;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            escaped += code;
        }
    }
    return escaped;
}

struct GalleryEntry {
    std::string name;   // display name, UTF-8
    std::string file;   // picture file name
    int32_t width, height;
};

std::string galleryPage(std::vector<GalleryEntry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const GalleryEntry& a, const GalleryEntry& b) { return a.name < b.name; });
    std::string page =
        "<!DOCTYPE html>\n"
        "<html lang=\"de\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<title>Plug-in gallery</title>\n"
        "<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; }\n"
        ".gallery { display: flex; flex-wrap: wrap; gap: 1.5em; }\n"
        "figure { margin: 0; }\n"
        "figcaption { margin-top: 0.3em; }\n"
        "</style>\n"
        "</head>\n"
        "<body>\n"
        "<h1>Plug-in gallery</h1>\n"
        "<div class=\"gallery\">\n";
    for (const GalleryEntry& entry : entries) {
        const std::string name = escapeHtml(entry.name);
        page += "<figure><img src=\"" + escapeHtml(escapeUrl(entry.file)) + "\" width=\"" +
                std::to_string(entry.width) + "\" height=\"" + std::to_string(entry.height) +
                "\" alt=\"" + name + "\"><figcaption>" + name + "</figcaption></figure>\n";
    }
    page += "</div>\n</body>\n</html>\n";
    return page;
}

int runGallery(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    std::string error;
    if (!parseArguments(args, {{"-o", true}, {"--plugins", true}}, parsed, error))
        return fail(error, kUsageError);
    if (!parsed.positional.empty())
        return fail("gallery takes no file, only -o and --plugins", kUsageError);
    const std::string* output = parsed.find("-o");
    if (!output || output->empty()) return fail("gallery needs -o FOLDER", kUsageError);
    const std::string* pluginOption = parsed.find("--plugins");
    const fs::path folder =
        pluginOption ? fs::path(*pluginOption) : programFolder().parent_path() / "plugins";

    std::vector<fs::path> files;
    std::error_code status;
    for (fs::directory_iterator it(folder, status), end; !status && it != end; it.increment(status))
        if (it->is_regular_file() && isPluginFile(it->path())) files.push_back(it->path());
    if (status) return fail("cannot read the folder " + folder.string() + ": " + status.message());
    if (files.empty()) return fail("no plug-ins in " + folder.string());
    std::sort(files.begin(), files.end());

    const fs::path target(*output);
    fs::create_directories(target, status);
    if (status) return fail("cannot make the folder " + target.string() + ": " + status.message());

    std::vector<GalleryEntry> entries;
    int failures = 0;
    for (const fs::path& file : files) {
        PluginHandle plugin = loadPlugin(file.string(), error);
        if (!plugin) {
            ++failures;
            fail(error);
            continue;
        }
        const RenderResult result = render(*plugin, RenderOptions{});
        const std::string picture = file.stem().string() + ".png";
        if (!result.error.empty()) {
            ++failures;
            fail(file.string() + ": " + result.error);
        } else if (!writePng((target / picture).string(), result.picture, error)) {
            ++failures;
            fail(error);
        } else {
            entries.push_back({windows1252ToUtf8(readDeclarations(*plugin).name), picture,
                               result.picture.width, result.picture.height});
        }
    }
    const std::string page = galleryPage(entries);
    if (!writeFileAtomically((target / "index.html").string(),
                             std::vector<uint8_t>(page.begin(), page.end()), error))
        return fail(error);
    std::printf("%zu plug-ins rendered into %s\n", entries.size(), target.string().c_str());
    return failures ? kFailure : 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    SetConsoleOutputCP(CP_UTF8);
#endif
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "info") return runInfo(args);
        if (command == "render") return runRender(args);
        if (command == "gallery") return runGallery(args);
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!command.empty()) fail("unknown command " + command, kUsageError);
        std::fputs(kUsage, stderr);
        return kUsageError;
    } catch (const std::bad_alloc&) {
        return fail("not enough memory for a picture this large");
    } catch (const std::length_error&) {
        return fail("not enough memory for a picture this large");
    } catch (const std::exception& failure) {
        return fail(std::string("failed: ") + failure.what());
    }
}
