// The looks at a file before the system loader maps it, run over real libraries that nobody
// here built: every one the loader takes must pass, none be called damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/pe_check.h"
#include "tests/host/windows_checks.h"
#include "tests/support/command_run.h"

namespace fs = std::filesystem;

namespace {

// What the PE check says of a file that is no PE32 DLL for i386, not of a damaged one.
bool isNoI386Dll(const std::string& reason) {
    return reason == "not a PE file" || reason == "not a DLL" ||
           reason.rfind("a PE file for another machine", 0) == 0 ||
           reason.rfind("a PE32+ (64-bit) file", 0) == 0;
}

}  // namespace

TEST(RealLibraries, EveryDllWineShipsPassesThePeCheck) {
    // wine32's own files (wine, its preloader) are ELF; its DLLs and programs lie in the
    // architecture's wine folder.
    const fs::path wineDlls = "/usr/lib/i386-linux-gnu/wine";
    if (!fs::is_directory(wineDlls / "i386-windows")) {
        if (kuvtest::windowsChecksRequired()) FAIL() << "wine32 is not installed";
        GTEST_SKIP() << "wine32 is not installed";
    }
    size_t dlls = 0;
    std::string failures;
    for (const fs::path& folder : {wineDlls, fs::path("/usr/lib/wine")}) {
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = kuvtest::readText(entry.path());
            const std::string reason = kuvhost::dllProblem(
                reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (isNoI386Dll(reason)) continue;
            ++dlls;
            if (!reason.empty()) failures += entry.path().string() + ": " + reason + "\n";
        }
    }
    EXPECT_EQ(failures, "");
    // Wine ships hundreds; a handful would mean the folders were not read.
    EXPECT_GT(dlls, 100u);
}
