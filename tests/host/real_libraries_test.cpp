// The looks at a file before the system loader maps it, run over real libraries that nobody
// here built: every one the loader takes must pass, none be called damaged, whatever its linker
// put in it.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/elf_check.h"
#include "host/pe_check.h"
#include "tests/host/windows_checks.h"
#include "tests/support/command_run.h"

namespace fs = std::filesystem;

namespace {

// Whether the file starts with the ELF header of an i386 shared object.
bool isI386SharedObject(const fs::path& file) {
    Elf32_Ehdr header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS32 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_type == ET_DYN && header.e_machine == EM_386;
}

// What the PE check says of a file that is no PE32 DLL for i386, not of a damaged one.
bool isNoI386Dll(const std::string& reason) {
    return reason == "not a PE file" || reason == "not a DLL" ||
           reason.rfind("a PE file for another machine", 0) == 0 ||
           reason.rfind("a PE32+ (64-bit) file", 0) == 0;
}

}  // namespace

TEST(RealLibraries, EverySystemSharedObjectPassesTheElfCheck) {
    // The system's i386 libraries and their subfolders (plug-ins, wine's Unix side), each file
    // once however many links and merged folders lead to it.
    std::set<fs::path> files;
    for (const char* root :
         {"/usr/lib/i386-linux-gnu", "/lib/i386-linux-gnu", "/usr/lib32", "/lib32"}) {
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        const auto options = fs::directory_options::skip_permission_denied;
        for (auto entry = fs::recursive_directory_iterator(root, options, error);
             entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            if (error) break;
            if (!entry->is_regular_file(error)) continue;
            const fs::path file = fs::canonical(entry->path(), error);
            if (!error) files.insert(file);
        }
    }
    size_t checked = 0;
    std::string failures;
    for (const fs::path& file : files) {
        if (!isI386SharedObject(file)) continue;
        ++checked;
        const kuvhost::FileCheck check = kuvhost::checkSharedObject(file.string());
        if (!check.reason.empty())
            failures += file.string() + (check.readError ? ": cannot read: " : ": ") +
                        check.reason + "\n";
    }
    // The i386 C library, at least, is there: the Linux build links against it.
    EXPECT_GT(checked, 10u) << "too few i386 shared objects found";
    EXPECT_EQ(failures, "") << "of " << checked << " i386 shared objects";
}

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
