// kuvdigest as a user runs it: its usage, what it refuses, and a run whose lines cannot reach
// standard output, which has failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command_run.h"

namespace fs = std::filesystem;

namespace {

// Has to equal, character for character, the usage text that kuvdigest.cpp prints: the help output
// must begin with it and every refusal must end with it.
constexpr const char* kUsage = "usage: kuvdigest [--check TABLE] PLUGIN...\n";

class Kuvdigest : public ::testing::Test {
protected:
    void SetUp() override { folder = kuvtest::freshTestFolder("kuvdigest"); }
    void TearDown() override { fs::remove_all(folder); }

    // Standard output goes into `output` where one is given.
    kuvtest::CommandRun run(const std::string& arguments, const fs::path& output = {}) {
        // The command's path is in single quotes, so spaces in it do no harm. `arguments` goes to
        // the shell as it is, so callers quote their own paths, as kSpitze does.
        return kuvtest::runCommand("'" KUVDIGEST_COMMAND "' " + arguments, folder, output);
    }

    fs::path folder;
};

const std::string kSpitze = kuvtest::quoted(KUV_PLUGIN_DIR "/spitze.so");

TEST_F(Kuvdigest, HelpGoesToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const kuvtest::CommandRun result = run(std::string(option) + " " + kSpitze);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.substr(0, std::string(kUsage).size()), kUsage);
        EXPECT_NE(result.out.find("--check TABLE"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(Kuvdigest, RefusedCommandLinesExit2WithTheReasonAndTheUsage) {
    const std::string here = kuvtest::quoted(folder.string());
    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"", "no plug-in named"},
        {"-x " + kSpitze, "unknown option -x"},
        {"--frobnicate " + kSpitze, "unknown option --frobnicate"},
        {kSpitze + " --check", "--check needs a TABLE"},
        {"--check " + here + " " + kSpitze, "the table " + folder.string() + " is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const kuvtest::CommandRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        // The whole of the error output is compared, so a second message or a stray warning fails
        // the case too.
        EXPECT_EQ(result.err, "kuvdigest: " + c.reason + "\n" + kUsage);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(Kuvdigest, LinesThatCannotBeWrittenFailTheRun) {
    if (!fs::exists(kuvtest::kFullDevice)) GTEST_SKIP() << "no " << kuvtest::kFullDevice;
    // For --help, run() in kuvdigest.cpp returns 0, so the 1 expected here can come only from
    // closeStandardOutput, which main wraps around it. The three runs cover table lines, the match
    // report and the help text.
    for (const std::string& arguments : {kSpitze, "--check '" KUV_DIGEST_TABLE "' " + kSpitze,
                                        std::string("--help")}) {
        SCOPED_TRACE(arguments);
        const kuvtest::CommandRun result = run(arguments, kuvtest::kFullDevice);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kuvdigest: cannot write to standard output: No space left on device\n");
    }
    // The same run with room for its lines.
    const kuvtest::CommandRun checked = run("--check '" KUV_DIGEST_TABLE "' " + kSpitze);
    // Shows that the failures above came from the output device and not from a digest that
    // differs.
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
}

}  // namespace
