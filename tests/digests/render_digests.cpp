/*
 * Builds a fixed list of render cases, renders them through a plug-in and condenses each into an
 * XXH3 hash that can be recorded in a text table and compared later. renderCases supplies the
 * list, renderDigest turns one case into a table entry, and compareWithTable looks that entry up
 * by plug-in and case name. For a mismatch it adds a kuvhost command line that renders the same
 * case. The case names are the keys of the table, so renaming a case, or changing its geometry or
 * sliders, calls for its lines to be recorded again.
 */
#include "tests/digests/render_digests.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kuvdigest {

namespace {

using kuvhost::RenderOptions;
using Sliders = std::array<uint8_t, 7>;

// The settings of a case that renderCases spells out. Designated initialisers must follow the
// order of declaration, so moving a field here breaks the initialisers below. The defaults for
// origin, step, tile size, margin, pixel bytes, mask and border are the values that kuvhostOptions
// leaves out of a command.
struct Geometry {
    int32_t width, height;
    int32_t left = 0, top = 0;
    int32_t step = 1;
    int32_t tileSize = 64;
    int32_t partMargin = 0;
    int32_t pixelBytes = 3;
    bool maskEnabled = false;
    std::array<uint8_t, 3> borderColor{255, 255, 255};
};

// `sliders` is read only during the call and its values are copied, so a pointer into a local
// array will do. With a null pointer the case keeps the slider settings that a new RenderCase has.
RenderCase makeCase(std::string name, const Geometry& g, const Sliders* sliders = nullptr,
                    int32_t repeat = 1) {
    RenderCase c;
    c.name = std::move(name);
    RenderOptions& o = c.options;
    o.width = g.width;
    o.height = g.height;
    o.left = g.left;
    o.top = g.top;
    o.step = g.step;
    o.tileSize = g.tileSize;
    o.partMargin = g.partMargin;
    o.pixelBytes = g.pixelBytes;
    o.maskEnabled = g.maskEnabled;
    o.borderColor = g.borderColor;
    if (sliders) {
        o.sliders = *sliders;
        o.useDefaultSliders = false;
    }
    c.repeat = repeat;
    return c;
}

// Slider sets drawn from a fixed seed; mt19937's sequence is fixed by the C++ standard, so
// both builds draw the same.
std::vector<Sliders> seededSliders(int count) {
    // The sets are drawn one after another, so a larger count leaves the earlier sets as they
    // were, while another seed changes every "seeded" case.
    std::mt19937 draw(20261231);
    std::vector<Sliders> sets(count);
    // Takes the top 8 of each draw's 32 bits. A standard distribution would not do here, because
    // its algorithm is left to the library and could differ between builds.
    for (Sliders& set : sets)
        for (uint8_t& value : set) value = static_cast<uint8_t>(draw() >> 24);
    return sets;
}

std::string hex64(uint64_t value) {
    // Sixteen digits and the terminator. The padding with zeros matters: renderDigest cuts off the
    // first four characters and relies on their being the highest digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

#if defined(_WIN32)
// `body` points at the caller's function object, which stays alive because runOnFreshThread waits
// for the thread to end.
DWORD WINAPI runBody(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return 0;
}
#endif

// Returns only when `body` has finished, so the body may capture the caller's locals by reference.
// A new thread starts with fresh thread-local state, so a random sequence kept per thread does not
// run on from one case into the next. The body must not throw: an exception that leaves a
// std::thread ends the program.
void runOnFreshThread(const std::function<void()>& body) {
#if defined(_WIN32)
    // The cross toolchain's threads model has no std::thread.
    HANDLE thread = CreateThread(nullptr, 0, runBody, const_cast<std::function<void()>*>(&body), 0, nullptr);
    if (!thread) {
        body();
        return;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    std::thread(body).join();
#endif
}

}  // namespace

// The cases come back in a fixed order, which is also the order of the printed lines. Names must
// be unique and free of spaces, since readTable splits its lines at white space and refuses a
// second entry of the same name.
std::vector<RenderCase> renderCases() {
    // The ends, and the ends side by side: 0 is forced to 1 before many divisions.
    const Sliders ends[] = {{0, 0, 0, 0, 0, 0, 0},       {1, 1, 1, 1, 1, 1, 1},
                            {255, 255, 255, 255, 255, 255, 255},
                            {0, 255, 0, 255, 0, 255, 0}, {255, 0, 255, 0, 255, 0, 255}};
    // Paired with `ends` by index, so both arrays must keep the same length and order.
    const char* const endNames[] = {"sliders-0", "sliders-1", "sliders-255", "sliders-0-255",
                                    "sliders-255-0"};
    // The cases below use seeded[0] to seeded[7], so the count cannot drop under eight.
    const std::vector<Sliders> seeded = seededSliders(8);
    const std::array<uint8_t, 3> blueish{0x20, 0x40, 0x80};

    std::vector<RenderCase> cases = {makeCase("defaults", {320, 240})};
    for (size_t k = 0; k < std::size(ends); ++k) cases.push_back(makeCase(endNames[k], {96, 72}, &ends[k]));
    for (size_t k = 0; k < seeded.size(); ++k)
        cases.push_back(makeCase("sliders-seeded-" + std::to_string(k + 1), {96, 72}, &seeded[k]));
    // Some sizes are chosen to the pixel. 129 × 65 with tiles of 64 leaves 129 - 2 × 64 = 1 column
    // and 65 - 64 = 1 row. The high origin puts the right edge at 32687 + 80 = 32767 and the
    // bottom at 32707 + 60 = 32767, the largest signed 16-bit value. A size of 80 × 80 at step 40
    // gives two samples each way.
    const std::vector<RenderCase> driven = {
        // Parts that leave one pixel over on the right and at the bottom, and more.
        makeCase("tiles-remainder-1", {.width = 129, .height = 65, .tileSize = 64}),
        makeCase("tiles-remainder-more", {.width = 100, .height = 70, .tileSize = 32}, &seeded[0]),
        makeCase("tiles-of-1", {.width = 9, .height = 5, .tileSize = 1}),
        makeCase("strips-remainder-1", {.width = 40, .height = 101}),
        makeCase("strips-margin-30", {.width = 60, .height = 130, .partMargin = 30}, &seeded[1]),
        makeCase("margin-52", {.width = 90, .height = 120, .tileSize = 16, .partMargin = 52}),
        makeCase("step-2", {.width = 150, .height = 110, .step = 2}),
        makeCase("step-3", {.width = 149, .height = 97, .step = 3, .partMargin = 30}, &seeded[2]),
        makeCase("pixel-bytes-4", {.width = 96, .height = 72, .pixelBytes = 4}),
        makeCase("pixel-bytes-4-seeded", {.width = 70, .height = 60, .tileSize = 16, .pixelBytes = 4},
                 &seeded[3]),
        makeCase("mask", {.width = 96, .height = 72, .maskEnabled = true}),
        makeCase("mask-margin-seeded",
                 {.width = 80, .height = 110, .partMargin = 30, .maskEnabled = true,
                  .borderColor = blueish},
                 &seeded[0]),
        makeCase("border-colour", {.width = 96, .height = 72, .borderColor = blueish}),
        makeCase("origin-37,-21", {.width = 96, .height = 72, .left = 37, .top = -21}),
        makeCase("origin-16-bit-low",
                 {.width = 80, .height = 60, .left = -32768, .top = -32768, .tileSize = 32}),
        makeCase("origin-16-bit-high",
                 {.width = 80, .height = 60, .left = 32687, .top = 32707, .tileSize = 32},
                 &seeded[1]),
        makeCase("width-17", {.width = 17, .height = 9}),
        makeCase("width-65", {.width = 65, .height = 33}, &seeded[2]),
        makeCase("repeat-3", {.width = 64, .height = 48}, &seeded[3], 3),
        makeCase("repeat-2-step-2", {.width = 90, .height = 70, .step = 2, .partMargin = 30}, nullptr, 2),
        makeCase("large-seeded", {.width = 240, .height = 180, .step = 2}, &seeded[4]),
        makeCase("large-ends", {.width = 200, .height = 150}, &ends[3]),
        // Grids of one and two rows and columns, where a neighbour can be the sample itself or
        // the one other, at step 1 and coarser.
        makeCase("grid-1x1", {.width = 1, .height = 1}),
        makeCase("grid-2x2", {.width = 2, .height = 2}),
        makeCase("rows-1", {.width = 40, .height = 1}),
        makeCase("rows-2", {.width = 40, .height = 2}, &seeded[5]),
        makeCase("columns-1", {.width = 1, .height = 30}),
        makeCase("columns-2", {.width = 2, .height = 30}, &seeded[6]),
        makeCase("rows-1-step-3", {.width = 120, .height = 1, .step = 3}),
        makeCase("rows-2-step-3", {.width = 120, .height = 6, .step = 3}, &seeded[7]),
        makeCase("columns-1-step-3", {.width = 1, .height = 90, .step = 3}),
        makeCase("columns-2-step-3", {.width = 6, .height = 90, .step = 3}, &seeded[5]),
        makeCase("grid-1x2-step-3", {.width = 1, .height = 6, .step = 3}),
        makeCase("grid-1x2-step-40", {.width = 1, .height = 80, .step = 40}),
        makeCase("grid-2x1-step-40", {.width = 80, .height = 1, .step = 40}),
        makeCase("grid-2x2-step-40", {.width = 80, .height = 80, .step = 40}),
        makeCase("rows-2-step-3-margin-30", {.width = 120, .height = 6, .step = 3, .partMargin = 30}),
        makeCase("columns-2-step-40-pixel-bytes-4",
                 {.width = 80, .height = 200, .step = 40, .pixelBytes = 4}),
    };
    cases.insert(cases.end(), driven.begin(), driven.end());

    // Every slider at every value: on a small picture, and on a tall and a wide one of
    // thousands of pixels at a coarse step, where sizes that scale with the picture are large.
    const struct {
        // Added to the case name. It is empty for the small picture, so the names run
        // "sweep-slider-0", "sweep-slider-0-tall", "sweep-slider-0-wide".
        const char* suffix;
        Geometry geometry;
    } sweeps[] = {
        {"", {.width = 16, .height = 12}},
        {"-tall", {.width = 161, .height = 4801, .step = 80, .tileSize = 1024}},
        {"-wide", {.width = 4801, .height = 161, .step = 80, .tileSize = 1024}},
    };
    // Seven sliders on three pictures make 21 cases, but each stands for 256 renders, so the
    // sweeps alone cost 5376 renders for each plug-in.
    for (int32_t slider = 0; slider < 7; ++slider) {
        for (const auto& sweep : sweeps) {
            RenderCase c = makeCase("sweep-slider-" + std::to_string(slider) + sweep.suffix, sweep.geometry);
            // An index of 0 or more marks the case as a sweep. The slider values are not filled in
            // here because they start from the plug-in's declared defaults, which sweepValueOf
            // gets later.
            c.sweptSlider = slider;
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// Writes only what departs from the values tested here, which must therefore be kuvhost's own
// defaults. The "origin-37,-21" case becomes "--size 96x72 --origin 37,-21". An option that a case
// sets but that is missing here would make the command render another picture. A sweep has no
// option of its own, so it must first be narrowed to one value with sweepValue.
std::string kuvhostOptions(const RenderCase& c) {
    const RenderOptions& o = c.options;
    std::ostringstream text;
    text << "--size " << o.width << 'x' << o.height;
    if (o.left != 0 || o.top != 0) text << " --origin " << o.left << ',' << o.top;
    if (!o.useDefaultSliders) {
        text << " --sliders ";
        // Without the conversion to int the stream would write each uint8_t as a character.
        for (size_t k = 0; k < o.sliders.size(); ++k) text << (k ? "," : "") << int(o.sliders[k]);
    }
    if (o.step != 1) text << " --step " << o.step;
    if (o.tileSize != 64) text << " --tile " << o.tileSize;
    if (o.partMargin != 0) text << " --margin " << o.partMargin;
    if (o.maskEnabled) text << " --mask-enabled";
    if (o.borderColor != std::array<uint8_t, 3>{255, 255, 255}) {
        // Room for six hex digits and the terminator: {0x20, 0x40, 0x80} gives "204080".
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X", o.borderColor[0], o.borderColor[1],
                      o.borderColor[2]);
        text << " --border-color " << colour;
    }
    if (o.pixelBytes != 3) text << " --pixel-bytes " << o.pixelBytes;
    if (c.repeat != 1) text << " --repeat " << c.repeat;
    return text.str();
}

namespace {

// Makes an ordinary case out of one value of a sweep: value 37 of "sweep-slider-2-tall" is named
// "sweep-slider-2-tall-value-37". `sweep.sweptSlider` must be a valid slider index, since it is
// used unchecked.
RenderCase sweepValueOf(const kuvhost::Declarations& declared, const RenderCase& sweep, int32_t value) {
    RenderCase one = sweep;
    one.name = sweep.name + "-value-" + std::to_string(value);
    // Marks the copy as a single render, so that renderDigest does not expand it into a sweep
    // again.
    one.sweptSlider = -1;
    for (size_t k = 0; k < one.options.sliders.size(); ++k)
        one.options.sliders[k] = static_cast<uint8_t>(declared.sliders[k].defaultSetting);
    // Has to follow the loop, which would otherwise put the default back over the swept value.
    one.options.sliders[sweep.sweptSlider] = static_cast<uint8_t>(value);
    one.options.useDefaultSliders = false;
    return one;
}

}  // namespace

// Reads the declarations on each call, which suits a single value. renderDigest reads them once
// and calls sweepValueOf for all 256.
RenderCase sweepValue(const kuvhost::Plugin& plugin, const RenderCase& sweep, int32_t value) {
    return sweepValueOf(kuvhost::readDeclarations(plugin), sweep, value);
}

namespace {

// The digest of one render, or nothing with the reason in `error`.
std::optional<uint64_t> renderHash(const kuvhost::Plugin& plugin, const RenderCase& renderCase,
                                   std::string& error) {
    kuvhost::RenderResult result;
    runOnFreshThread([&] {
        // All rounds share one thread, so state that a plug-in keeps between calls carries over
        // from round to round. Only the last round's result is hashed, and the first error ends
        // the loop.
        for (int32_t round = 0; round < renderCase.repeat && result.error.empty(); ++round)
            result = kuvhost::render(plugin, renderCase.options);
    });
    if (!result.error.empty()) {
        error = result.error;
        return std::nullopt;
    }
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    XXH3_64bits_update(state, result.painted.data(), result.painted.size());
    // Plug-ins can write to their sliders, for instance to force a 0 to 1. Hashing the values
    // after the render shows a change there even when the picture stays the same.
    XXH3_64bits_update(state, result.slidersAfter.data(), result.slidersAfter.size());
    const uint64_t digest = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return digest;
}

// One for each value that a uint8_t slider can take.
constexpr int32_t kSweepValues = 256;
// A sweep's second field is thus 256 × 4 = 1024 characters long. Another number of digits makes
// the recorded sweep entries differ from newly rendered ones.
constexpr size_t kValueDigits = 4;   // of each value's digest in a sweep's second field

}  // namespace

// Gives 16 hex digits for a single case, and for a sweep a digest over all values, a space, and
// the leading digits of each value's own digest. A failed render gives text beginning with
// "error:" instead, so it is compared like any other entry and does not stop the run.
std::string renderDigest(const kuvhost::Plugin& plugin, const RenderCase& renderCase) {
    std::string error;
    if (renderCase.sweptSlider < 0) {
        const std::optional<uint64_t> digest = renderHash(plugin, renderCase, error);
        return digest ? hex64(*digest) : "error: " + error;
    }
    const kuvhost::Declarations declared = kuvhost::readDeclarations(plugin);
    std::array<uint64_t, kSweepValues> digests{};
    std::string values;
    for (int32_t value = 0; value < kSweepValues; ++value) {
        const std::optional<uint64_t> digest = renderHash(plugin, sweepValueOf(declared, renderCase, value), error);
        if (!digest) return "error: at value " + std::to_string(value) + ": " + error;
        digests[value] = *digest;
        values += hex64(*digest).substr(0, kValueDigits);
    }
    // The first field covers all 64 bits of each value's digest, the second only the top 16. The
    // first can therefore differ where the second shows no change.
    return hex64(XXH3_64bits(digests.data(), sizeof digests)) + " " + values;
}

std::string tableLine(const std::string& plugin, const std::string& caseName,
                      const std::string& digest) {
    return plugin + " " + caseName + " " + digest;
}

// Adds to `table`, whose entries are keyed by plug-in and then by case. After a failure the
// entries read before the bad line are still in it.
bool readTable(const std::string& path, DigestTable& table, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the digest table " + path;
        return false;
    }
    std::string line;
    // Blank lines and comments are counted too, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Accepts tables with CRLF line ends, whose '\r' getline leaves on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string plugin, caseName, digest, values, extra;
        // Three fields are required, a fourth is optional and a fifth is an error. The entry is
        // added only once the fields have passed, and emplace reports false when the plug-in
        // already has that case, so duplicates are refused and not overwritten. The two parts are
        // joined again with one space, just as renderDigest returns them.
        if (!(fields >> plugin >> caseName >> digest) || (fields >> values && fields >> extra) ||
            !table[plugin].emplace(caseName, values.empty() ? digest : digest + " " + values).second) {
            error = path + ":" + std::to_string(number) + ": expected a new 'PLUGIN CASE DIGEST [VALUES]'";
            return false;
        }
    }
    return true;
}

namespace {

// A recorded entry's fields: the digest, and after a space a sweep's per-value digits.
std::string digestOf(const std::string& entry) { return entry.substr(0, entry.find(' ')); }
std::string valuesOf(const std::string& entry) {
    // A single render's entry has no space and so gives an empty string.
    const size_t space = entry.find(' ');
    return space == std::string::npos ? std::string() : entry.substr(space + 1);
}

// The kuvhost command for the case, or for a sweep its first value whose digest differs.
std::string commandFor(const kuvhost::Plugin& plugin, const std::string& name,
                       const std::string& pluginPath, const RenderCase& c, const std::string& want,
                       const std::string& rendered) {
    RenderCase shown = c;
    if (c.sweptSlider >= 0) {
        const std::string wanted = valuesOf(want), got = valuesOf(rendered);
        int32_t value = 0;
        // Compares four characters for each value: value 37 is looked up at offset 37 × 4 = 148.
        // Fields of unequal length, as when the case is not recorded, stop the search at value 0.
        // If no digits differ although the digests do, it ends at the last value, 255.
        while (value + 1 < kSweepValues && wanted.size() == got.size() &&
               wanted.compare(value * kValueDigits, kValueDigits, got, value * kValueDigits, kValueDigits) == 0)
            ++value;
        shown = sweepValue(plugin, c, value);
    }
    return "kuvhost render " + pluginPath + " -o " + name + "-" + shown.name + ".png " +
           kuvhostOptions(shown);
}

}  // namespace

std::vector<std::string> compareWithTable(const kuvhost::Plugin& plugin, const std::string& name,
                                          const std::string& pluginPath, const DigestTable& table,
                                          const std::vector<RenderCase>& list) {
    std::vector<std::string> differences;
    const auto recorded = table.find(name);
    // A named empty map, because `cases` is a reference and needs something that lives as long as
    // the loop. A plug-in absent from the table thus has all its cases reported.
    const std::map<std::string, std::string> none;
    const std::map<std::string, std::string>& cases = recorded == table.end() ? none : recorded->second;
    for (const RenderCase& c : list) {
        const std::string digest = renderDigest(plugin, c);
        const auto expected = cases.find(c.name);
        // No rendered digest has this text, so a case without a table line always counts as a
        // difference.
        const std::string want = expected == cases.end() ? "(not recorded)" : expected->second;
        if (digest == want) continue;
        // A sweep's values are for finding the one that moved, not for reading.
        differences.push_back(name + " " + c.name + ": recorded " + digestOf(want) + ", rendered " +
                              digestOf(digest) + "\n  " +
                              commandFor(plugin, name, pluginPath, c, want, digest));
    }
    return differences;
}

// Looks the other way round from the comparison above: for lines in the table that no case
// produces any more, as after a case is renamed or removed. Nothing is rendered. A plug-in that
// the table lacks gives an empty list.
std::vector<std::string> unlistedCases(const std::string& name, const DigestTable& table) {
    std::vector<std::string> unlisted;
    const auto recorded = table.find(name);
    if (recorded == table.end()) return unlisted;
    const std::vector<RenderCase> list = renderCases();
    for (const auto& [caseName, digest] : recorded->second) {
        bool listed = false;
        for (const RenderCase& c : list) listed = listed || c.name == caseName;
        if (!listed)
            unlisted.push_back(name + " " + caseName + ": recorded " + digestOf(digest) +
                               ", but no such case is rendered");
    }
    return unlisted;
}

// Checks both directions over the full list, so an empty result means that every case matches and
// no line is left over. A renamed case shows up twice, once as not recorded and once as no longer
// rendered.
std::vector<std::string> compareWithTable(const kuvhost::Plugin& plugin, const std::string& name,
                                          const std::string& pluginPath, const DigestTable& table) {
    std::vector<std::string> differences = compareWithTable(plugin, name, pluginPath, table, renderCases());
    const std::vector<std::string> unlisted = unlistedCases(name, table);
    differences.insert(differences.end(), unlisted.begin(), unlisted.end());
    return differences;
}

}  // namespace kuvdigest
