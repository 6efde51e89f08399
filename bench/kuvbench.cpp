// kuvbench: how long every plug-in of a folder takes to render, next to memset of a picture
// of the same size. Each plug-in runs through its real exports, as the host calls them.
#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/plugin_folder.h"
#include "host/standard_output.h"

namespace fs = std::filesystem;
using namespace kuvhost;

namespace {

constexpr int32_t kPixelBytes = 4;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest of a few memsets of the 4-byte picture `buffer`, in seconds. Taken anew beside
// each measurement, so both see the machine in much the same state.
double memsetSeconds(std::vector<uint8_t>& buffer) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const Clock::time_point start = Clock::now();
        std::memset(buffer.data(), round, buffer.size());
        benchmark::ClobberMemory();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

// Time per sample and the ratio to memset of the same picture, as the result's counters.
void reportCounters(benchmark::State& state, double totalSeconds, double memset, int64_t samples) {
    const double perCall = totalSeconds / static_cast<double>(state.iterations());
    state.counters["ns_per_sample"] = perCall / static_cast<double>(samples) * 1e9;
    state.counters["x_memset"] = perCall / memset;
}

// Runs `body` once an iteration, timing it alone; `reset` runs untimed before each.
template <typename Reset, typename Body>
void timeIterations(benchmark::State& state, int32_t size, Reset&& reset, Body&& body) {
    const int64_t samples = int64_t(size) * size;
    std::vector<uint8_t> baseline(static_cast<size_t>(samples) * kPixelBytes, 1);
    // Taken before and after, the faster counting: a busy machine slows either.
    const double memsetBefore = memsetSeconds(baseline);
    double total = 0;
    for (auto _ : state) {
        reset();
        const Clock::time_point start = Clock::now();
        body();
        benchmark::ClobberMemory();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportCounters(state, total, std::min(memsetBefore, memsetSeconds(baseline)), samples);
}

void benchMemset(benchmark::State& state, int32_t size) {
    std::vector<uint8_t> picture(static_cast<size_t>(size) * size * kPixelBytes, 1);
    int round = 0;
    timeIterations(state, size, [] {}, [&] { std::memset(picture.data(), ++round, picture.size()); });
}

// A 4-byte source grid filled from the colourful test picture.
SampleGrid sourceGrid(int32_t size) {
    SampleGrid grid = makeGrid(coordinateRun(0, size, 1), coordinateRun(0, size, 1), kPixelBytes,
                               kPixelBytes);
    const Picture picture = testPicture(size, size);
    for (size_t k = 0; k < static_cast<size_t>(size) * size; ++k) {
        std::copy_n(&picture.rgb[k * 3], 3, &grid.source[k * kPixelBytes]);
        grid.source[k * kPixelBytes + 3] = 255;
    }
    return grid;
}

std::array<uint8_t, 7> defaultSliders(const Declarations& declared) {
    std::array<uint8_t, 7> sliders{};
    for (int k = 0; k < 7; ++k) sliders[k] = static_cast<uint8_t>(declared.sliders[k].defaultSetting);
    return sliders;
}

// One KUV_filter (or KUV_computeBorder) call over the whole grid.
void benchOneCall(benchmark::State& state, const Plugin& plugin, int32_t size) {
    const Declarations declared = readDeclarations(plugin);
    const std::array<uint8_t, 7> sliders = defaultSliders(declared);
    HostRecords records;
    records.setPicture(0, 0, size, size);
    records.settings().tileSize = size;
    records.state().rangeCount = 1;
    SampleGrid grid = sourceGrid(size);
    std::vector<uint8_t> mask(static_cast<size_t>(size) * size, 0);
    // Sliders a plug-in forces are given back as declared before every call.
    const auto reset = [&] { records.setSliders(sliders); };
    if (declared.classWord & kHasComputeBorder) {
        timeIterations(state, size, reset, [&] {
            plugin.call.computeBorder(&records.context(), &grid.geometry, mask.data());
        });
    } else {
        timeIterations(state, size, reset, [&] { callFilter(plugin, records, grid); });
    }
}

// The host's whole walk: the grid is built and filled, then walked part by part.
void benchWalk(benchmark::State& state, const Plugin& plugin, int32_t size) {
    const Picture picture = testPicture(size, size);
    RenderOptions options;
    options.width = size;
    options.height = size;
    options.pixelBytes = kPixelBytes;
    options.source = &picture;
    std::string error;
    timeIterations(state, size, [] {}, [&] {
        RenderResult result = render(plugin, options);
        if (!result.error.empty()) error = result.error;
    });
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// CLI11's range check calls a word that is no number out of range; this one tells them apart.
CLI::Validator wholeNumber(int32_t lowest, int32_t highest) {
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [lowest, highest, range](std::string& text) -> std::string {
            int32_t value = 0;
            const char* last = text.data() + text.size();
            const auto [end, status] = std::from_chars(text.data(), last, value);
            if (end != last || status == std::errc::invalid_argument)
                return text + " is not a whole number";
            if (status != std::errc() || value < lowest || value > highest)
                return text + " is not in range " + range;
            return {};
        },
        range);
}

fs::path defaultPluginFolder(const char* program) {
    std::error_code failure;
    const fs::path self = fs::canonical("/proc/self/exe", failure);
    const fs::path base = failure ? fs::absolute(program).parent_path() : self.parent_path();
    return base.parent_path() / "plugins";
}

int runBenchmarks(int argc, char** argv) {
    CLI::App app{"Renders every plug-in of a folder at its default sliders, 4 bytes a pixel, "
                 "next to memset of a picture of the same size."};
    app.footer("Any other argument goes to Google Benchmark, e.g. --benchmark_filter=spitze "
               "or --benchmark_list_tests.");
    app.allow_extras();
    fs::path folder = defaultPluginFolder(argv[0]);
    app.add_option("--kuv_plugins", folder, "folder of the plug-ins (default: ../plugins)")
        ->check(CLI::ExistingDirectory);
    int32_t smallSize = 0;
    app.add_option("--kuv_size", smallSize,
                   "one picture size for every measurement instead of 1024 and 4096")
        ->check(wholeNumber(1, 8192));
    // Refused options exit 2, as the benchmark library's own do.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    std::vector<std::string> rest = app.remaining();
    std::vector<char*> benchmarkArgs{argv[0]};
    for (std::string& argument : rest) benchmarkArgs.push_back(argument.data());
    int benchmarkArgc = static_cast<int>(benchmarkArgs.size());
    benchmarkArgs.push_back(nullptr);
    benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArgs.data())) return 2;

