// A damaged or foreign file where a plug-in is expected: kuvhost refuses it before the system
// loader maps it (a cut file's segments would lie past its end), says why and exits 1.
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/kuvhost_run.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::filesIn;
using kuvtest::readText;

namespace {

// The bytes of a built plug-in, the one the cuts are taken from.
const std::string& pluginBytes() {
    static const std::string bytes = readText(kuvtest::pluginPath("spitze"));
    return bytes;
}

struct Cut {
    std::string where;
    size_t length;
    std::string part;   // what the message says the cut leaves out
};

std::string takes(const std::string& part, size_t begin, size_t end) {
    return part + " takes bytes " + std::to_string(begin) + " to " + std::to_string(end);
}

// Lengths inside the plug-in's ELF header, inside its program header table, inside each
// loaded segment and one byte short of it; where a loaded segment ends the file, that last is
// one byte short of the whole file. `loadedEnd` is where the last of these parts ends.
struct CutTable {
    std::vector<Cut> cuts;
    size_t loadedEnd = 0;
};

CutTable cutsOf(const std::string& bytes) {
    Elf32_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    CutTable table;
    const std::string elfHeader = takes("its ELF header", 0, sizeof header);
    table.cuts = {{"inside the identification", EI_NIDENT / 2, elfHeader},
                  {"inside the ELF header", sizeof header - 1, elfHeader}};
    const size_t tableEnd = header.e_phoff + size_t(header.e_phnum) * header.e_phentsize;
    const std::string programHeaders = takes("its program header table", header.e_phoff, tableEnd);
    table.cuts.push_back({"at the program header table", header.e_phoff, programHeaders});
    table.cuts.push_back(
        {"inside the program header table", tableEnd - header.e_phentsize / 2, programHeaders});
    table.loadedEnd = tableEnd;
    for (size_t index = 0; index < header.e_phnum; ++index) {
        Elf32_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + index * sizeof segment,
                    sizeof segment);
        if (segment.p_type != PT_LOAD || segment.p_filesz == 0) continue;
        const size_t end = size_t(segment.p_offset) + segment.p_filesz;
        const std::string name = "segment " + std::to_string(index);
        const std::string part = takes("a loaded segment", segment.p_offset, end);
        table.cuts.push_back(
            {"inside loaded " + name, segment.p_offset + segment.p_filesz / 2, part});
        table.cuts.push_back({"one byte short of loaded " + name, end - 1, part});
        table.loadedEnd = std::max(table.loadedEnd, end);
    }
    return table;
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

TEST_F(Kuvhost, CutPluginIsRefusedBeforeItIsLoaded) {
    const fs::path work = folder / "work";
    const CutTable table = cutsOf(pluginBytes());
    ASSERT_GT(table.cuts.size(), 4u) << "cuts inside no loaded segment";
    for (const Cut& cut : table.cuts) {
        SCOPED_TRACE(cut.where + ", " + std::to_string(cut.length) + " bytes");
        writeBytes(work / "cut.so", pluginBytes().substr(0, cut.length));
        const std::vector<std::string> before = filesIn(work);
        for (const std::string command : {"info cut.so", "render cut.so -o out.png"}) {
            SCOPED_TRACE(command);
            const HostRun result = run(command);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, "kuvhost: cut.so is no plug-in: cut short at " +
                                      std::to_string(cut.length) + " bytes: " + cut.part + "\n");
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(filesIn(work), before);
        }
    }
    // What lies past the loaded segments (the section headers) the loader never reads.
    ASSERT_LT(table.loadedEnd, pluginBytes().size());
    writeBytes(work / "cut.so", pluginBytes().substr(0, table.loadedEnd));
    const HostRun kept = run("info cut.so");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out.substr(0, kept.out.find('\n')), "Pattern: Spitze");
}

TEST_F(Kuvhost, GalleryWithACutPluginWritesNothing) {
    const fs::path work = folder / "work";
    fs::create_directories(work / "plugins");
    for (const char* name : {"perserteppich", "achat"})
        fs::create_symlink(kuvtest::pluginPath(name),
                           work / "plugins" / (std::string(name) + ".so"));
    const CutTable table = cutsOf(pluginBytes());
    // In the ELF header, in the program headers, in the last loaded segment.
    for (const Cut& cut : {table.cuts[1], table.cuts[3], table.cuts.back()}) {
        SCOPED_TRACE(cut.where);
        writeBytes(work / "plugins" / "cut.so", pluginBytes().substr(0, cut.length));
        const std::vector<std::string> before = filesIn(work);
        const HostRun result = run("gallery -o gallery --plugins plugins");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("plugins/cut.so is no plug-in: cut short at " +
                                  std::to_string(cut.length) + " bytes"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("no gallery written: 1 plug-in of 3 failed"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(filesIn(work), before);
    }
}

TEST_F(Kuvhost, ForeignFilesAreNoPlugins) {
    const auto patched = [](size_t offset, std::initializer_list<uint8_t> bytes) {
        std::string file = pluginBytes();
        std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
        return file;
    };
    const uint16_t arm = EM_ARM, executable = ET_EXEC;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text", "no library\n", "not an ELF file"},
        {"empty file", "", "not an ELF file"},
        {"Windows DLL", "MZ\x90\0\3\0\0\0" + std::string(200, '\0'), "not an ELF file"},
        {"64-bit ELF", patched(EI_CLASS, {ELFCLASS64}), "not a 32-bit ELF file"},
        {"big-endian ELF", patched(EI_DATA, {ELFDATA2MSB}), "not a little-endian ELF file"},
        {"ARM ELF", patched(offsetof(Elf32_Ehdr, e_machine), {uint8_t(arm), uint8_t(arm >> 8)}),
         "an ELF file for another machine (40), not for i386"},
        {"executable", patched(offsetof(Elf32_Ehdr, e_type), {uint8_t(executable), 0}),
         "not a shared object"},
    };
    const fs::path work = folder / "work";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(work / "foreign.so", c.bytes);
        for (const std::string command : {"info foreign.so", "render foreign.so -o out.png"}) {
            const HostRun result = run(command);
            EXPECT_EQ(result.exitCode, 1) << command;
            EXPECT_EQ(result.err,
                      std::string("kuvhost: foreign.so is no plug-in: ") + c.reason + "\n")
                << command;
        }
    }
    EXPECT_EQ(filesIn(work), std::vector<std::string>{"foreign.so"});
}

TEST_F(Kuvhost, UnreadablePluginGivesTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path file = folder / "work" / "locked.so";
    writeBytes(file, pluginBytes());
    fs::permissions(file, fs::perms::none);
    const HostRun result = run("info locked.so");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvhost: cannot read locked.so: Permission denied\n");
}
