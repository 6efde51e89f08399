// The kuvhost command as a user runs it: what it prints, the files it writes and how it
// refuses bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/picture_io.h"
#include "tests/host/kuvhost_run.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using kuvtest::filesIn;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::readText;

// The cases run one after another in the same folder, each tied to a piece of text that stderr
// must hold; the exit code need only be nonzero. Values sit just past a bound where there is one:
// 256 for a slider, 0 for a step. The origin 32700 fails because 32700 plus the default width 320
// is 33020, beyond 32767.
TEST_F(Kuvhost, RefusesBadInputWithAMessageAndWritesNothing) {
    const fs::path work = folder / "work";
    // One text file serves two cases: given as the plug-in it is not an ELF file, and given to
    // --in it cannot be read as a picture.
    std::ofstream(work / "notes.txt") << "no picture and no plug-in\n";
    fs::create_directories(work / "empty");
    // This folder has a valid output name, so the check on the ending passes and the refusal has
    // to come from the attempt to write. A plain name such as out.jpg would be stopped earlier.
    fs::create_directories(work / "folder.png");
    const std::string perserteppich = plugin("perserteppich");
    // A real shared library, so it passes the ELF check that notes.txt fails and is refused for
    // the missing KUV_version. The single quotes keep the path one word for the shell, and the
    // macro must be a string literal to join its neighbours.
    const std::string kernel = "'" KUV_PLUGIN_DIR "/libkuvkernel.so'";
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"render absent.so -o out.png", "absent.so: no such file"},
        {"render " + kernel + " -o out.png", "is no plug-in: it lacks KUV_version"},
        {"render notes.txt -o out.png", "notes.txt is no plug-in: not an ELF file"},
        {"render empty -o out.png", "empty is a folder, not a plug-in file"},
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
        {"render " + perserteppich + " -o out.png --origin 32700,0",
         "--origin 32700,0 and --size 320x240 (its default) leave 16-bit coordinates"},
        {"render " + perserteppich + " -o out.png --size 32767x32767", "not enough memory"},
        {"render " + perserteppich + " -o absent/out.png",
         "cannot write absent/out.png: No such file or directory"},
        {"render " + perserteppich + " -o folder.png", "cannot write folder.png: Is a directory"},
        {"render " + perserteppich + " -o out.jpg", "-o: out.jpg: expected a file name ending in .png"},
        {"render " + perserteppich + " -o .", "-o: .: expected a file name ending in .png"},
        {"render " + perserteppich + " -o .png", "expected a file name ending in .png"},
        {"render " + perserteppich + " -o out.png --mask-enabled=2",
         "--mask-enabled=2: --mask-enabled takes no value"},
        {"render " + perserteppich + " -o out.png --mask-enabled=true", "takes no value"},
        {"gallery -o gallery --plugins empty", "no plug-ins in empty"},
        {"gallery -o gallery --plugins absent", "cannot read the folder absent"},
        {"paint " + perserteppich, "unknown command paint"},
        {"", "Usage: kuvhost"},
    };
    // The pointer under a command's error leads to that command's options.
    EXPECT_NE(run("render " + perserteppich + " -o out.jpg").err.find("Run kuvhost render --help"),
              std::string::npos);
    // Taken after the inputs above are created, so that they count as present. A new input must be
    // made before this line, or every case will report it as left behind.
    const std::vector<std::string> before = filesIn(work);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const HostRun result = run(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        // A search for a part rather than a comparison of the whole, since some messages carry the
        // path of the plug-in, which depends on the build.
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
    // The whole text is compared, spacing included. The class line must add up: 0x004, 0x008,
    // 0x010 and 0x020 make 0x03C, and hasFilter brings the remaining 0x100. The bytes C3 BC are ü
    // in UTF-8, and names are padded by characters, not bytes: the five bytes of that name get the
    // same 16 spaces as the four of Blau.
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
    // These options are repeated as fields of RenderOptions below; change both together, or the
    // pictures compared at the end come from different settings.
    const HostRun result = run("render " + plugin("perserteppich") +
                           " -o out.png --size 50x30 --step 2 --origin 5,-7 --tile 9"
                           " --sliders 0,200,3,4,100,150,255 --pixel-bytes 4");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    kuvhost::Picture written;
    std::string error;
    ASSERT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error)) << error;
    // Step 2 keeps one sample in two each way, so 50x30 becomes 25x15. The size is checked here
    // because the last comparison covers the samples alone.
    EXPECT_EQ(written.width, 25);
    EXPECT_EQ(written.height, 15);

    // The same plug-in is loaded into the test's own process, which gives a second rendering that
    // passes through neither the command line nor a PNG file.
    kuvhost::PluginHandle perserteppich = kuvtest::loadBuiltPlugin("perserteppich");
    ASSERT_TRUE(perserteppich);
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
    EXPECT_EQ(written.rgb, kuvhost::render(*perserteppich, options).picture.rgb);
}

