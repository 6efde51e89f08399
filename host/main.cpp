// kuvhost: shows what a plug-in declares, renders a picture through it, or renders a
// gallery of every plug-in in a folder.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/file_names.h"
#include "host/host.h"
#include "host/interrupts.h"
#include "host/output_folder.h"
#include "host/picture_io.h"
#include "host/plugin_folder.h"
#include "host/standard_output.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;
using namespace kuvhost;

namespace {

// Exit status 1 is for work that was asked for properly but failed, such as a plug-in that does
// not load; 2 is for a command line that is refused. A run that succeeds, or that only prints
// help, ends with 0.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Prints the message and hands the code back, so a caller can end with `return fail(...)`. The
// gallery loop calls it only to print and drops the result.
int fail(const std::string& message, int code = kFailure) {
    std::fprintf(stderr, "kuvhost: %s\n", message.c_str());
    return code;
}

// ---- command line values ----

bool parseNumber(std::string_view text, int64_t lowest, int64_t highest, int32_t& value) {
    // Parsed in 64 bits, so that a value such as 70000 or 3000000000 is read correctly and then
    // refused by the range, rather than wrapping in the narrower target.
    int64_t parsed = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The number must use up the whole text: "12x" stops at the x and is refused. Empty text, a
    // leading space and a leading plus sign fail as well, as from_chars skips none of them.
    if (status != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < lowest || parsed > highest) return false;
    // Written only once both checks have passed, so a refused text leaves the target as it was.
    // The cast loses nothing while the callers' bounds lie within 32 bits.
    value = static_cast<int32_t>(parsed);
    return true;
}

// Empty parts are kept: "1,,2" gives three parts, and empty text gives one empty part, so a
// doubled or trailing separator shows up in the count or as an unreadable number. The parts are
// views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// `values` must have room for `count` numbers. A bad part stops the reading after earlier ones
// were stored, so callers pass an array of their own and copy it only on success.
bool parseNumberList(std::string_view text, char separator, size_t count, int64_t lowest,
                     int64_t highest, int32_t* values) {
    const std::vector<std::string_view> parts = split(text, separator);
    // Too few and too many parts are both refused here, before anything is stored: "640x480x3"
    // never reaches the numbers when two are asked for.
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!parseNumber(parts[i], lowest, highest, values[i])) return false;
    return true;
}

bool parseColour(std::string_view text, std::array<uint8_t, 3>& colour) {
    // With exactly six characters, the loop below can take two at a time without passing the end.
    // "FF8000" gives 255, 128, 0.
    if (text.size() != 6) return false;
    for (size_t i = 0; i < 3; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 2 * i;
        const auto [end, status] = std::from_chars(first, first + 2, value, 16);
        // Both characters must be hex digits. A pair such as "0x" stops after the zero and is
        // refused, and a minus sign is no part of an unsigned number.
        if (status != std::errc() || end != first + 2) return false;
        colour[i] = static_cast<uint8_t>(value);
    }
    return true;
}

// A check of one option's value: `read` takes the text apart into its target and says
// whether it could; CLI11 reports "OPTION: TEXT: expected WHAT" when it could not.
template <typename Read>
CLI::Validator valueCheck(const std::string& what, Read read) {
    // An empty string tells CLI11 that the value passed; any other text is the error it reports.
    // `what` and `read` are captured by value because the check runs at parsing, long after this
    // function has returned.
    return CLI::Validator(
        [what, read](std::string& text) { return read(text) ? std::string() : text + ": expected " + what; },
        "");
}

// The number read here is thrown away: this only decides whether the text is acceptable, and CLI11
// itself fills the variable the option was bound to.
CLI::Validator wholeNumber(int32_t lowest, int32_t highest) {
    return valueCheck("a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest),
                      [lowest, highest](const std::string& text) {
                          int32_t value = 0;
                          return parseNumber(text, lowest, highest, value);
                      });
}

CLI::Validator fileName() {
    return valueCheck("a file name", [](const std::string& text) { return !text.empty(); });
}

