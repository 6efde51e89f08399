// Every built plug-in against a seeded batch of random host records: any grid size and
// coordinate step, rectangles at the ends of the 16-bit range or reversed, every slider byte,
// both pixel sizes, masks on and off and padded rows. A call may crash nowhere, write only its
// own outputs and the few record fields it owns, and answer only what it may answer. Buffers
// the plug-ins read are exactly as large as the host's layout needs, so the sanitizer build
// stops at the first read past one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "tests/support/plugin_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

using namespace kuvhost;

namespace {

// Enough cases for every kind of record to come up often; the sanitizer build still runs
// them in a few seconds per plug-in.
constexpr uint32_t kCasesPerPlugin = 300;
// A walk in tiny tiles over a large picture is cut short after this many parts.
constexpr int32_t kMaxParts = 24;
constexpr size_t kGuardBytes = 16;

// ---- The generator of random records ----

using Random = std::mt19937;

int32_t between(Random& random, int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
}
bool percent(Random& random, int32_t chance) { return between(random, 0, 99) < chance; }
uint8_t anyByte(Random& random) { return static_cast<uint8_t>(between(random, 0, 255)); }

// Grid sides: mostly small, now and then none, one, or a few hundred.
int32_t randomCount(Random& random) {
    const int32_t kind = between(random, 0, 99);
    if (kind < 6) return 0;
    if (kind < 16) return 1;
    if (kind < 76) return between(random, 2, 12);
    if (kind < 93) return between(random, 13, 64);
    return between(random, 65, 320);
}

// Near either end of the 16-bit range, near 0, or anywhere in it.
int32_t randomCoordinate(Random& random) {
    switch (between(random, 0, 3)) {
        case 0: return between(random, -32768, -32700);
        case 1: return between(random, 32700, 32767);
        case 2: return between(random, -40, 40);
        default: return between(random, -32768, 32767);
    }
}

// Steps 0 to 3, rising or falling; mostly 1, as a host samples every pixel.
int32_t randomStep(Random& random) {
    constexpr int32_t steps[] = {1, 1, 1, 1, 2, 3, 0, -1, -2, -3};
    return steps[between(random, 0, 9)];
}

// The extremes come up often: a slider of 0 is forced, 255 is the largest factor.
uint8_t randomSlider(Random& random) {
    const int32_t kind = between(random, 0, 3);
    return kind == 0 ? 0 : kind == 1 ? 255 : anyByte(random);
}

int16_t toInt16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

struct Span {
    int32_t lo, hi;   // the smallest and largest coordinate of an axis
};

Span spanOf(const std::vector<int32_t>& coords, Random& random) {
    if (coords.empty()) {
        const int32_t v = randomCoordinate(random);
        return {v, v};
    }
    const auto [lo, hi] = std::minmax_element(coords.begin(), coords.end());
    return {*lo, *hi};
}

// Mostly a rectangle about the grid, so the effects do their real work; else any 16-bit
// sides, the 16-bit ends, or the rectangle about the grid turned inside out.
Rect16 randomPicture(Random& random, Span x, Span y) {
    const int32_t kind = between(random, 0, 9);
    Rect16 pic{};
    if (kind < 6) {
        pic.left = toInt16(x.lo - between(random, 0, 3));
        pic.top = toInt16(y.lo - between(random, 0, 3));
        pic.right = toInt16(x.hi + 1 + between(random, 0, 3));
        pic.bottom = toInt16(y.hi + 1 + between(random, 0, 3));
        if (kind == 5) {
            std::swap(pic.left, pic.right);
            std::swap(pic.top, pic.bottom);
        }
    } else if (kind < 8) {
        pic = {toInt16(randomCoordinate(random)), toInt16(randomCoordinate(random)),
               toInt16(randomCoordinate(random)), toInt16(randomCoordinate(random))};
    } else {
        const auto end = [&random] { return static_cast<int16_t>(percent(random, 50) ? -32768 : 32767); };
        pic = {end(), end(), end(), end()};
    }
    return pic;
}

// Positive as a host gives it, now and then none, negative or beyond any picture.
int32_t randomTileSize(Random& random) {
    const int32_t kind = between(random, 0, 19);
    if (kind == 0) return 0;
    if (kind == 1) return between(random, INT32_MIN, -1);
    if (kind == 2) return between(random, 1000, INT32_MAX);
    // Small tiles cut even a small grid into several parts.
    return kind < 10 ? between(random, 1, 16) : between(random, 17, 300);
}

int32_t randomPartMargin(Random& random) {
    const int32_t kind = between(random, 0, 9);
    if (kind == 0) return between(random, INT32_MIN, -1);
    if (kind == 1) return between(random, 1000, INT32_MAX);
    return between(random, 0, 100);
}

struct Range {
    int32_t first, end;
};

// Half-open and inside 0 .. count: mostly all of it, sometimes empty.
Range randomRange(Random& random, int32_t count) {
    const int32_t kind = between(random, 0, 9);
    if (kind < 5) return {0, count};
    if (kind < 7) {
        const int32_t at = between(random, 0, count);
        return {at, at};
    }
    int32_t a = between(random, 0, count), b = between(random, 0, count);
    if (a > b) std::swap(a, b);
    return {a, b};
}

// A heap block of exactly the bytes the host's layout needs, so the sanitizer sees any access
// past it; `new T[0]` is a block of its own too.
template <typename T>
struct Exact {
    std::unique_ptr<T[]> data;
    size_t count = 0;
};

template <typename T>
Exact<T> exactCopy(const std::vector<T>& values) {
    Exact<T> block{std::make_unique<T[]>(values.size()), values.size()};
    std::copy(values.begin(), values.end(), block.data.get());
    return block;
}

// Bytes a buffer of `rows` rows of `rowBytes` bytes, `stride` apart, takes: no padding after
// the last row.
size_t rowsSize(int32_t rows, int32_t rowBytes, int32_t stride) {
    if (rows <= 0 || rowBytes <= 0) return 0;
    return static_cast<size_t>(rows - 1) * stride + rowBytes;
}

struct RandomCase {
    uint32_t seed = 0;
    HostRecords records;
    Exact<int32_t> xCoords, yCoords;
    Exact<uint8_t> source, mask;   // the mask the colour filters blend by
    PixelGeometry grid{};          // its range is the one of the case's own call
    int32_t destPadding = 0;       // bytes after each destination row
    uint8_t poison = 0;            // what unwritten output bytes hold
    std::string description;
};

std::vector<int32_t> randomAxis(Random& random, int32_t& step) {
    const int32_t count = randomCount(random);
    const int32_t first = randomCoordinate(random);
    step = randomStep(random);
    std::vector<int32_t> coords(count);
    for (int32_t k = 0; k < count; ++k) coords[k] = first + k * step;
    return coords;
}

std::vector<uint8_t> randomBytes(Random& random, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = anyByte(random);
    return bytes;
}

void describe(RandomCase& c, int32_t xStep, int32_t yStep) {
    const PixelGeometry& g = c.grid;
    const EffectState& state = c.records.state();
    const EffectSettings& settings = c.records.settings();
    std::ostringstream text;
    text << "seed " << c.seed << ": " << g.columns << " x " << g.rows << " grid, x from "
         << (g.columns ? c.xCoords.data[0] : 0) << " step " << xStep << ", y from "
         << (g.rows ? c.yCoords.data[0] : 0) << " step " << yStep << "; pixel bytes "
         << g.sourcePixelBytes << " -> " << g.destPixelBytes << "; padding source "
         << g.sourceStride - g.columns * g.sourcePixelBytes << ", mask " << g.maskStride - g.columns
         << ", dest " << c.destPadding << "; columns " << g.firstColumn << ".." << g.endColumn
         << ", rows " << g.firstRow << ".." << g.endRow << "; picture left " << state.pictureRect.left
         << " top " << state.pictureRect.top << " right " << state.pictureRect.right << " bottom "
         << state.pictureRect.bottom << "; sliders";
    for (int k = 0; k < 7; ++k) text << ' ' << int(settings.sliderValues[k]);
    text << "; mask " << int(state.maskEnabled) << ", tile " << settings.tileSize << ", margin "
         << settings.partMargin << ", keep " << settings.keepValue;
    c.description = text.str();
}

void generateCase(uint32_t seed, RandomCase& c) {
    Random random(seed);
    c.seed = seed;
    int32_t xStep = 0, yStep = 0;
    const std::vector<int32_t> xs = randomAxis(random, xStep);
    const std::vector<int32_t> ys = randomAxis(random, yStep);
    c.xCoords = exactCopy(xs);
    c.yCoords = exactCopy(ys);

    PixelGeometry& g = c.grid;
    g.columns = static_cast<int32_t>(xs.size());
    g.rows = static_cast<int32_t>(ys.size());
    g.xCoords = c.xCoords.data.get();
    g.yCoords = c.yCoords.data.get();
    g.sourcePixelBytes = percent(random, 50) ? 3 : 4;
    g.destPixelBytes = percent(random, 50) ? 3 : 4;
    const auto padding = [&random](int32_t most) { return percent(random, 50) ? 0 : between(random, 1, most); };
    g.sourceStride = g.columns * g.sourcePixelBytes + padding(9);
    g.maskStride = g.columns + padding(5);
    c.destPadding = padding(7);
    const Range columns = randomRange(random, g.columns), rows = randomRange(random, g.rows);
    g.firstColumn = columns.first;
    g.endColumn = columns.end;
    g.firstRow = rows.first;
    g.endRow = rows.end;
    c.source = exactCopy(randomBytes(random, rowsSize(g.rows, g.columns * g.sourcePixelBytes, g.sourceStride)));
    c.mask = exactCopy(randomBytes(random, rowsSize(g.rows, g.columns, g.maskStride)));
    c.poison = anyByte(random);

    // Host-owned bytes hold whatever the host left there; the links between the records hold.
    HostRecords& r = c.records;
    for (auto* bytes : {&r.contextBytes, &r.stateBytes, &r.settingsBytes})
        for (uint8_t& b : *bytes) b = anyByte(random);
    r.context().state = &r.state();
    r.state().settings = &r.settingsPointer;
    r.state().pictureRect = randomPicture(random, spanOf(xs, random), spanOf(ys, random));
    r.state().maskEnabled = percent(random, 50) ? 0 : static_cast<uint8_t>(between(random, 1, 255));
    for (uint8_t& value : r.settings().sliderValues) value = randomSlider(random);
    r.settings().tileSize = randomTileSize(random);
    r.settings().partMargin = randomPartMargin(random);
    const int32_t keep = between(random, 0, 2);
    r.settings().keepValue = keep == 0 ? 0 : keep == 1 ? 255 : between(random, INT32_MIN, INT32_MAX);
    describe(c, xStep, yStep);
}

// ---- The checker ----

// What a call may change in the host's records besides its outputs.
enum class MayWrite {
    Nothing,
    Stepping,   // the part rectangles, index ranges and strip flag
    Effect,     // a slider byte from 0 to 1; the status only where the call reports -108
};

struct Before {
    std::array<uint8_t, 256> context, state, settings;
    EffectSettings* settingsPointer;
    std::vector<uint8_t> grid, xCoords, yCoords, source, mask;
};

template <typename T>
std::vector<uint8_t> bytesOf(const T* data, size_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + count * sizeof(T));
}

