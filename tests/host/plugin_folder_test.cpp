// The gallery's plug-in folder: what is taken for a plug-in file, and a folder that cannot be
// read, which is refused with its name and the system's reason before anything is rendered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/kuvhost_run.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;

// An entry that cannot be resolved must fail the whole run just as an unresolvable folder does,
// though a valid plug-in lies beside it.
TEST_F(Kuvhost, GalleryRefusesAPluginFolderThatCannotBeRead) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"kacheln"});
    // A relative target is resolved from the link's own folder, so this link leads back to itself
    // and gives a loop error, not a missing file.
    fs::create_symlink("self.so", work / "plugins" / "self.so");
    fs::create_symlink("loop", work / "loop");
    const struct {
        const char* folder;
        // The folder appears as given on the command line; a faulty entry's path follows it.
        const char* err;
    } cases[] = {
        {"plugins", "kuvhost: cannot read the folder plugins: plugins/self.so: Too many levels of "
                    "symbolic links\n"},
        {"loop", "kuvhost: cannot read the folder loop: Too many levels of symbolic links\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const HostRun result = run(std::string("gallery -o gallery --plugins ") + c.folder);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(work / "gallery"));
    }
}

TEST_F(Kuvhost, GalleryRefusesAnUnreadablePluginFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const fs::path plugins = folder / "work" / "plugins";
    fs::create_directories(plugins);
    fs::permissions(plugins, fs::perms::none);
    const HostRun result = run("gallery -o gallery --plugins plugins");
    // Restored before the checks, so that a later recursive removal can open the folder.
    fs::permissions(plugins, fs::perms::owner_all);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvhost: cannot read the folder plugins: Permission denied\n");
}

TEST_F(Kuvhost, GalleryPassesOverWhatIsNoPluginFile) {
    const fs::path plugins = folder / "work" / "plugins";
    kuvtest::linkPlugins(plugins, {"kacheln"});
    fs::create_directories(plugins / "folder.so");
    // The target does not exist, which counts as no file; only a link that loops is an error.
    fs::create_symlink("absent.so", plugins / "nowhere.so");
    // Not named as a plug-in, so never looked at.
    fs::create_symlink("loop.txt", plugins / "loop.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // run.
    std::ofstream(plugins / "notes.txt") << "no plug-in\n";
    const HostRun result = run("gallery -o gallery --plugins plugins");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The 1 is kacheln; the other four entries neither count nor fail the run.
    EXPECT_EQ(result.out, "1 plug-in rendered into gallery\n");
}