std::string lowerCase(std::string text) {
    // Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
    // the negative values that bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

CLI::Validator pngFileName() {
    return valueCheck("a file name ending in .png", [](const std::string& text) {
        // "Out.PNG" passes, as the case is levelled first. A bare ".png" does not: a name that
        // only begins with a dot has no extension for std::filesystem.
        return lowerCase(utf8Of(pathOf(text).extension())) == ".png";
    });
}

// The line under a command-line error: where to read what is accepted.
std::string helpPointer(const std::string& command) {
    return command.empty() ? "Run kuvhost --help for the commands."
                           : "Run kuvhost " + command + " --help for its options.";
}

// CLI11 lets a flag take a value (--flag=2); ours take none. Returns the first such
// argument of the command, or nothing.
std::string flagGivenAValue(const CLI::App& command, int argc, char** argv) {
    for (const CLI::Option* option : command.get_options()) {
        // An option that expects no values at all is a flag; the others may rightly be written as
        // --name=value.
        if (option->get_expected_max() != 0) continue;
        for (const std::string& name : option->get_lnames())
            for (int k = 2; k < argc && std::string_view(argv[k]) != "--"; ++k)
                if (std::string_view(argv[k]).rfind("--" + name + "=", 0) == 0) return argv[k];
    }
    return {};
}

// Refuses a flag given as --flag=VALUE, pointing to the help of `command` (empty: kuvhost's).
int refuseFlagValue(const std::string& given, const std::string& command) {
    // The part before the equals sign names the flag: for "--mask-enabled=1" the message says that
    // --mask-enabled takes no value.
    return fail(given + ": " + given.substr(0, given.find('=')) + " takes no value\n" +
                    helpPointer(command),
                kUsageError);
}

// The render options, read into `render` as CLI11 checks them.
void addRenderOptions(CLI::App& command, RenderOptions& render) {
    // Options such as this one are bound to no variable: their check both judges the text and
    // stores the result. The lambdas hold `render` by reference, so the caller's object must live
    // until parsing is done.
    command.add_option("--size")
        ->description("picture size; default: the source picture's, else 320x240")
        ->type_name("WxH")
        ->check(valueCheck("WxH, each from 1 to 32767", [&render](const std::string& text) {
            int32_t size[2];
            if (!parseNumberList(text, 'x', 2, 1, 32767, size)) return false;
            render.width = size[0];
            render.height = size[1];
            return true;
        }));
    command.add_option("--sliders")
        ->description("the seven slider values 0-255; default: the plug-in's own")
        ->type_name("a,b,c,d,e,f,g")
        ->check(valueCheck("seven values from 0 to 255, as 1,2,3,4,5,6,7",
                           [&render](const std::string& text) {
                               int32_t values[7];
                               if (!parseNumberList(text, ',', 7, 0, 255, values)) return false;
                               std::copy(values, values + 7, render.sliders.begin());
                               // Without this the values just stored would count for nothing, as
                               // the flag tells the renderer to use the plug-in's own settings.
                               render.useDefaultSliders = false;
                               return true;
                           }));
    command.add_option("--step", render.step, "coordinate step of the sample grid")
        ->type_name("N")
        ->check(wholeNumber(1, 32767))
        ->capture_default_str();
    command.add_option("--tile", render.tileSize, "tile size of tile-stepping plug-ins")
        ->type_name("N")
        ->check(wholeNumber(1, 32767))
        ->capture_default_str();
    command.add_option("--margin", render.partMargin, "strip margin of strip-stepping plug-ins")
        ->type_name("N")
        ->check(wholeNumber(0, 32767))
        ->capture_default_str();
    command.add_flag("--mask-enabled", render.maskEnabled,
                     "blend by a selection mask that fades out to the right");
    command.add_option("--border-color")
        ->description("border colour; default: FFFFFF")
        ->type_name("RRGGBB")
        ->check(valueCheck("six hex digits RRGGBB", [&render](const std::string& text) {
            return parseColour(text, render.borderColor);
        }));
    command.add_option("--origin")
        ->description("left and top of the picture rectangle; default: 0,0")
        ->type_name("X,Y")
        ->check(valueCheck("X,Y, each from -32768 to 32767", [&render](const std::string& text) {
            int32_t origin[2];
            if (!parseNumberList(text, ',', 2, -32768, 32767, origin)) return false;
            render.left = origin[0];
            render.top = origin[1];
            return true;
        }));
    command.add_option("--pixel-bytes", render.pixelBytes, "bytes per source and destination pixel")
        ->type_name("3|4")
        ->check(wholeNumber(3, 4))
        ->capture_default_str();
}

// Looks at the path before loading, so that a folder, a missing file and a special file each get a
// message of their own. Links are followed, so a link to a regular file is accepted. A null handle
// means that `error` has been set.
PluginHandle openPluginFile(const std::string& path, std::string& error) {
    std::error_code status;
    // The overload with an error code does not throw; a path that cannot be looked up comes back
    // with a type that is not regular and is turned away below.
    const fs::file_status file = fs::status(pathOf(path), status);
    if (file.type() == fs::file_type::directory) {
        error = path + " is a folder, not a plug-in file";
        return nullptr;
    }
    if (file.type() != fs::file_type::regular) {
        error = path + (fs::exists(file) ? ": not a regular file" : ": no such file");
        return nullptr;
    }
    return loadPlugin(path, error);
}

// ---- info ----

std::string decodeClassWord(int32_t classWord) {
    static const std::map<uint32_t, const char*> names = {
        {kHasRectWidth, "hasRectWidth"}, {kHasMargin, "hasMargin"}, {kHasFilter, "hasFilter"},
        {kHasComputeBorder, "hasComputeBorder"}, {kIsBorder, "isBorder"}};
    // Tested as unsigned, so that the top bit of a negative class word is handled like the others.
    const uint32_t bits = static_cast<uint32_t>(classWord);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%03X", bits);
    std::string text = hex;
    const char* separator = " = ";
    // Goes through all 32 bits from the lowest; shifting the highest one out leaves zero, which
    // ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (!(bits & bit)) continue;
        const auto name = names.find(bit);
        if (name != names.end()) {
            text += separator + std::string(name->second);
        } else {
            // A bit without a name is still shown, by its value, so nothing in the word is lost.
            // Reusing `hex` is possible because the whole word was already copied into `text`.
            std::snprintf(hex, sizeof hex, "0x%03X", bit);
            text += separator + std::string(hex);
        }
        // The first bit found follows an equals sign and later ones a bar. A class word of zero
        // finds none and prints as 0x000 alone.
        separator = " | ";
    }
    return text;
}