Before takeBefore(const RandomCase& c) {
    return {c.records.contextBytes, c.records.stateBytes, c.records.settingsBytes,
            c.records.settingsPointer, bytesOf(&c.grid, 1),
            bytesOf(c.xCoords.data.get(), c.xCoords.count),
            bytesOf(c.yCoords.data.get(), c.yCoords.count),
            bytesOf(c.source.data.get(), c.source.count), bytesOf(c.mask.data.get(), c.mask.count)};
}

struct Field {
    size_t offset, size;
};
constexpr Field kSteppingState[] = {{offsetof(EffectState, sourceRect), 12},   // and first, last
                                    {offsetof(EffectState, destRect), 12},     // and first, last
                                    {offsetof(EffectState, stripFlag), 1},
                                    {offsetof(EffectState, workRect), 8}};
constexpr Field kSteppingSettings[] = {{offsetof(EffectSettings, partRect), 16}};   // and source

template <size_t N>
bool inFields(const Field (&fields)[N], size_t offset) {
    for (const Field& field : fields)
        if (offset >= field.offset && offset < field.offset + field.size) return true;
    return false;
}

// The offsets of a record that changed though `mayChange` says they may not, as
// " +0x5d 0 -> 1".
template <typename MayChange>
std::string strayChanges(const std::array<uint8_t, 256>& before, const std::array<uint8_t, 256>& after,
                         MayChange mayChange) {
    std::string text;
    if (before == after) return text;
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k] != after[k] && !mayChange(k, before[k], after[k])) {
            char change[32];
            std::snprintf(change, sizeof change, " +0x%zx %d -> %d", k, before[k], after[k]);
            text += change;
        }
    return text;
}

