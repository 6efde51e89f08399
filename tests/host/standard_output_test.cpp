// kuvhost where what it prints cannot reach standard output: the run has failed, and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/kuvhost_run.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;

TEST_F(Kuvhost, PrintingIntoAFullDeviceFailsWithTheReason) {
    if (!fs::exists(kuvtest::kFullDevice)) GTEST_SKIP() << "no " << kuvtest::kFullDevice;
    kuvtest::linkPlugins(folder / "work" / "plugins", {"kacheln"});
    const std::string kacheln = plugin("kacheln");
    const char* const lost = "kuvhost: cannot write to standard output: No space left on device\n";
    const struct {
        std::string arguments;
        int exitCode;
        std::string err;
    } cases[] = {
        {"info " + kacheln, 1, lost},
        {"--help", 1, lost},
        {"render --help", 1, lost},
        {"gallery -o gallery --plugins plugins", 1, lost},
        // Nothing printed, nothing lost; a refusal keeps its own code and says only why.
        {"render " + kacheln + " -o out.png --size 8x8", 0, ""},
        {"paint", 2, "kuvhost: unknown command paint; run kuvhost --help for the commands\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const HostRun result = run(c.arguments, kuvtest::kFullDevice);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
    }
}
