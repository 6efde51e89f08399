// The kuvhost command as a user runs it: what it prints, the files it writes and how it
// refuses bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/picture_io.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one command run; exitCode stays -1 unless the shell ended by a normal exit.
struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names are relative to `folder` and include subfolders as entries of their own. The iterator
// promises no order, so the list is sorted to make two listings comparable.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a folder of its own. Commands run inside `work`, and what they print is captured
// in `results` beside it, so a listing of `work` shows only what the test or the command put
// there.
class Kuvhost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A slash in the test name would split the folder name into two levels. The process id
        // added below keeps test processes that run at the same time apart.
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::path(::testing::TempDir()) / ("kuvhost-" + name + "-" + std::to_string(getpid()));
        // An earlier process with the same id may have left its folder behind; old files would
        // spoil the listings.
        fs::remove_all(folder);
        fs::create_directories(folder / "work");
        results = folder / "results";
        fs::create_directories(results);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs kuvhost in the folder `work`; stdout and stderr go beside it.
    HostRun run(const std::string& arguments) {
        // The `cd` makes relative names such as out.png land in `work`. Paths are set in single
        // quotes so that spaces survive the shell, but `arguments` goes in bare so that the shell
        // splits it into words; a path inside it must bring its own quotes.
        const std::string command = "cd '" + (folder / "work").string() + "' && '" KUVHOST_COMMAND
                                    "' " + arguments + " >'" + (results / "out").string() +
                                    "' 2>'" + (results / "err").string() + "'";
        const int status = std::system(command.c_str());
        HostRun result;
        // std::system returns a wait status, not the exit code, so it has to be unpacked before it
        // can be compared with 0.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readText(results / "out");
        result.err = readText(results / "err");
        return result;
    }

    // Returns the path already quoted, ready to be joined into the bare `arguments` of run.
    static std::string plugin(const std::string& deliverable) {
        std::string quoted = "'";
        quoted += kuvtest::pluginPath(deliverable);
        quoted += "'";
        return quoted;
    }

    fs::path folder;
    fs::path results;
};

}  // namespace

TEST_F(Kuvhost, RefusesBadInputWithAMessageAndWritesNothing) {
    const fs::path work = folder / "work";
    // Serves two cases: a file that exists but cannot be loaded as a plug-in, and one that exists
    // but cannot be read as a picture.
    std::ofstream(work / "notes.txt") << "no picture and no plug-in\n";
    fs::create_directories(work / "empty");
    const std::string perserteppich = plugin("perserteppich");
    // A real library that is no plug-in: it loads, and is refused only because KUV_version is
    // missing from it.
    const std::string kernel = "'" KUV_PLUGIN_DIR "/libkuvkernel.so'";
    // Each row is meant to fail for one reason alone. The three slider rows, for example, have too
    // few values, a seventh value of 256 that no byte can hold, and a seventh value that is no
    // number.
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"render absent.so -o out.png", "absent.so: no such file"},
        {"render " + kernel + " -o out.png", "is no plug-in: it lacks KUV_version"},
        {"render notes.txt -o out.png", "cannot load notes.txt"},
        {"info " + kernel, "is no plug-in"},
        {"render " + perserteppich + " -o out.png --sliders 1,2,3", "--sliders: 1,2,3: expected"},
        {"render " + perserteppich + " -o out.png --sliders 1,2,3,4,5,6,256", "--sliders"},
        {"render " + perserteppich + " -o out.png --sliders 1,2,3,4,5,6,x", "--sliders"},
        {"render " + perserteppich + " -o out.png --size 0x10", "--size: 0x10: expected WxH"},
        {"render " + perserteppich + " -o out.png --size 320", "--size: 320: expected WxH"},
        {"render " + perserteppich + " -o out.png --step 0", "--step: 0: expected"},
        {"render " + perserteppich + " -o out.png --pixel-bytes 2", "--pixel-bytes: 2"},
        {"render " + perserteppich + " -o out.png --border-color 12345", "--border-color"},
        {"render " + perserteppich + " -o out.png --in notes.txt", "cannot read picture notes.txt"},
        {"render " + perserteppich + " -o out.png --in absent.png", "cannot open absent.png"},
        {"render " + perserteppich + " -o out.png --frobnicate", "not expected: --frobnicate"},
        {"render " + perserteppich + " -o out.png --step", "--step: 1 required N missing"},
        {"render " + perserteppich + " -o out.png --repeat 0", "--repeat: 0: expected"},
        {"render " + perserteppich, "-o is required"},
        {"render " + perserteppich + " -o out.png --origin 32700,0", "16-bit"},
        {"render " + perserteppich + " -o out.png --size 32767x32767", "not enough memory"},
        {"render " + perserteppich + " -o absent/out.png", "cannot write absent/out.png"},
        {"gallery -o gallery --plugins empty", "no plug-ins in empty"},
        {"gallery -o gallery --plugins absent", "cannot read the folder absent"},
        {"paint " + perserteppich, "unknown command paint"},
        {"", "Usage: kuvhost"},
    };
    // Taken after the text file and the empty folder are in place, so both belong to the expected
    // listing. All cases share `work`, and each must leave it exactly like this.
    const std::vector<std::string> before = filesIn(work);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const HostRun result = run(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        // Only a telling piece of the message is compared, so its wording around that piece may
        // change.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // Neither the output nor a temporary file is left behind.
        EXPECT_EQ(filesIn(work), before);
    }
}

