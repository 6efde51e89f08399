// kuvbench as a user runs it, where it refuses to measure: its own options exit 2, as the
// benchmark library's do, and a folder with a file that is no plug-in exits 1, naming it once.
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

class Kuvbench : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::path(::testing::TempDir()) /
                 ("kuvbench-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "plugins");
    }
    void TearDown() override { fs::remove_all(folder); }

    BenchRun run(const std::string& arguments) {
        return kuvtest::runCommand("'" KUVBENCH_COMMAND "' " + arguments, folder);
    }

    fs::path folder;
};

TEST_F(Kuvbench, RefusedOptionsExit2WithTheReason) {
    const struct {
        const char* arguments;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const BenchRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(run("--help").exitCode, 0);
}

TEST_F(Kuvbench, FolderWithAFileThatIsNoPluginIsRefused) {
    const fs::path plugins = folder / "plugins";
    fs::create_symlink(KUV_PLUGIN_DIR "/spitze.so", plugins / "spitze.so");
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
        std::ofstream(plugins / "bad.so", std::ios::binary) << c.bytes;
        const BenchRun result = run("--kuv_plugins='" + plugins.string() + "' --kuv_size=8");
        EXPECT_EQ(result.exitCode, 1);
        // The path once, at the head of the message.
        const std::string head = "kuvbench: " + (plugins / "bad.so").string() + " is no plug-in: ";
        EXPECT_EQ(result.err.substr(0, head.size()), head);
        EXPECT_EQ(result.err.find((plugins / "bad.so").string(), head.size()), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.reason, head.size()), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
