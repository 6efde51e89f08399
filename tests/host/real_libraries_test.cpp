// The looks at plug-in files before loading, run over libraries that nobody here built: every
// valid library must pass them, whatever its linker put in it.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/elf_check.h"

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