TEST_F(Kuvhost, InfoShowsTheDeclarationsInUtf8) {
    const HostRun result = run("info " + plugin("perserteppich"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // The whole output is compared, spaces included. The class 0x13C is 0x004 + 0x008 + 0x010 +
    // 0x020 + 0x100, the last being hasFilter. The u umlaut takes two bytes in UTF-8 but one
    // column, so its row is padded by characters, not bytes, to stay in line with the others.
    EXPECT_EQ(result.out,
              "Pattern: Perserteppich\n"
              "  version     2\n"
              "  class       0x13C = 0x004 | 0x008 | 0x010 | 0x020 | hasFilter\n"
              "  margin      0\n"
              "  rect width  0\n"
              "  total size  0\n"
              "  sliders\n"
              "    0  Muster 1            default  85  active\n"
              "    1  Muster 2            default 170  active\n"
              "    2  Variation           default  64  active\n"
              "    3  DRUCK 4             default 128  inactive\n"
              "    4  Rot                 default 128  active\n"
              "    5  Gr\xc3\xbcn                default 128  active\n"
              "    6  Blau                default 128  active\n");
}

TEST_F(Kuvhost, RenderWritesWhatTheHostLibraryRenders) {
    const HostRun result = run("render " + plugin("perserteppich") +
                           " -o out.png --size 50x30 --step 2 --origin 5,-7 --tile 9"
                           " --sliders 0,200,3,4,100,150,255 --pixel-bytes 4");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    kuvhost::Picture written;
    std::string error;
    ASSERT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error)) << error;
    // The size is given in picture coordinates and step 2 samples every second one: 50 / 2 = 25
    // columns and 30 / 2 = 15 rows.
    EXPECT_EQ(written.width, 25);
    EXPECT_EQ(written.height, 15);

    kuvhost::PluginHandle perserteppich = kuvtest::loadBuiltPlugin("perserteppich");
    ASSERT_TRUE(perserteppich);
    // Repeats the command line above option by option. Both must be changed together, or the final
    // comparison sets two different renders against each other.
    kuvhost::RenderOptions options;
    options.width = 50;
    options.height = 30;
    options.step = 2;
    options.left = 5;
    options.top = -7;
    options.tileSize = 9;
    options.sliders = {0, 200, 3, 4, 100, 150, 255};
    options.useDefaultSliders = false;
    options.pixelBytes = 4;
    // The file went through PNG and back, so equal bytes also show that writing and reading lose
    // nothing, even with 4-byte pixels during the render.
    EXPECT_EQ(written.rgb, kuvhost::render(*perserteppich, options).picture.rgb);
}

TEST_F(Kuvhost, RepeatedRendersRunOnThroughTheRandomSequence) {
    // Starts with a space because it is appended directly to the repeat number.
    const std::string options = " --size 40x30 --sliders 200,150,100,250,90,128,170";
    // Every call overwrites the same out.png, so the pixels are handed back by value. The checks
    // are EXPECT rather than ASSERT because ASSERT can only be used in functions that return
    // nothing.
    const auto renderOf = [&](const std::string& deliverable, int32_t repeat) {
        const HostRun result = run("render " + plugin(deliverable) + " -o out.png --repeat " +
                                   std::to_string(repeat) + options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        kuvhost::Picture written;
        std::string error;
        EXPECT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error))
            << error;
        return written.rgb;
    };
    // The smear draws afresh in every render of one process; a pattern paints alike.
    EXPECT_NE(renderOf("wisch-wasch", 1), renderOf("wisch-wasch", 2));
    EXPECT_EQ(renderOf("perserteppich", 1), renderOf("perserteppich", 3));
}

TEST_F(Kuvhost, RenderTakesItsSizeFromTheSourcePicture) {
    // No --size is passed, so 37 and 21 can only come from this file; two different, odd numbers
    // would also reveal swapped or rounded sides.
    kuvhost::Picture source = kuvhost::testPicture(37, 21);
    std::string error;
    ASSERT_TRUE(kuvhost::writePng((folder / "work" / "in.png").string(), source, error)) << error;
    const HostRun result = run("render " + plugin("perserteppich") + " --in in.png -o out.png");
    ASSERT_EQ(result.exitCode, 0) << result.err;

    kuvhost::Picture written;
    ASSERT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error)) << error;
    EXPECT_EQ(written.width, 37);
    EXPECT_EQ(written.height, 21);
}

TEST_F(Kuvhost, GalleryRendersEveryPluginOfTheDefaultFolder) {
    // Without --plugins the command picks its default folder, which has to hold the same plug-ins
    // that builtPlugins lists.
    const HostRun result = run("gallery -o gallery");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const fs::path gallery = folder / "work" / "gallery";
    const std::vector<std::string> plugins = kuvtest::builtPlugins();
    std::vector<std::string> expectedFiles{"index.html"};
    for (const std::string& name : plugins) expectedFiles.push_back(name + ".png");
    // filesIn returns a sorted list, so index.html must be sorted in among the pictures. Comparing
    // whole lists catches a stray file as well as a missing one.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(filesIn(gallery), expectedFiles);

    const std::string page = readText(gallery / "index.html");
    // The captions are UTF-8; without this declaration a browser could show their umlauts wrongly.
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    for (const std::string& name : plugins) {
        SCOPED_TRACE(name);
        kuvhost::Picture picture;
        std::string error;
        ASSERT_TRUE(kuvhost::readPicture((gallery / (name + ".png")).string(), picture, error));
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 240);
        kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin(name);
        ASSERT_TRUE(plugin);
        // Plug-ins declare their names in Windows-1252, where the u umlaut is the single byte
        // 0xFC, while the page holds 0xC3 0xBC. The name has to be converted before it can be
        // found there.
        const std::string title = kuvhost::windows1252ToUtf8(kuvhost::readDeclarations(*plugin).name);
        EXPECT_NE(page.find("<img src=\"" + name + ".png\""), std::string::npos);
        EXPECT_NE(page.find("<figcaption>" + title + "</figcaption>"), std::string::npos) << title;
    }
}