int runInfo(const std::string& pluginFile) {
    std::string error;
    PluginHandle plugin = openPluginFile(pluginFile, error);
    if (!plugin) return fail(error);

    const Declarations declared = readDeclarations(*plugin);
    // The name is stored in Windows-1252 while the output is UTF-8, so it is converted before
    // printing, as the slider labels are below.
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
        // A label of 6 bytes gets 14 spaces, and one of 20 or more still gets a single space, so
        // the text after it never runs into the label.
        std::printf("    %zu  %s%sdefault %3d  %s\n", i, windows1252ToUtf8(slider.label).c_str(),
                    padding.c_str(), slider.defaultSetting, slider.active ? "active" : "inactive");
    }
    return 0;
}

// ---- render ----

struct RenderCommand {
    std::string pluginFile;
    std::string output;
    std::string input;   // empty: the test picture
    // Whether --size was on the command line, set after parsing. The width and height cannot tell,
    // as they hold a default when it was not.
    bool sizeGiven = false;
    int32_t repeat = 1;   // renders in a row in one process; the last is written
    RenderOptions render;
};

// The picture rectangle must fit the host's 16-bit coordinates. The origin is checked as it
// is read; where the rectangle ends is known only with the size. Says why where it does not.
bool rectangleFits(const RenderCommand& command, std::string& error) {
    const RenderOptions& render = command.render;
    // The end of the rectangle may be 32767 but not more: with a width of 320, a left of 32447
    // fits and 32448 does not. The sums cannot overflow, as each part is at most 32767.
    if (render.left + render.width <= 32767 && render.top + render.height <= 32767) return true;
    const std::string size = std::to_string(render.width) + "x" + std::to_string(render.height);
    // Names where the size came from, so that the user knows what to change: the option, the
    // default, or the picture read with --in.
    const std::string sizeFrom = command.sizeGiven       ? "--size " + size
                                 : command.input.empty() ? "--size " + size + " (its default)"
                                                         : "--in " + command.input + " of " + size;
    error = "--origin " + std::to_string(render.left) + "," + std::to_string(render.top) +
            " and " + sizeFrom + " leave 16-bit coordinates: left + width and top + height" +
            " must be at most 32767\n" + helpPointer("render");
    return false;
}