// The one checker: after a call, everything of the host's but the allowed fields is as it was.
void expectHostKept(const RandomCase& c, const Before& before, MayWrite may, bool reportedFailure,
                    const char* call) {
    SCOPED_TRACE(call);
    const HostRecords& r = c.records;
    int16_t status;
    std::memcpy(&status, r.contextBytes.data(), sizeof status);
    if (reportedFailure) {
        EXPECT_EQ(status, -108) << "the failure is stored in status";
    }
    EXPECT_EQ(strayChanges(before.context, r.contextBytes,
                           [&](size_t k, uint8_t, uint8_t) { return reportedFailure && k < 2; }),
              "")
        << "HostContext";
    EXPECT_EQ(strayChanges(before.state, r.stateBytes,
                           [&](size_t k, uint8_t, uint8_t) {
                               return may == MayWrite::Stepping && inFields(kSteppingState, k);
                           }),
              "")
        << "EffectState";
    EXPECT_EQ(strayChanges(before.settings, r.settingsBytes,
                           [&](size_t k, uint8_t was, uint8_t is) {
                               if (may == MayWrite::Stepping) return inFields(kSteppingSettings, k);
                               return may == MayWrite::Effect && k < 7 && was == 0 && is == 1;
                           }),
              "")
        << "EffectSettings";
    EXPECT_EQ(r.settingsPointer, before.settingsPointer) << "the settings handle";
    EXPECT_TRUE(bytesOf(&c.grid, 1) == before.grid) << "PixelGeometry changed";
    EXPECT_TRUE(bytesOf(c.xCoords.data.get(), c.xCoords.count) == before.xCoords) << "xCoords changed";
    EXPECT_TRUE(bytesOf(c.yCoords.data.get(), c.yCoords.count) == before.yCoords) << "yCoords changed";
    EXPECT_TRUE(bytesOf(c.source.data.get(), c.source.count) == before.source) << "source changed";
    EXPECT_TRUE(bytesOf(c.mask.data.get(), c.mask.count) == before.mask) << "mask changed";
}

