// Pictures made for the sample grid: render makes the source only where its grid samples it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/picture_io.h"
#include "tests/host/kuvhost_run.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;

// The built-in picture made sample by sample shows, at every sample, what the whole picture
// has there: a render from it is the render from the whole picture given as the source.
TEST(GridSource, TestPictureSamplesAreThoseOfTheWholePicture) {
    const struct {
        int32_t width, height, step, left, top, pixelBytes;
        bool maskEnabled;
    } cases[] = {
        {320, 240, 1, 0, 0, 3, false},
        {67, 41, 3, -32768, 100, 4, true},
        {4000, 3000, 97, -20000, 29767, 3, true},   // ends at the last 16-bit coordinate
        {1, 50, 3, 5, -5, 3, false},
        {53, 1, 2, 0, 0, 4, false},
    };
    // Filters that read their source, in one call, in strips and with a rect width, and
    // borders that blend it by their mask; none draws at random.
    for (const char* name : {"achat", "milchglas", "kanalwechsel", "runde-ecken",
                             "helligkeitscutter", "polygone"}) {
        kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin(name);
        ASSERT_TRUE(plugin);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " step " + std::to_string(c.step) +
                         " origin " + std::to_string(c.left) + "," + std::to_string(c.top));
            kuvhost::RenderOptions options;
            options.width = c.width;
            options.height = c.height;
            options.step = c.step;
            options.left = c.left;
            options.top = c.top;
            options.pixelBytes = c.pixelBytes;
            options.maskEnabled = c.maskEnabled;
            const kuvhost::RenderResult sampled = kuvhost::render(*plugin, options);
            const kuvhost::Picture whole = kuvhost::testPicture(c.width, c.height);
            options.source = &whole;
            const kuvhost::RenderResult fromWhole = kuvhost::render(*plugin, options);
            ASSERT_EQ(sampled.error, "");
            ASSERT_EQ(fromWhole.error, "");
            EXPECT_EQ(sampled.picture.width, fromWhole.picture.width);
            EXPECT_EQ(sampled.picture.height, fromWhole.picture.height);
            EXPECT_EQ(sampled.picture.rgb, fromWhole.picture.rgb);
        }
    }
}

// The largest rectangle on a coarse grid: 3.2 GB of pixels in all, 33x33 samples of them.
TEST_F(Kuvhost, LargestRectangleOnACoarseGridRendersItsSamples) {
    kuvhost::Picture small = kuvhost::testPicture(7, 5);
    std::string error;
    ASSERT_TRUE(kuvhost::writePng((folder / "work" / "small.png").string(), small, error)) << error;
    const std::string largest = " --size 32767x32767 --step 1000";
    const struct {
        const char* plugin;
        std::string options;
        int32_t columns, rows;
    } cases[] = {
        {"spitze", largest, 33, 33},
        {"spitze", largest + " --origin -32768,-32768", 33, 33},
        {"achat", largest + " --mask-enabled", 33, 33},
        {"runde-ecken", largest, 33, 33},
        {"milchglas", largest + " --in small.png", 33, 33},
        {"milchglas", " --in small.png --size 32767x2 --step 4096", 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + c.options);
        const HostRun result = run("render " + plugin(c.plugin) + " -o big.png" + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        kuvhost::Picture written;
        ASSERT_TRUE(kuvhost::readPicture((folder / "work" / "big.png").string(), written, error))
            << error;
        EXPECT_EQ(written.width, c.columns);
        EXPECT_EQ(written.height, c.rows);
    }
}