int runRender(RenderCommand& command) {
    std::string error;
    RenderOptions& render = command.render;
    // Refused before anything is read; with --in alone the size is the picture's.
    const bool sizeKnown = command.sizeGiven || command.input.empty();
    if (sizeKnown && !rectangleFits(command, error)) return fail(error, kUsageError);
    Picture source;
    if (!command.input.empty()) {
        if (!readPicture(command.input, source, error)) return fail(error);
        if (!command.sizeGiven) {
            // Without --size the picture's own measures replace the default. With it, the size
            // given stands and the source keeps its own.
            render.width = source.width;
            render.height = source.height;
        }
        // Only a pointer is handed over, so `source` has to outlive the renders below. It stays
        // null when no --in was given, which stands for the test picture.
        render.source = &source;
    }
    // The check that had to wait for the picture. It still comes before the plug-in is loaded, so
    // no plug-in code runs for a rectangle that will be refused.
    if (!sizeKnown && !rectangleFits(command, error)) return fail(error, kUsageError);
    PluginHandle plugin = openPluginFile(command.pluginFile, error);
    if (!plugin) return fail(error);
    RenderResult result;
    // The plug-in stays loaded between rounds, so whatever state it keeps carries over. The
    // command line allows no count below 1, so `result` is always filled before it is written.
    for (int32_t round = 0; round < command.repeat; ++round) {
        // Qualified because the local reference `render` hides the function of that name.
        result = kuvhost::render(*plugin, render);
        if (!result.error.empty()) return fail(command.pluginFile + ": " + result.error);
    }
    if (!writePng(command.output, result.picture, error)) return fail(error);
    return 0;
}

// ---- gallery ----

fs::path programFolder() {
#if defined(_WIN32)
    // A name that fills the buffer may have been cut: try again with more room.
    for (std::wstring path(MAX_PATH, L'\0'); path.size() <= 32768; path.resize(path.size() * 2)) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // Zero means the call failed, and the caller gets an empty path.
        if (length == 0) return {};
        // A length below the buffer's size means the name is whole. A cut name reports the full
        // size instead, and the loop tries again with twice the room.
        if (length < path.size()) return fs::path(path.substr(0, length)).parent_path();
    }
    return {};
#else
    std::error_code status;
    return fs::read_symlink("/proc/self/exe", status).parent_path();
#endif
}

// Fit for text and for quoted attributes alike. Each character is looked at once, so the
// ampersands this adds are not escaped again.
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
    // Unsigned, as a byte above 127 would otherwise be negative, which std::isalnum does not allow
    // and which would print as more than two hex digits.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing zero. A space becomes %20, and
            // a letter of two UTF-8 bytes becomes two such codes.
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
    // Sorts the copy taken by value, so the caller's list keeps its order. Names compare byte by
    // byte: capitals come before small letters, and umlauts after z.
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
        // The file name is escaped twice, first as a URL and then as an attribute value, while the
        // display name needs only the second. The width and height let a browser lay out the page
        // before the pictures arrive.
        page += "<figure><img src=\"" + escapeHtml(escapeUrl(entry.file)) + "\" width=\"" +
                std::to_string(entry.width) + "\" height=\"" + std::to_string(entry.height) +
                "\" alt=\"" + name + "\"><figcaption>" + name + "</figcaption></figure>\n";
    }
    page += "</div>\n</body>\n</html>\n";
    return page;
}

