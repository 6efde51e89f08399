// kuvhost's command line: what it refuses, with which code and words, and what it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/picture_io.h"
#include "tests/host/kuvhost_run.h"

namespace fs = std::filesystem;
using kuvtest::filesIn;
using kuvtest::HostRun;
using kuvtest::Kuvhost;

namespace {

const char* const kRenderHelp = "Run kuvhost render --help for its options.\n";

}  // namespace

TEST_F(Kuvhost, RefusesWhatTheCommandLineGetsWrongByName) {
    const fs::path work = folder / "work";
    // A 53x37 source; the plug-in named is absent, so a refusal that comes after the load
    // would say so instead.
    std::string error;
    ASSERT_TRUE(kuvhost::writePng((work / "in.png").string(), kuvhost::testPicture(53, 37), error))
        << error;
    fs::create_directories(work / "pictures");
    const std::string leave = " leave 16-bit coordinates: left + width and top + height must be at most 32767\n";
    const struct {
        std::string arguments;
        int exitCode;
        std::string err;
    } cases[] = {
        // The rectangle, before any file is read or loaded.
        {"render absent.so -o out.png --origin 32767,0", 2,
         "kuvhost: --origin 32767,0 and --size 320x240 (its default)" + leave + kRenderHelp},
        {"render absent.so -o out.png --origin -5,32700 --size 10x68", 2,
         "kuvhost: --origin -5,32700 and --size 10x68" + leave + kRenderHelp},
        {"render absent.so -o out.png --origin 32760,0 --size 8x1 --in absent.png", 2,
         "kuvhost: --origin 32760,0 and --size 8x1" + leave + kRenderHelp},
        // With --in alone the size is the picture's: known once it is read, still before the load.
        {"render absent.so -o out.png --origin 0,32731 --in in.png", 2,
         "kuvhost: --origin 0,32731 and --in in.png of 53x37" + leave + kRenderHelp},
        // A rectangle ending at 32767 fits, so these get as far as the load.
        {"render absent.so -o out.png --origin 0,32730 --in in.png", 1,
         "kuvhost: absent.so: no such file\n"},
        {"render absent.so -o out.png --origin 32700,-32768 --size 67x1", 1,
         "kuvhost: absent.so: no such file\n"},
        // Unknown options and commands are named.
        {"-x", 2, "kuvhost: unknown option -x; run kuvhost --help for the commands\n"},
        {"--version", 2, "kuvhost: unknown option --version; run kuvhost --help for the commands\n"},
        {"-x info absent.so", 2, "kuvhost: unknown option -x; run kuvhost --help for the commands\n"},
        {"--help=1", 2, "kuvhost: --help=1: --help takes no value\nRun kuvhost --help for the commands.\n"},
        {"info absent.so -x", 2,
         "kuvhost: The following argument was not expected: -x\n"
         "Run kuvhost info --help for its options.\n"},
        {"paint absent.so", 2, "kuvhost: unknown command paint; run kuvhost --help for the commands\n"},
        // An empty plug-in name is refused as an empty picture name is.
        {"info ''", 2,
         "kuvhost: PLUGIN: : expected a file name\nRun kuvhost info --help for its options.\n"},
        {"render '' -o out.png", 2, "kuvhost: PLUGIN: : expected a file name\n" + std::string(kRenderHelp)},
        {"render absent.so -o out.png --in ''", 2,
         "kuvhost: --in: : expected a file name\n" + std::string(kRenderHelp)},
        // A folder given as the picture.
        {"render absent.so -o out.png --in pictures", 1,
         "kuvhost: pictures is a folder, not a picture file\n"},
        {"render absent.so -o out.png --in pictures/", 1,
         "kuvhost: pictures/ is a folder, not a picture file\n"},
    };
    const std::vector<std::string> before = filesIn(work);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const HostRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(filesIn(work), before);
    }
}

// The rectangle's bounds themselves are taken: it may start at -32768 and end at 32767.
TEST_F(Kuvhost, RendersRectanglesThatTouchThe16BitBounds) {
    std::string error;
    ASSERT_TRUE(kuvhost::writePng((folder / "work" / "in.png").string(), kuvhost::testPicture(53, 37),
                                  error))
        << error;
    const struct {
        std::string options;
        int32_t columns, rows;
    } cases[] = {
        {"--origin 32700,0 --size 67x1", 67, 1},
        {"--origin 32447,32527", 320, 240},
        {"--origin -32768,-32768 --size 32767x32767 --step 4096", 8, 8},
        {"--origin 0,32730 --in in.png", 53, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const HostRun result = run("render " + plugin("spitze") + " -o out.png " + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        kuvhost::Picture written;
        ASSERT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error))
            << error;
        EXPECT_EQ(written.width, c.columns);
        EXPECT_EQ(written.height, c.rows);
    }
}

// A value with a part or a digit too many or too few is refused whole, never cut to fit.
TEST_F(Kuvhost, RefusesValuesWithTooManyOrTooFewParts) {
    const struct {
        const char* option;
        const char* expected;
        std::vector<const char*> values;
    } options[] = {
        {"--size", "expected WxH, each from 1 to 32767",
         {"32x24x9", "32x24x", "x32x24", "32", "32x", "x24", "32xx24", "3 2x24"}},
        {"--sliders", "expected seven values from 0 to 255, as 1,2,3,4,5,6,7",
         {"1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,", ",1,2,3,4,5,6,7", "1,2,3,4,5,6", "1,2,3,4,5,,6,7",
          "1,2,3,4,5,6,7,,"}},
        {"--origin", "expected X,Y, each from -32768 to 32767",
         {"1,2,x", "1,2,3", "1,2,", "1", "1,", ",2", "1,,2"}},
        {"--border-color", "expected six hex digits RRGGBB",
         {"1234567", "FFFFFFZZ", "FFFFFF0", "12345", "", "#FFFFFF", "0xFFFFFF", "FF FFFF"}},
    };
    const std::vector<std::string> before = filesIn(folder / "work");
    for (const auto& option : options) {
        for (const char* value : option.values) {
            SCOPED_TRACE(std::string(option.option) + " '" + value + "'");
            const HostRun result =
                run("render " + plugin("spitze") + " -o out.png " + option.option + " '" + value + "'");
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
                      std::string("kuvhost: ") + option.option + ": " + value + ": " + option.expected);
            EXPECT_EQ(filesIn(folder / "work"), before);
        }
    }
}

// The output's ending is .png in any mix of capitals, as Windows names are; the name is
// written as given.
TEST_F(Kuvhost, WritesOutputNamesEndingInPngInAnyCase) {
    const fs::path work = folder / "work";
    for (const char* name : {"OUT.PNG", "out.Png", "two.dots.pNg"}) {
        SCOPED_TRACE(name);
        const HostRun result = run("render " + plugin("spitze") + " -o " + name + " --size 8x6");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        kuvhost::Picture written;
        std::string error;
        ASSERT_TRUE(kuvhost::readPicture((work / name).string(), written, error)) << error;
        EXPECT_EQ(written.width, 8);
        EXPECT_EQ(written.height, 6);
    }
    EXPECT_EQ(filesIn(work), (std::vector<std::string>{"OUT.PNG", "out.Png", "two.dots.pNg"}));
}