TEST_F(Kuvhost, EveryStepRendersWhateverTheTileOrStripSize) {
    // A grid coarser than the tiles leaves tiles without a sample; the picture is the same.
    const kuvhost::Picture tiles64 = renderPicture("perserteppich", "--step 80");
    // No size is given, so the default 320x240 applies, and 320/80 by 240/80 gives 4x3. Samples
    // fall at columns 0, 80, 160 and 240; with tiles 64 wide, the fifth, from 256 to 319, holds
    // none.
    EXPECT_EQ(tiles64.width, 4);
    EXPECT_EQ(tiles64.height, 3);
    EXPECT_EQ(renderPicture("perserteppich", "--step 80 --tile 1024").rgb, tiles64.rgb);
    // With step 8 and tiles of 4, every second column and row of tiles is without a sample, while
    // a tile of 64 spans the whole width.
    EXPECT_EQ(renderPicture("supernova", "--step 8 --tile 4 --size 64x40").rgb,
              renderPicture("supernova", "--step 8 --tile 64 --size 64x40").rgb);
    // The extreme case: tiles of a single pixel, where those at odd columns or rows have nothing
    // to render.
    EXPECT_EQ(renderPicture("supernova", "--step 2 --tile 1 --size 30x20").rgb,
              renderPicture("supernova", "--step 2 --size 30x20").rgb);
    // Strips of 50 rows under a step of 300: one row of two samples.
    const kuvhost::Picture strips = renderPicture("achat", "--step 300");
    // The sample count rounds up: 320 columns at step 300 give samples at 0 and 300, hence 2, and
    // 240 rows give the one at 0. Rounding down would leave the picture without any row.
    EXPECT_EQ(strips.width, 2);
    EXPECT_EQ(strips.height, 1);
    // A margin larger than the picture must not change the number of samples.
    EXPECT_EQ(renderPicture("achat", "--step 300 --margin 400").width, 2);
}

TEST_F(Kuvhost, RenderWritesThroughASymbolicLink) {
    const fs::path work = folder / "work";
    fs::create_directories(work / "pictures");
    // The target is relative to the folder of the link and does not exist yet, so the render has
    // to follow a dangling link and create the file behind it.
    fs::create_symlink("pictures/real.png", work / "link.png");
    const std::string options = " --size 24x16";
    ASSERT_EQ(run("render " + plugin("perserteppich") + " -o link.png" + options).exitCode, 0);
    ASSERT_EQ(run("render " + plugin("perserteppich") + " -o direct.png" + options).exitCode, 0);

    // Putting a finished file in place of the name given would turn the link into an ordinary
    // file; this and the next check catch that.
    EXPECT_TRUE(fs::is_symlink(work / "link.png"));
    EXPECT_EQ(fs::read_symlink(work / "link.png"), "pictures/real.png");
    // The direct render uses the same options, so the two files must agree byte for byte.
    EXPECT_EQ(readText(work / "pictures" / "real.png"), readText(work / "direct.png"));
    // Also shows that no temporary file stays behind in the folder the link leads to.
    EXPECT_EQ(filesIn(work / "pictures"), std::vector<std::string>{"real.png"});
}

TEST_F(Kuvhost, RepeatedRendersRunOnThroughTheRandomSequence) {
    const std::string options = " --size 40x30 --sliders 200,150,100,250,90,128,170";
    // Each call starts kuvhost anew, so both calls begin from the same state and differ in the
    // repeat count alone. Every call overwrites out.png, but the samples are returned by value and
    // outlive it.
    const auto renderOf = [&](const std::string& deliverable, int32_t repeat) {
        return renderPicture(deliverable, options + " --repeat " + std::to_string(repeat)).rgb;
    };
    // The smear draws afresh in every render of one process; a pattern paints alike.
    EXPECT_NE(renderOf("wisch-wasch", 1), renderOf("wisch-wasch", 2));
    EXPECT_EQ(renderOf("perserteppich", 1), renderOf("perserteppich", 3));
}