std::string countOf(size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// An empty plug-in folder stands for the plugins folder beside the program's folder. The
// output folder is held for the whole run, so a second gallery into it is refused before it
// renders anything. Every plug-in is rendered before anything is written, and the folder is
// written all or nothing: one plug-in that fails leaves it as it was.
int runGallery(const std::string& output, const std::string& pluginFolder) {
    std::string error;
    const fs::path folder =
        pluginFolder.empty() ? programFolder().parent_path() / "plugins" : pathOf(pluginFolder);

    std::vector<fs::path> files;
    if (!listPluginFiles(folder, files, error)) return fail(error);
    // An empty folder is refused before the output folder is held, so such a run does not touch
    // the output.
    if (files.empty()) return fail("no plug-ins in " + utf8Of(folder));
    HeldFolder held;
    if (!held.hold(output, error)) return fail(error);

    std::vector<GalleryEntry> entries;
    std::vector<NamedFile> pictures;
    size_t failures = 0;
    for (const fs::path& file : files) {
        PluginHandle plugin = loadPlugin(utf8Of(file), error);
        // A failing plug-in is reported and counted, but the loop goes on, so one run names every
        // plug-in that fails.
        if (!plugin) {
            ++failures;
            fail(error);
            continue;
        }
        const RenderResult result = render(*plugin, RenderOptions{});
        if (!result.error.empty()) {
            ++failures;
            fail(utf8Of(file) + ": " + result.error);
            continue;
        }
        // Takes the name of the plug-in file without its extension, so Blur.dll gives Blur.png.
        // The page links to the same string, which keeps the link and the file in step.
        const std::string picture = utf8Of(file.stem()) + ".png";
        std::vector<uint8_t> png = encodePng(result.picture);
        if (png.empty()) {
            ++failures;
            fail("cannot encode " + picture + " as PNG");
            continue;
        }
        // Pictures and entries grow together, and only after rendering and encoding have both
        // worked, so the page never lists a picture that is not in the set.
        pictures.push_back({picture, std::move(png)});
        entries.push_back({windows1252ToUtf8(readDeclarations(*plugin).name), picture,
                           result.picture.width, result.picture.height});
    }
    if (failures)
        return fail("no gallery written: " + countOf(failures, "plug-in", "plug-ins") + " of " +
                    std::to_string(files.size()) + " failed");

    const std::string page = galleryPage(entries);
    // The page goes into the same set as the pictures, so it is replaced with them or not at all.
    pictures.push_back({"index.html", std::vector<uint8_t>(page.begin(), page.end())});
    if (!writeFilesAllOrNothing(output, pictures, error)) return fail(error);
    // Reached only when every file is in place; each earlier return leaves without it.
    held.keep();
    std::printf("%s rendered into %s\n", countOf(entries.size(), "plug-in", "plug-ins").c_str(),
                output.c_str());
    return 0;
}

}  // namespace

