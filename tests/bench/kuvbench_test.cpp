// kuvbench as a user runs it, where it refuses to measure: its own options and a filter that
// runs nothing exit 2, as the benchmark library's options do; a folder with a file that is no
// plug-in, or that cannot be read, exits 1, naming it; results that cannot reach standard
// output fail the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command_run.h"

namespace fs = std::filesystem;

namespace {

using kuvtest::readText;
using BenchRun = kuvtest::CommandRun;

// Fixture that gives each test a new folder with an empty `plugins` inside, so links and bad files
// from one test are not there for the next.
class Kuvbench : public ::testing::Test {
protected:
    void SetUp() override {
        folder = kuvtest::freshTestFolder("kuvbench");
        fs::create_directories(folder / "plugins");
    }
    // remove_all deletes the symbolic links themselves and does not follow them, so the built
    // plug-ins that the tests link to survive.
    void TearDown() override { fs::remove_all(folder); }

    // Standard output goes into `output` where one is given.
    BenchRun run(const std::string& arguments, const fs::path& output = {}) {
        // The quotes keep a command path with spaces in one word. `arguments` goes in as it
        // stands, so the caller quotes whatever the shell would split or expand, as the filter `[`
        // below.
        return kuvtest::runCommand("'" KUVBENCH_COMMAND "' " + arguments, folder, output);
    }

    fs::path folder;
};

TEST_F(Kuvbench, RefusedOptionsExit2WithTheReason) {
    const struct {
        const char* arguments;
        // Looked for as a part of the error text. Where it ends in a newline it also pins the end
        // of the line; the others leave the rest of the wording open.
        const char* message;
    } cases[] = {
        {"--kuv_size=abc", "--kuv_size: abc is not a whole number\n"},
        {"--kuv_size=1.5", "--kuv_size: 1.5 is not a whole number\n"},
        {"--kuv_size=0", "--kuv_size: 0 is not in range 1 to 8192\n"},
        {"--kuv_size=8193", "--kuv_size: 8193 is not in range 1 to 8192\n"},
        {"--kuv_size=99999999999", "--kuv_size: 99999999999 is not in range 1 to 8192\n"},
        {"--kuv_size", "--kuv_size: 1 required"},
        {"--kuv_plugins=absent", "--kuv_plugins: Directory does not exist: absent\n"},
        // The benchmark library's own refusals, for comparison.
        {"--benchmark_frobnicate", "unrecognized command-line flag: --benchmark_frobnicate\n"},
        {"--benchmark_min_time=abc", "unrecognized command-line flag: --benchmark_min_time=abc\n"},
        // A filter that runs nothing, as the library tells it.
        {"'--benchmark_filter=['", "Could not compile benchmark re: "},
        {"--benchmark_filter=nothing", "Failed to match any benchmarks against regex: nothing\n"},
        {"--benchmark_filter=nothing --benchmark_list_tests", "Failed to match any benchmarks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const BenchRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // The counterpart: a run that measures nothing because it was asked for help is no refusal.
    EXPECT_EQ(run("--help").exitCode, 0);
}

TEST_F(Kuvbench, FolderWithAFileThatIsNoPluginIsRefused) {
    const fs::path plugins = folder / "plugins";
    // A good plug-in beside the bad file: the folder must be refused whole, not measured without
    // the bad one.
    fs::create_symlink(KUV_PLUGIN_DIR "/spitze.so", plugins / "spitze.so");
    // Must be longer than 3000 bytes, or substr would return all of it and the first case would
    // cut nothing.
    const std::string plugin = readText(KUV_PLUGIN_DIR "/achat.so");
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"cut plug-in", plugin.substr(0, 3000), "cut short at 3000 bytes"},
        {"text", "no library\n", "not an ELF file\n"},
        {"foreign library", readText(KUV_PLUGIN_DIR "/libkuvkernel.so"), "it lacks KUV_version\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening truncates, so each case replaces the bytes of the one before. The temporary
        // stream closes at the end of the statement, so the file is complete before the command
        // starts.
        std::ofstream(plugins / "bad.so", std::ios::binary) << c.bytes;
        const BenchRun result = run("--kuv_plugins='" + plugins.string() + "' --kuv_size=8");
        EXPECT_EQ(result.exitCode, 1);
        // The path once, at the head of the message.
        const std::string head = "kuvbench: " + (plugins / "bad.so").string() + " is no plug-in: ";
        EXPECT_EQ(result.err.substr(0, head.size()), head);
        // The search starts behind the head, so it finds only a second mention of the path.
        EXPECT_EQ(result.err.find((plugins / "bad.so").string(), head.size()), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.reason, head.size()), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(Kuvbench, FolderWithALoopOfLinksIsRefused) {
    const fs::path plugins = folder / "plugins";
    fs::create_symlink(KUV_PLUGIN_DIR "/spitze.so", plugins / "spitze.so");
    // A relative target is resolved from the link's own folder, so self.so points to itself and
    // following it never ends.
    fs::create_symlink("self.so", plugins / "self.so");
    const BenchRun result = run("--kuv_plugins='" + plugins.string() + "' --kuv_size=8");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvbench: cannot read the folder " + plugins.string() + ": " +
                              (plugins / "self.so").string() + ": Too many levels of symbolic links\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(Kuvbench, UnreadableFolderIsRefused) {
    // Permission bits do not stop root, so the refusal expected below would not come.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const fs::path plugins = folder / "plugins";
    fs::permissions(plugins, fs::perms::none);
    const BenchRun unreadable = run("--kuv_plugins='" + plugins.string() + "' --kuv_size=8");
    // Given back before the checks, whatever they find, so that TearDown can go through the
    // folder.
    fs::permissions(plugins, fs::perms::owner_all);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.err,
              "kuvbench: cannot read the folder " + plugins.string() + ": Permission denied\n");
}

TEST_F(Kuvbench, ResultsThatCannotBeWrittenFailTheRun) {
    if (!fs::exists(kuvtest::kFullDevice)) GTEST_SKIP() << "no " << kuvtest::kFullDevice;
    const fs::path plugins = folder / "plugins";
    fs::create_symlink(KUV_PLUGIN_DIR "/spitze.so", plugins / "spitze.so");
    // Measured results and the help text both go to standard output. The second element is spelled
    // as std::string because the list needs one element type.
    for (const std::string& arguments :
         {"--kuv_plugins='" + plugins.string() + "' --kuv_size=8 --benchmark_min_time=0",
          std::string("--help")}) {
        SCOPED_TRACE(arguments);
        const BenchRun result = run(arguments, kuvtest::kFullDevice);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("kuvbench: cannot write to standard output: No space left on device\n"),
                  std::string::npos)
            << result.err;
    }
}

}  // namespace