TEST_F(Kuvhost, RenderTakesItsSizeFromTheSourcePicture) {
    // Unlike the default 320x240 in both directions, and not square, so neither a fallback to the
    // default nor swapped sides could pass.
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
    const HostRun result = run("gallery -o gallery");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The plural is fixed here, so this expects more than one built plug-in; the singular has a
    // test of its own.
    EXPECT_EQ(result.out, std::to_string(kuvtest::builtPlugins().size()) +
                              " plug-ins rendered into gallery\n");

    const fs::path gallery = folder / "work" / "gallery";
    const std::vector<std::string> plugins = kuvtest::builtPlugins();
    std::vector<std::string> expectedFiles{"index.html"};
    for (const std::string& name : plugins) expectedFiles.push_back(name + ".png");
    // filesIn returns sorted names, and the comparison is by position.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(filesIn(gallery), expectedFiles);

    const std::string page = readText(gallery / "index.html");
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
        // The plug-in declares its name in Windows-1252 while the page is UTF-8, so the name is
        // converted before it is looked for.
        const std::string title = kuvhost::windows1252ToUtf8(kuvhost::readDeclarations(*plugin).name);
        EXPECT_NE(page.find("<img src=\"" + name + ".png\""), std::string::npos);
        EXPECT_NE(page.find("<figcaption>" + title + "</figcaption>"), std::string::npos) << title;
    }
}

namespace {

// A plug-in folder of links to two built plug-ins, and `extra` files beside them.
void makePluginFolder(const fs::path& plugins, const std::vector<std::string>& extra) {
    // This comes first because it creates the folder; an ofstream does not, and would fail without
    // a word.
    kuvtest::linkPlugins(plugins, {"perserteppich", "achat"});
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a command looks at it.
    for (const std::string& name : extra) std::ofstream(plugins / name) << "no library\n";
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    // Keyed by relative path, so comparing two of these maps finds files added, removed or
    // altered. Folders get a marker instead of bytes, which makes even an empty new folder show
    // up. Links to files are read through to their targets.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? readText(entry.path()) : "(folder)";
    return contents;
}

}  // namespace

TEST_F(Kuvhost, GalleryOfOnePluginSaysSo) {
    kuvtest::linkPlugins(folder / "work" / "one", {"kacheln"});
    const HostRun result = run("gallery -o gallery --plugins one");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "1 plug-in rendered into gallery\n");
    EXPECT_EQ(filesIn(folder / "work" / "gallery"),
              (std::vector<std::string>{"index.html", "kacheln.png"}));
}

TEST_F(Kuvhost, GalleryWithABrokenPluginLeavesTheFolderAsItWas) {
    const fs::path work = folder / "work";
    // Two working plug-ins and the broken one make the 3 in the message expected below.
    makePluginFolder(work / "plugins", {"broken.so"});
    // An earlier gallery, and a folder that is not there yet.
    fs::create_directories(work / "old");
    std::ofstream(work / "old" / "index.html") << "the earlier page\n";
    std::ofstream(work / "old" / "achat.png") << "an earlier picture\n";
    // One snapshot serves both rounds, so the second also proves that the first left nothing.
    const std::map<std::string, std::string> before = contentsOf(work);

    // The first output folder holds files that must keep their bytes. The second lacks two levels,
    // and neither `new` nor `deeper` may remain after the failure.
    for (const std::string output : {"old", "new/deeper"}) {
        SCOPED_TRACE(output);
        const HostRun result = run("gallery -o " + output + " --plugins plugins");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("plugins/broken.so is no plug-in: not an ELF file"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("no gallery written: 1 plug-in of 3 failed"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(contentsOf(work), before);
    }
}

TEST_F(Kuvhost, GalleryThatCannotWriteItsPageTakesBackItsPictures) {
    const fs::path work = folder / "work";
    makePluginFolder(work / "plugins", {});
    // The page cannot replace a folder; the pictures are written before it.
    fs::create_directories(work / "gallery" / "index.html");
    // The two pictures need different undoing: achat.png must get its earlier bytes back, whereas
    // perserteppich.png had no forerunner and must vanish.
    std::ofstream(work / "gallery" / "achat.png") << "an earlier picture\n";
    const std::map<std::string, std::string> before = contentsOf(work);

    const HostRun result = run("gallery -o gallery --plugins plugins");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write gallery/index.html: Is a directory"), std::string::npos)
        << result.err;
    // Compares bytes as well as names, so a new achat.png left in place of the earlier one would
    // fail here.
    EXPECT_EQ(contentsOf(work), before);

    // Once the page can be written, the gallery is complete.
    fs::remove(work / "gallery" / "index.html");
    // The same command now succeeds over what the failed run left, so that run must not have
    // blocked a later one.
    ASSERT_EQ(run("gallery -o gallery --plugins plugins").exitCode, 0);
    EXPECT_EQ(filesIn(work / "gallery"),
              (std::vector<std::string>{"achat.png", "index.html", "perserteppich.png"}));
}