// An output buffer with poisoned guard bytes on either side.
struct Guarded {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    uint8_t poison = 0;
    uint8_t* data() { return bytes.data() + kGuardBytes; }
};

Guarded guarded(size_t size, uint8_t poison) {
    return {std::vector<uint8_t>(size + 2 * kGuardBytes, poison), size, poison};
}

// The first byte, counted from the start of the output, that changed though it lies outside
// the rows of `rowBytes` bytes, `stride` apart, that the call may write; "" when there is none.
std::string strayWrite(const Guarded& buffer, ptrdiff_t rowBytes, ptrdiff_t stride) {
    const uint8_t* output = buffer.bytes.data() + kGuardBytes;
    const ptrdiff_t size = static_cast<ptrdiff_t>(buffer.size);
    std::string found;
    const auto expectPoison = [&](ptrdiff_t from, ptrdiff_t to) {
        for (ptrdiff_t k = from; k < to && found.empty(); ++k)
            if (output[k] != buffer.poison) found = "byte " + std::to_string(k) + " of " + std::to_string(size);
    };
    expectPoison(-static_cast<ptrdiff_t>(kGuardBytes), 0);
    for (ptrdiff_t row = 0; stride > 0 && row < size; row += stride)
        expectPoison(row + rowBytes, std::min<ptrdiff_t>(row + stride, size));
    expectPoison(size, size + static_cast<ptrdiff_t>(kGuardBytes));
    return found;
}