static int runCommandLine(int argc, char** argv) {
    // Comes first, so that the handlers are there before any command makes a file that an
    // interrupt would have to remove.
    catchInterrupts();
    CLI::App app{"kuvhost: shows what a plug-in declares, renders a picture through it, or "
                 "renders a gallery of every plug-in in a folder.",
                 "kuvhost"};
    app.require_subcommand(1);
    // A path such as /tmp/x.dll is a plug-in, not an option, also on Windows; the
    // commands take this from the app when they are added.
    app.allow_windows_style_options(false);
    app.footer("Run kuvhost COMMAND --help for the options of each command.");
    app.failure_message([](const CLI::App* top, const CLI::Error& error) {
        // Without a filter this gives the subcommands that were parsed, so the hint names the
        // command in use, or the general help when parsing failed before one was reached.
        const auto given = top->get_subcommands();
        return std::string("kuvhost: ") + error.what() + "\n" +
               helpPointer(given.empty() ? "" : given.front()->get_name()) + "\n";
    });

    // The options below are bound to these variables by reference and write into them during
    // parsing, so they must stay in scope until the command has run.
    std::string infoFile;
    CLI::App* info = app.add_subcommand("info", "shows the plug-in's declarations");
    info->add_option("PLUGIN", infoFile, "plug-in file")->required()->check(fileName());

    RenderCommand render;
    CLI::App* renderApp = app.add_subcommand("render", "renders a picture through the plug-in");
    renderApp->add_option("PLUGIN", render.pluginFile, "plug-in file")->required()->check(fileName());
    renderApp->add_option("-o", render.output, "PNG file to write")
        ->type_name("OUT.png")
        ->required()
        ->check(pngFileName());
    renderApp->add_option("--in", render.input,
                          "source picture, a PNG file; default: a test picture")
        ->type_name("PICTURE")
        ->check(fileName());
    addRenderOptions(*renderApp, render.render);
    // The random effects run on through their sequence from one render to the next.
    renderApp->add_option("--repeat", render.repeat, "renders in a row; the last one is written")
        ->type_name("N")
        ->check(wholeNumber(1, 1000))
        ->capture_default_str();

    std::string galleryOutput, galleryPlugins;
    CLI::App* gallery = app.add_subcommand(
        "gallery", "renders every plug-in of the folder with its default sliders into "
                   "FOLDER/<name>.png and FOLDER/index.html");
    gallery->add_option("-o", galleryOutput, "folder to write")
        ->type_name("FOLDER")
        ->required()
        ->check(fileName());
    gallery->add_option("--plugins", galleryPlugins,
                        "folder of the plug-ins; default: the plugins folder beside this "
                        "program's folder")
        ->type_name("FOLDER")
        ->check(fileName());

    // Without a command, or with a word that is none, the user sees what there is.
    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return kUsageError;
    }
    const std::string command = argv[1];
    // With a filter, CLI11 searches all the subcommands that were added, not only parsed ones, so
    // this can be asked before parsing.
    const auto named = [&command](const CLI::App* sub) { return sub->get_name() == command; };
    // An empty argument also ends here: the first character of an empty string reads as zero,
    // which is no dash, and no command has an empty name.
    if (command[0] != '-' && app.get_subcommands(named).empty())
        return fail("unknown command " + command + "; run kuvhost --help for the commands",
                    kUsageError);
    // CLI11 would ask for a command before it tells of an option it does not know.
    if (command[0] == '-' && command != "--") {
        // Cut at the equals sign, so "--help=1" is recognised as the help flag and then refused
        // for its value, while an unknown name is reported as unknown.
        const std::string name = command.substr(0, command.find('='));
        if (!app.get_help_ptr()->check_name(name))
            return fail("unknown option " + command + "; run kuvhost --help for the commands",
                        kUsageError);
        if (name != command) return refuseFlagValue(command, "");
    }
    // Runs at most once, for the command just named. It has to come before parsing, since CLI11
    // would accept the value.
    for (const CLI::App* sub : app.get_subcommands(named)) {
        const std::string given = flagGivenAValue(*sub, argc, argv);
        if (!given.empty()) return refuseFlagValue(given, command);
    }
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& error) {
            // A request for help also arrives as a ParseError. app.exit prints the help or the
            // message and returns 0 only for the former; CLI11's various other codes all become
            // the usage error.
            return app.exit(error) == 0 ? 0 : kUsageError;
        }
        // Known only after parsing, and needed by runRender to choose between the size given and
        // the picture's.
        render.sizeGiven = renderApp->count("--size") > 0;
        if (info->parsed()) return runInfo(infoFile);
        if (renderApp->parsed()) return runRender(render);
        // Parsing lets exactly one command through, so what is neither info nor render is the
        // gallery.
        return runGallery(galleryOutput, galleryPlugins);
    } catch (const std::bad_alloc&) {
        // A vector that cannot get its memory throws this, and one asked for more than it can ever
        // hold throws length_error. Both handlers must stand before the one for std::exception,
        // their common base.
        return fail("not enough memory for a picture this large");
    } catch (const std::length_error&) {
        return fail("not enough memory for a picture this large");
    } catch (const std::exception& failure) {
        return fail(std::string("failed: ") + failure.what());
    }
}

#if defined(_WIN32)
// The command line as the system has it, in UTF-16, so that no name is squeezed through the
// ANSI code page; the commands read it as UTF-8, as on Linux, and print UTF-8.
int wmain(int argc, wchar_t** wideArguments) {
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    for (int k = 0; k < argc; ++k) arguments.push_back(utf8OfWide(wideArguments[k]));
    std::vector<char*> argv;
    // The pointers are taken in a second loop, once all strings are in place: adding to
    // `arguments` may move them and leave earlier pointers dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // Keeps the convention that argv[argc] is null, as a program started through main has it.
    argv.push_back(nullptr);
    // The command runs first, while the arguments are evaluated; its exit code then goes through
    // closeStandardOutput, whose result becomes that of the program.
    return closeStandardOutput("kuvhost", runCommandLine(argc, argv.data()));
}
#else
int main(int argc, char** argv) { return closeStandardOutput("kuvhost", runCommandLine(argc, argv)); }
#endif