    const std::vector<int32_t> callSizes =
        smallSize ? std::vector<int32_t>{smallSize} : std::vector<int32_t>{1024, 4096};
    const int32_t walkSize = smallSize ? smallSize : 4096;

    std::vector<fs::path> files;
    std::string error;
    if (!listPluginFiles(folder, files, error)) {
        std::fprintf(stderr, "kuvbench: %s\n", error.c_str());
        return 1;
    }
    std::vector<PluginHandle> plugins;
    std::vector<std::string> names;
    for (const fs::path& file : files) {
        PluginHandle plugin = loadPlugin(file.string(), error);
        if (!plugin) {
            std::fprintf(stderr, "kuvbench: %s\n", error.c_str());
            return 1;
        }
        plugins.push_back(std::move(plugin));
        names.push_back(file.stem().string());
    }
    if (plugins.empty()) {
        std::fprintf(stderr, "kuvbench: no plug-in in %s\n", folder.c_str());
        return 1;
    }

    for (int32_t size : callSizes)
        benchmark::RegisterBenchmark(("memset/" + std::to_string(size)).c_str(), benchMemset, size)
            ->UseManualTime()->Unit(benchmark::kMillisecond);
    for (size_t k = 0; k < plugins.size(); ++k) {
        const Plugin& plugin = *plugins[k];
        for (int32_t size : callSizes)
            benchmark::RegisterBenchmark((names[k] + "/call/" + std::to_string(size)).c_str(),
                                         [&plugin, size](benchmark::State& state) {
                                             benchOneCall(state, plugin, size);
                                         })
                ->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((names[k] + "/walk/" + std::to_string(walkSize)).c_str(),
                                     [&plugin, walkSize](benchmark::State& state) {
                                         benchWalk(state, plugin, walkSize);
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    // The library has said why where it ran none: a filter that does not compile or matches
    // nothing.
    const size_t run = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return run == 0 ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return kuvhost::closeStandardOutput("kuvbench", runBenchmarks(argc, argv));
}