// The first byte that still holds its poison in both outputs: the effect never wrote it.
// "" when it wrote them all.
std::string unwritten(const Guarded& a, const Guarded& b) {
    for (size_t k = kGuardBytes; k < kGuardBytes + a.size; ++k)
        if (a.bytes[k] == a.poison && b.bytes[k] == b.poison)
            return "byte " + std::to_string(k - kGuardBytes) + " of " + std::to_string(a.size);
    return "";
}

// ---- Calls as the host makes them ----

// Runs `call` on a thread of its own, whose random sequence starts afresh: two such runs of
// one effect from the same records give the same bytes.
template <typename Call>
int32_t onFreshThread(Call&& call) {
    int32_t result = 0;
    std::thread([&] { result = call(); }).join();
    return result;
}

void restoreRecords(RandomCase& c, const Before& before) {
    c.records.contextBytes = before.context;
    c.records.stateBytes = before.state;
    c.records.settingsBytes = before.settings;
}

int32_t callFilter(const Plugin& plugin, RandomCase& c, uint8_t* dest) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(FilterParams));
    const FilterParams params{&c.records.context(), &c.grid, c.source.data.get(), dest,
                              c.mask.data.get()};
    std::memcpy(GlobalLock(block), &params, sizeof params);
    GlobalUnlock(block);
    const int32_t result = plugin.call.filter(block);
    EXPECT_EQ(std::memcmp(GlobalLock(block), &params, sizeof params), 0) << "FilterParams changed";
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

// KUV_filter over the range; the brightness cut may report that it had no memory. Whether
// every destination byte is written is not asked: some patterns leave a picture they cannot
// paint as the host gave it.
void runFilter(const Plugin& plugin, RandomCase& c, Range columns, Range rows, bool mayLackMemory) {
    PixelGeometry& g = c.grid;
    g.firstColumn = columns.first;
    g.endColumn = columns.end;
    g.firstRow = rows.first;
    g.endRow = rows.end;
    const int32_t rowBytes = (columns.end - columns.first) * g.destPixelBytes;
    g.destStride = rowBytes + c.destPadding;
    Guarded dest = guarded(rowsSize(rows.end - rows.first, rowBytes, g.destStride), c.poison);

    const Before before = takeBefore(c);
    const int32_t result = callFilter(plugin, c, dest.data());
    const bool lackedMemory = mayLackMemory && result == -108;
    EXPECT_TRUE(result == 0 || lackedMemory) << "KUV_filter answered " << result;
    expectHostKept(c, before, MayWrite::Effect, lackedMemory, "KUV_filter");
    // Without its memory the brightness cut writes no pixel at all.
    EXPECT_EQ(strayWrite(dest, lackedMemory ? 0 : rowBytes, g.destStride), "")
        << "KUV_filter wrote outside its destination pixels";
}

// Every mask effect writes every byte of the mask. It is asked for twice from the same
// records, into buffers poisoned differently: a byte that holds its own poison after both
// calls was never written.
void runComputeBorder(const Plugin& plugin, RandomCase& c) {
    const PixelGeometry& g = c.grid;
    const auto size = static_cast<ptrdiff_t>(g.columns) * g.rows;
    Guarded masks[2] = {guarded(size, c.poison), guarded(size, static_cast<uint8_t>(c.poison ^ 0x5a))};
    const Before before = takeBefore(c);
    for (Guarded& mask : masks) {
        restoreRecords(c, before);
        const int32_t result = onFreshThread(
            [&] { return plugin.call.computeBorder(&c.records.context(), &c.grid, mask.data()); });
        EXPECT_EQ(result, 0) << "KUV_computeBorder answered " << result;
        expectHostKept(c, before, MayWrite::Effect, false, "KUV_computeBorder");
        EXPECT_EQ(strayWrite(mask, size, size), "") << "KUV_computeBorder wrote outside the mask";
    }
    EXPECT_EQ(unwritten(masks[0], masks[1]), "")
        << "KUV_computeBorder left this mask byte as the host gave it";
}

// The samples whose coordinate lies in lo .. hi - 1. On a rising, falling or flat grid they
// follow each other; none gives an empty range.
Range samplesWithin(const Exact<int32_t>& coords, int32_t lo, int32_t hi) {
    const int32_t count = static_cast<int32_t>(coords.count);
    int32_t first = 0;
    while (first < count && !(coords.data[first] >= lo && coords.data[first] < hi)) ++first;
    if (first == count) return {0, 0};
    int32_t end = first;
    while (end < count && coords.data[end] >= lo && coords.data[end] < hi) ++end;
    return {first, end};
}

// The host's walk: the first part, then the next ones until the answer is 0, the effect called
// for the range of each part.
void walkParts(const Plugin& plugin, RandomCase& c, bool mayLackMemory) {
    const PluginExports& call = plugin.call;
    // Every stepping export answers 1 or 0. An answer of 0 from a start or destination export
    // means no stepping (or strip stepping's destination side) and touches nothing; the next
    // part that ends the walk still writes its rectangles.
    const auto step = [&c](int32_t(WINAPI * stepping)(HostContext*), const char* name,
                           bool quietOnZero) {
        const Before before = takeBefore(c);
        const int32_t result = stepping(&c.records.context());
        EXPECT_TRUE(result == 0 || result == 1) << name << " answered " << result;
        const bool quiet = result == 0 && quietOnZero;
        expectHostKept(c, before, quiet ? MayWrite::Nothing : MayWrite::Stepping, false, name);
        return result;
    };
    if (!step(call.startSrcRect, "KUV_startSrcRect", true)) return;
    for (int32_t part = 0; part < kMaxParts && !::testing::Test::HasFailure(); ++part) {
        const Rect16 rect = c.records.settings().partRect;
        runFilter(plugin, c, samplesWithin(c.xCoords, rect.left, rect.right),
                  samplesWithin(c.yCoords, rect.top, rect.bottom), mayLackMemory);
        if (part == 0)
            step(call.startDstRect, "KUV_startDstRect", true);
        else
            step(call.nextDstRect, "KUV_nextDstRect", true);
        if (!step(call.nextSrcRect, "KUV_nextSrcRect", false)) return;
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class RandomRecords : public ::testing::TestWithParam<std::string> {};

// The sanitizer build halts at its first report, before the test can name the case: the case
// in hand is printed on the way out.
const std::string*& caseInHand() {
    static const std::string* description = nullptr;
    return description;
}

#if defined(__SANITIZE_ADDRESS__)
void printCaseInHand() {
    if (caseInHand()) std::fprintf(stderr, "robustness case in hand: %s\n", caseInHand()->c_str());
}

// The address and the undefined-behaviour sanitizer each keep a runtime, and each halts by
// itself.
void printCaseOnHalt() {
    __sanitizer_set_death_callback(printCaseInHand);
    if (void* runtime = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using Setter = void (*)(void (*)());
        if (auto set = reinterpret_cast<Setter>(dlsym(runtime, "__sanitizer_set_death_callback")))
            set(printCaseInHand);
        dlclose(runtime);
    }
}
#endif

}  // namespace

TEST_P(RandomRecords, StayInsideTheirBuffersAndFields) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    const int32_t classWord = plugin->call.classWord();
    // The brightness cut is the one filter among the borders, and the one that allocates.
    const bool mayLackMemory = (classWord & kHasFilter) && (classWord & kIsBorder);
#if defined(__SANITIZE_ADDRESS__)
    printCaseOnHalt();
#endif
    for (uint32_t seed = 1; seed <= kCasesPerPlugin && !HasFailure(); ++seed) {
        RandomCase c;
        generateCase(seed, c);
        SCOPED_TRACE(c.description);
        caseInHand() = &c.description;
        {
            const Before before = takeBefore(c);
            plugin->call.partSize(&c.records.context());
            expectHostKept(c, before, MayWrite::Nothing, false, "KUV_partSize");
        }
        if (classWord & kHasComputeBorder) runComputeBorder(*plugin, c);
        if (classWord & kHasFilter) {
            const PixelGeometry& g = c.grid;
            runFilter(*plugin, c, {g.firstColumn, g.endColumn}, {g.firstRow, g.endRow}, mayLackMemory);
        }
        walkParts(*plugin, c, mayLackMemory);
        caseInHand() = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Built, RandomRecords, ::testing::ValuesIn(kuvtest::builtPlugins()), testName);
