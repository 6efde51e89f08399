// A damaged or foreign file where a plug-in is expected: kuvhost refuses it before the system
// loader maps it (a cut file's segments would lie past its end, a damaged one's tables at wild
// addresses), says why and exits 1.
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/file_check.h"
#include "host/pe_check.h"
#include "tests/host/kuvhost_run.h"
#include "tests/host/windows_checks.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::filesIn;
using kuvtest::readText;
using kuvhost::cutShort;

namespace {

// The bytes of a built plug-in, the one the cuts are taken from.
const std::string& pluginBytes() {
    // Read on the first call and kept until the program ends, so the tests share one copy. Its
    // address stays good as well, which DamagedLibrary::whole relies on.
    static const std::string bytes = readText(kuvtest::pluginPath("spitze"));
    return bytes;
}

// `length` is how many leading bytes are kept. `where` goes into the test trace alone, while
// `part` has to match the tail of the message word for word.
struct Cut {
    std::string where;
    size_t length;
    std::string part;   // what the message says the cut leaves out
};

// `end` is exclusive, one past the last byte of the part: for the 52-byte ELF header this gives
// "its ELF header takes bytes 0 to 52".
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

// Expects a whole, well-formed ELF file, as the offsets read from it are used without a bounds
// check. The order of the result counts: entries 0 and 1 lie in the ELF header, 2 and 3 in the
// program headers, then come two for each loaded segment with file bytes. The gallery test picks
// entries 1, 3 and the last by position.
CutTable cutsOf(const std::string& bytes) {
    // Copied out rather than read through a cast pointer, since the string's bytes are not aligned
    // for the struct. The fields come out right because the host has the file's little-endian byte
    // order.
    Elf32_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    CutTable table;
    const std::string elfHeader = takes("its ELF header", 0, sizeof header);
    // With 16 identification bytes and a header of 52, these cuts keep 8 and 51 bytes. Both leave
    // the same part incomplete, so they share one message.
    table.cuts = {{"inside the identification", EI_NIDENT / 2, elfHeader},
                  {"inside the ELF header", sizeof header - 1, elfHeader}};
    // The count and entry size are 16-bit fields, widened before the product. A table at offset 52
    // with 8 headers of 32 bytes ends at 52 + 256 = 308, and the cut inside it then falls at 292,
    // halfway through the last header.
    const size_t tableEnd = header.e_phoff + size_t(header.e_phnum) * header.e_phentsize;
    const std::string programHeaders = takes("its program header table", header.e_phoff, tableEnd);
    // A file ending exactly where the table starts has a whole ELF header and no program header,
    // so the message has to move on to the table here.
    table.cuts.push_back({"at the program header table", header.e_phoff, programHeaders});
    table.cuts.push_back(
        {"inside the program header table", tableEnd - header.e_phentsize / 2, programHeaders});
    table.loadedEnd = tableEnd;
    for (size_t index = 0; index < header.e_phnum; ++index) {
        Elf32_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + index * sizeof segment,
                    sizeof segment);
        // A segment without file bytes, such as one that is all zero-filled, loses nothing in a
        // cut, so no length could make the message name it.
        if (segment.p_type != PT_LOAD || segment.p_filesz == 0) continue;
        const size_t end = size_t(segment.p_offset) + segment.p_filesz;
        const std::string name = "segment " + std::to_string(index);
        const std::string part = takes("a loaded segment", segment.p_offset, end);
        // Half of the first loaded segment has to reach past the program header table for this
        // expectation to hold; a shorter cut would be reported for the table instead.
        table.cuts.push_back(
            {"inside loaded " + name, segment.p_offset + segment.p_filesz / 2, part});
        table.cuts.push_back({"one byte short of loaded " + name, end - 1, part});
        // Takes the maximum rather than the last end, so the result does not hang on the order of
        // the segments in the file.
        table.loadedEnd = std::max(table.loadedEnd, end);
    }
    return table;
}

// The stream is a temporary: it is flushed and closed at the end of the statement, before kuvhost
// is started on the file. An existing file is replaced, which lets the loops reuse one name.
// Binary mode keeps the bytes as they are.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

// Both commands are tried on each length, since both have to open the plug-in. The second half
// turns the question round: a file that lost nothing the loader needs must still be accepted, so a
// check that merely compared sizes would fail here.
TEST_F(Kuvhost, CutPluginIsRefusedBeforeItIsLoaded) {
    const fs::path work = folder / "work";
    const CutTable table = cutsOf(pluginBytes());
    // The headers alone give four cuts, so a fifth proves that at least one loaded segment was
    // found. Without this the loop could pass having tried no segment.
    ASSERT_GT(table.cuts.size(), 4u) << "cuts inside no loaded segment";
    for (const Cut& cut : table.cuts) {
        SCOPED_TRACE(cut.where + ", " + std::to_string(cut.length) + " bytes");
        writeBytes(work / "cut.so", pluginBytes().substr(0, cut.length));
        // Listed after the cut file is written, so the later comparison shows just what the
        // command left behind, such as an out.png from a render that began too early.
        const std::vector<std::string> before = filesIn(work);
        for (const std::string command : {"info cut.so", "render cut.so -o out.png"}) {
            SCOPED_TRACE(command);
            const HostRun result = run(command);
            EXPECT_EQ(result.exitCode, 1);
            // The whole error output is compared, so a further line from the system loader would
            // fail the test too.
            EXPECT_EQ(result.err, "kuvhost: cut.so is no plug-in: cut short at " +
                                      std::to_string(cut.length) + " bytes: " + cut.part + "\n");
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(filesIn(work), before);
        }
    }
    // What lies past the loaded segments (the section headers) the loader never reads.
    ASSERT_LT(table.loadedEnd, pluginBytes().size());
    // `loadedEnd` is exclusive, so this keeps the last loaded byte and drops the one after it. It
    // is one byte longer than the longest cut refused above.
    writeBytes(work / "cut.so", pluginBytes().substr(0, table.loadedEnd));
    const HostRun kept = run("info cut.so");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    // The first line of the output is enough to show that the plug-in's own code ran and gave its
    // name.
    EXPECT_EQ(kept.out.substr(0, kept.out.find('\n')), "Pattern: Spitze");
}

// One bad plug-in beside two good ones has to stop the whole gallery. The messages are searched
// for rather than compared whole, and the count "1 plug-in of 3" shows that the two good ones were
// looked at as well.
TEST_F(Kuvhost, GalleryWithACutPluginWritesNothing) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"perserteppich", "achat"});
    // The cuts come from the same plug-in as above but are written beside the linked ones under a
    // name of their own, so no linked plug-in is overwritten.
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
    // Returns a copy of the good plug-in with some bytes overwritten, its length unchanged. Offset
    // plus count must stay within the file. Numbers longer than a byte have to be given low byte
    // first.
    const auto patched = [](size_t offset, std::initializer_list<uint8_t> bytes) {
        std::string file = pluginBytes();
        std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
        return file;
    };
    // EM_ARM is 40, stored as the bytes 40 and 0, hence the "(40)" in the expected message.
    // ET_EXEC is 2, so its high byte can be written as a plain 0.
    const uint16_t arm = EM_ARM, executable = ET_EXEC;
    // A patched case spoils a single field of a good plug-in and leaves the fields around it
    // alone, so the reason given can come from that field only.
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
    // Compared once at the end: the cases reuse one file name, so a picture left by any of the
    // render commands would show up as a second entry.
    EXPECT_EQ(filesIn(work), std::vector<std::string>{"foreign.so"});
}

// A file that cannot be read is a different failure from one that is no plug-in, so the message
// has another wording and carries the system's error text.
TEST_F(Kuvhost, UnreadablePluginGivesTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path file = folder / "work" / "locked.so";
    writeBytes(file, pluginBytes());
    // Comes after the writing, because without permissions the test itself could no longer open
    // the file to fill it.
    fs::permissions(file, fs::perms::none);
    const HostRun result = run("info locked.so");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvhost: cannot read locked.so: Permission denied\n");
}

// ---- damaged, not cut: what the loader reads before any code of the plug-in runs ----

namespace {

// The little-endian number of type T at `offset`, and a copy of the bytes with `value` there.
template <typename T>
T numberAt(const std::string& bytes, size_t offset) {
    // Copied bytewise because `offset` need not be aligned for T. The caller has to make sure that
    // `offset` plus the size of T stays within the bytes; nothing here checks it.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The bytes are taken by value, so the caller's string stays whole and calls can be nested to
// change several places. The length does not change, which the refusal test asserts, so that a
// damaged copy is not mistaken for a cut one.
template <typename T>
std::string withNumber(std::string bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

uint32_t wordAt(const std::string& bytes, size_t offset) { return numberAt<uint32_t>(bytes, offset); }
// Naming uint32_t fixes the width at four bytes whatever the argument's type. Tags and flags given
// as int, or sizes given as size_t, would otherwise write as many bytes as their own type has.
std::string withWord(std::string bytes, size_t offset, uint32_t value) {
    return withNumber<uint32_t>(std::move(bytes), offset, value);
}

using kuvhost::hexNumber;

// Where a built plug-in keeps what the damages change, found from its own headers.
struct ElfPlaces {
    // The default values matter for libraries that lack a part: a place not found stays 0, which
    // is the offset of the ELF header. The damages below therefore need a library that has the
    // parts they change.
    Elf32_Ehdr header{};
    // In program header order. The damages count on a usual layout: index 1 is the code, index 2
    // the read-only data and the last one the writable data with a zero-filled tail.
    std::vector<size_t> loads;   // file offsets of the loaded segments' program headers
    size_t dynamicHeader = 0;    // of the dynamic segment's program header
    size_t stackHeader = 0;      // of the GNU stack segment's program header
    Elf32_Phdr dynamic{};
    // This is a number of symbols, not an offset. The dynamic entries give the table's address and
    // entry size but no count, so it comes from the section headers, which the loader does not
    // use.
    size_t symbols = 0;          // of the dynamic symbol table, by its section header

    // `at` is a file offset as kept in `loads`, not an index into the program headers.
    Elf32_Phdr segment(const std::string& bytes, size_t at) const {
        Elf32_Phdr segment;
        std::memcpy(&segment, bytes.data() + at, sizeof segment);
        return segment;
    }
    // The file offset of the dynamic entry of `tag`; its value is 4 bytes further.
    size_t entry(const std::string& bytes, Elf32_Sword tag) const {
        // An entry is 8 bytes, a tag and a value. The first match wins, so with several DT_NEEDED
        // entries it is the first library's that gets damaged. The search runs over the whole
        // segment and does not stop at the end entry.
        for (size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz; at += 8)
            if (Elf32_Sword(wordAt(bytes, at)) == tag) return at;
        // A missing entry fails the test but does not end it, since gtest's fatal checks need a
        // function returning void. The offset returned then is at least inside the dynamic
        // segment.
        ADD_FAILURE() << "the plug-in has no dynamic entry " << tag;
        return dynamic.p_offset;
    }
    uint32_t value(const std::string& bytes, Elf32_Sword tag) const {
        return wordAt(bytes, entry(bytes, tag) + 4);
    }
    // The bytes with the dynamic entry of `tag` given `value`.
    std::string withValue(const std::string& bytes, Elf32_Sword tag, uint32_t value) const {
        return withWord(bytes, entry(bytes, tag) + 4, value);
    }
    // The file offset of the loaded address `address`.
    size_t fileOffset(const std::string& bytes, uint32_t address) const {
        for (size_t at : loads) {
            const Elf32_Phdr load = segment(bytes, at);
            // Bounded by the file size, not the memory size, because the zero-filled tail has no
            // bytes in the file. For a segment at address 0x2000 and file offset 0x1000, address
            // 0x2010 gives 0x1000 + 0x10 = 0x1010.
            if (address >= load.p_vaddr && address < load.p_vaddr + load.p_filesz)
                return load.p_offset + (address - load.p_vaddr);
        }
        ADD_FAILURE() << "no loaded segment holds " << hexNumber(address);
        return 0;
    }
};

// Needs an undamaged library that still has its section headers. The dynamic segment's header is
// copied only after the loop, once its place is known, and the dynamic entries can be looked up
// from then on.
ElfPlaces elfPlaces(const std::string& bytes) {
    ElfPlaces places;
    std::memcpy(&places.header, bytes.data(), sizeof places.header);
    for (size_t index = 0; index < places.header.e_phnum; ++index) {
        const size_t at = places.header.e_phoff + index * sizeof(Elf32_Phdr);
        const Elf32_Phdr segment = places.segment(bytes, at);
        if (segment.p_type == PT_LOAD) places.loads.push_back(at);
        if (segment.p_type == PT_DYNAMIC) places.dynamicHeader = at;
        if (segment.p_type == PT_GNU_STACK) places.stackHeader = at;
    }
    places.dynamic = places.segment(bytes, places.dynamicHeader);
    for (size_t index = 0; index < places.header.e_shnum; ++index) {
        Elf32_Shdr section;
        std::memcpy(&section, bytes.data() + places.header.e_shoff + index * sizeof section,
                    sizeof section);
        // Sixteen bytes a symbol: a section of 0x200 bytes holds 32. The count includes the empty
        // symbol 0.
        if (section.sh_type == SHT_DYNSYM) places.symbols = section.sh_size / sizeof(Elf32_Sym);
    }
    return places;
}

// `reason` is what follows "is no plug-in: " in the message. `what` is more than a label for the
// trace: someDamagedCopies picks copies by it, so renaming one means changing that list too.
struct DamagedCopy {
    std::string what;
    std::string bytes;
    std::string reason;
};

// An address no loaded segment of a plug-in reaches.
constexpr uint32_t kWildAddress = 0x7ff00000;

// Copies of a built plug-in, each with one damage the loader would crash or stop on.
std::vector<DamagedCopy> damagedCopies(const std::string& bytes) {
    // The places and the expected texts are read from the undamaged bytes, and each copy starts
    // from those bytes again. Damages therefore do not add up, and a message quotes original
    // values wherever the damage did not change them.
    const ElfPlaces at = elfPlaces(bytes);
    const uint32_t wild = kWildAddress;
    const std::string nowhere = hexNumber(wild) + " lies in no loaded segment";
    const auto entryValue = [&](Elf32_Sword tag, uint32_t value) {
        return at.withValue(bytes, tag, value);
    };
    // `segment` is the file offset of a program header and `field` the offset of a 4-byte field in
    // it. In Elf32_Phdr that fits every field.
    const auto header = [&](size_t segment, size_t field, uint32_t value) {
        return withWord(bytes, segment + field, value);
    };
    // An entry the plug-ins lack takes the place of one the loader only counts.
    const auto addedEntry = [&](Elf32_Sword tag, uint32_t value) {
        // The table cannot grow without moving what follows it, so an existing entry gives up its
        // place. The relocation count is a mere hint, and losing it leaves the rest of the library
        // in order, so the new entry is the one thing to complain about.
        const size_t counted = at.entry(bytes, DT_RELCOUNT);
        return withWord(withWord(bytes, counted, tag), counted + 4, value);
    };
    // The index counts loaded segments, not program headers, and `at` throws if there are too few.
    const auto load = [&](size_t index) { return at.segment(bytes, at.loads.at(index)); };
    const auto loadAt = [&](size_t index) { return hexNumber(load(index).p_vaddr); };

    std::vector<DamagedCopy> copies;
    // The loaded segments.
    {
        std::string swapped = bytes;
        // Both copies are taken from the original, so the second does not read what the first has
        // just overwritten. Only the headers change places; read in order, the higher address now
        // comes first.
        std::memcpy(swapped.data() + at.loads[1], bytes.data() + at.loads[2], sizeof(Elf32_Phdr));
        std::memcpy(swapped.data() + at.loads[2], bytes.data() + at.loads[1], sizeof(Elf32_Phdr));
        copies.push_back({"loaded segments descending", swapped,
                          "the loaded segment at " + loadAt(1) + " comes after the one at " +
                              loadAt(2)});
    }
    // One page above the start of the code: with code at 0x2000 the read-only data would start at
    // 0x3000. The code has to be longer than a page for the two to collide.
    const uint32_t overlapping = load(1).p_vaddr + 0x1000;
    copies.push_back({"loaded segments overlapping",
                      header(at.loads[2], offsetof(Elf32_Phdr, p_vaddr), overlapping),
                      "the loaded segment at " + hexNumber(overlapping) + " overlaps the one at " +
                          loadAt(1) + " in memory"});
    // Apart by their bytes, but the loader maps whole pages.
    const uint32_t intoNextPage = load(2).p_vaddr - load(1).p_vaddr + 1;
    copies.push_back({"loaded segments sharing a page",
                      header(at.loads[1], offsetof(Elf32_Phdr, p_memsz), intoNextPage),
                      "the loaded segment at " + loadAt(2) + " overlaps the one at " + loadAt(1) +
                          " in memory"});
    // Apart by their bytes too: the read-only data moved down to start right after the code's
    // last byte, mid-page, and its file offset with it. The loader would map its first page
    // over the code's last one.
    {
        // Code at 0x2000 with 0x2345 bytes ends at 0x4345, and the page from 0x4000 is then wanted
        // by both segments. Were the end a multiple of 0x1000, the moved segment would start on a
        // page of its own and there would be nothing to refuse, hence the check.
        const uint32_t codeEnd = load(1).p_vaddr + load(1).p_memsz;
        if (codeEnd % 0x1000 == 0) ADD_FAILURE() << "the code ends at a page boundary";
        std::string moved = withWord(bytes, at.loads[2] + offsetof(Elf32_Phdr, p_vaddr), codeEnd);
        // Offset and address go down by the same distance, so they keep the same remainder by the
        // alignment. Changing the address alone would also put them out of step, which is the
        // damage of another copy below.
        moved = withWord(moved, at.loads[2] + offsetof(Elf32_Phdr, p_offset),
                         load(2).p_offset - (load(2).p_vaddr - codeEnd));
        copies.push_back({"loaded segments sharing a page but no bytes", moved,
                          "the loaded segment at " + hexNumber(codeEnd) + " overlaps the one at " +
                              loadAt(1) + " in memory"});
    }
    const Elf32_Phdr last = load(at.loads.size() - 1);
    copies.push_back({"file size over memory size",
                      header(at.loads.back(), offsetof(Elf32_Phdr, p_filesz), last.p_memsz + 8),
                      "the loaded segment at " + hexNumber(last.p_vaddr) + " has " +
                          std::to_string(last.p_memsz + 8) + " bytes in the file, more than its " +
                          std::to_string(last.p_memsz) + " in memory"});
    // Address and file offset must leave the same remainder when divided by the alignment, since
    // whole pages are mapped. With an alignment of 0x1000, an offset of 0x1000 moved to 0x1010
    // leaves 0x10 where the address leaves 0.
    copies.push_back({"misaligned file offset",
                      header(at.loads[1], offsetof(Elf32_Phdr, p_offset), load(1).p_offset + 16),
                      "the loaded segment at " + loadAt(1) + " lies at file offset " +
                          hexNumber(load(1).p_offset + 16) + ", not in step with its address by its alignment " +
                          hexNumber(load(1).p_align)});
    // 0x1800 is 0x1000 + 0x800, two bits set, so it cannot serve as a mask for rounding addresses.
    copies.push_back({"alignment no power of two",
                      header(at.loads[1], offsetof(Elf32_Phdr, p_align), 0x1800),
                      "the loaded segment at " + loadAt(1) + " is aligned to 0x1800, no power of two"});
    // The dynamic segment and its table.
    copies.push_back({"dynamic segment's address",
                      header(at.dynamicHeader, offsetof(Elf32_Phdr, p_vaddr), wild),
                      "the dynamic segment at " + nowhere});
    // The first 8-byte entry still lies in the file and the second starts at its very end. The
    // file is whole, yet the message is the one for a cut file, as the segment claims bytes that
    // are not there.
    const uint32_t pastTheEnd = uint32_t(bytes.size()) - 8;
    copies.push_back({"dynamic segment past the end of the file",
                      header(at.dynamicHeader, offsetof(Elf32_Phdr, p_offset), pastTheEnd),
                      cutShort(bytes.size(), "the dynamic segment", pastTheEnd,
                               pastTheEnd + at.dynamic.p_filesz)});
    // The stack segment describes no contents, only permissions, so its header can be turned into
    // a second dynamic one without taking anything else away.
    copies.push_back({"two dynamic segments",
                      header(at.stackHeader, offsetof(Elf32_Phdr, p_type), PT_DYNAMIC),
                      "2 dynamic segments"});
    {
        // Linkers may leave several empty entries at the end of the table, so the loop replaces
        // every one in the segment; a single one left over would still end it. DT_SYMBOLIC is put
        // in because the loader ignores its value.
        std::string endless = bytes;
        for (size_t entry = at.dynamic.p_offset; entry < at.dynamic.p_offset + at.dynamic.p_filesz;
             entry += 8)
            if (wordAt(endless, entry) == DT_NULL) endless = withWord(endless, entry, DT_SYMBOLIC);
        copies.push_back({"dynamic table without an end", endless,
                          "the dynamic segment at " + hexNumber(at.dynamic.p_vaddr) + " has no end entry"});
    }
    // Sizes as the messages quote them, taken from the undamaged library. The address damages keep
    // the size entry, so the same text fits them.
    const std::string strings = std::to_string(at.value(bytes, DT_STRSZ)) + " bytes";
    const std::string symbols = std::to_string(at.symbols) + " symbols";
    copies.push_back({"string table's address", entryValue(DT_STRTAB, wild),
                      "the string table of " + strings + " at " + nowhere});
    // 0x100000 is 1048576. The table starts at its proper address, so the complaint is about its
    // length and not its place.
    copies.push_back({"string table's size", entryValue(DT_STRSZ, 0x100000),
                      "the string table of 1048576 bytes at " + hexNumber(at.value(bytes, DT_STRTAB)) +
                          " runs past the file bytes of its loaded segment"});
    // The value of this entry is an offset into the string table, not an address, so the message
    // measures it against the table's size and not against the loaded segments.
    copies.push_back({"needed library's name", entryValue(DT_NEEDED, wild),
                      "a needed library's name at string " + hexNumber(wild) +
                          " lies outside the string table of " + strings});
    copies.push_back({"library search path", entryValue(DT_RUNPATH, wild),
                      "the library search path at string " + hexNumber(wild) +
                          " lies outside the string table of " + strings});
    copies.push_back({"filtered library's name", addedEntry(DT_FILTER, wild),
                      "a filtered library's name at string " + hexNumber(wild) +
                          " lies outside the string table of " + strings});
    copies.push_back({"auxiliary library's name", addedEntry(DT_AUXILIARY, wild),
                      "an auxiliary library's name at string " + hexNumber(wild) +
                          " lies outside the string table of " + strings});
    copies.push_back({"symbol table's address", entryValue(DT_SYMTAB, wild),
                      "the symbol table of " + symbols + " at " + nowhere});
    // The entry size is fixed by the format at 16, the size of Elf32_Sym. A loader that stepped by
    // another size would read symbols from the middle of others.
    copies.push_back({"symbol entry size", entryValue(DT_SYMENT, 20),
                      "symbol entries of 20 bytes, not 16"});
    copies.push_back({"GNU hash table's address", entryValue(DT_GNU_HASH, wild),
                      "the GNU hash table at " + nowhere});
    // The table starts with four words: the bucket count, the first hashed symbol, the filter's
    // size in words and a shift. The two damages below hit the words at offsets 0 and 8.
    const uint32_t gnuHash = at.value(bytes, DT_GNU_HASH);
    // 0x10000000 buckets of 4 bytes take 0x40000000 bytes. That is far more than the segment holds
    // but still fits in 32 bits, so the damage does not depend on a product wrapping round.
    copies.push_back({"GNU hash table's bucket count",
                      withWord(bytes, at.fileOffset(bytes, gnuHash), 0x10000000),
                      "the GNU hash table of 268435456 buckets at " + hexNumber(gnuHash) +
                          " runs past the file bytes of its loaded segment"});
    // The loader picks a filter word by masking with the size less one, which works for powers of
    // two. With 3 the mask would be 2, and word 1 would be out of reach.
    copies.push_back({"GNU hash table's filter size",
                      withWord(bytes, at.fileOffset(bytes, gnuHash) + 8, 3),
                      "the GNU hash table's filter of 3 words is no power of two"});
    copies.push_back({"hash table's address", addedEntry(DT_HASH, wild),
                      "the hash table at " + nowhere});
    copies.push_back({"symbol versions' address", entryValue(DT_VERSYM, wild),
                      "the symbol version table of " + symbols + " at " + nowhere});
    copies.push_back({"version needs' address", entryValue(DT_VERNEED, wild),
                      "a version need at " + nowhere});
    // The relocations.
    const uint32_t relocations = at.value(bytes, DT_REL);
    copies.push_back({"relocation table's address", entryValue(DT_REL, wild),
                      "the relocation table of " + std::to_string(at.value(bytes, DT_RELSZ)) +
                          " bytes at " + nowhere});
    // A whole table is a multiple of 8 bytes, so one byte more cannot be: 80 becomes 81, ten
    // entries and a rest.
    copies.push_back({"relocation table's size", entryValue(DT_RELSZ, at.value(bytes, DT_RELSZ) + 1),
                      "the relocation table of " + std::to_string(at.value(bytes, DT_RELSZ) + 1) +
                          " bytes holds no whole number of 8-byte entries"});
    copies.push_back({"relocation entry size", entryValue(DT_RELENT, 12),
                      "relocation entries of 12 bytes, not 8"});
    // An entry is two words, the address to change and then the symbol with the type. This
    // overwrites the first word of the first entry, the next copy its second word.
    copies.push_back({"relocation's target", withWord(bytes, at.fileOffset(bytes, relocations), wild),
                      "a relocation's target at " + nowhere});
    // The second word holds the symbol number above the low 8 bits and the type in them. 0xffff00
    // with R_386_32 asks for symbol 65535, so the table would need 65536 symbols. The type is set
    // too because it has to be one that uses its symbol.
    copies.push_back({"relocation's symbol",
                      withWord(bytes, at.fileOffset(bytes, relocations) + 4, 0xffff00 | R_386_32),
                      "the symbol table of 65536 symbols at " + hexNumber(at.value(bytes, DT_SYMTAB)) +
                          " runs past the file bytes of its loaded segment"});
    copies.push_back({"PLT relocation table's address", entryValue(DT_JMPREL, wild),
                      "the PLT relocation table of " + std::to_string(at.value(bytes, DT_PLTRELSZ)) +
                          " bytes at " + nowhere});
    // Overwriting the tag makes the size entry vanish while the table keeps its length. The
    // address entry stays, so there is a table whose end nobody gives.
    copies.push_back({"relocation table's size entry",
                      withWord(bytes, at.entry(bytes, DT_RELSZ), DT_SYMBOLIC),
                      "the relocation table at " + hexNumber(relocations) + " has no size"});
    // The value of this entry is itself a tag saying which form the PLT relocations have. DT_RELR
    // is 36, a real tag but not one of the two forms possible here.
    copies.push_back({"PLT relocation type", entryValue(DT_PLTREL, DT_RELR),
                      "PLT relocations of type 36, neither REL nor RELA"});
    // What runs first.
    copies.push_back({"constructor table's address", entryValue(DT_INIT_ARRAY, wild),
                      "the constructor table of " + std::to_string(at.value(bytes, DT_INIT_ARRAYSZ)) +
                          " bytes at " + nowhere});
    // In the zero-filled tail of the writable segment the loader would call a null constructor.
    {
        // The first address after the segment's file bytes. It is loaded memory, so a check
        // against the memory size would let it pass. The size is cut to 4, one constructor, to
        // keep the table inside the tail.
        const uint32_t tail = last.p_vaddr + last.p_filesz;
        if (last.p_memsz - last.p_filesz < 4) ADD_FAILURE() << "no zero-filled tail of 4 bytes";
        copies.push_back({"constructor table past the file bytes",
                          at.withValue(entryValue(DT_INIT_ARRAY, tail), DT_INIT_ARRAYSZ, 4),
                          "the constructor table of 4 bytes at " + hexNumber(tail) +
                              " runs past the file bytes of its loaded segment"});
    }
    copies.push_back({"destructor table's address", entryValue(DT_FINI_ARRAY, wild),
                      "the destructor table of " + std::to_string(at.value(bytes, DT_FINI_ARRAYSZ)) +
                          " bytes at " + nowhere});
    copies.push_back({"init function's address", entryValue(DT_INIT, wild),
                      "the init function at " + nowhere});
    copies.push_back({"fini function's address", entryValue(DT_FINI, wild),
                      "the fini function at " + nowhere});
    return copies;
}

// spitze linked otherwise, as tests/CMakeLists.txt says: "spitze-relr" with its relative
// relocations packed (DT_RELR), "spitze-rela" by lld with RELA relocations, PLT ones too.
std::string relinkedPath(const std::string& name) {
    return std::string(KUV_RELINKED_DIR) + "/" + name + ".so";
}
// Both files are read on the first call, whichever is asked for, and kept for the rest of the run.
// A name other than "spitze-relr" gets the RELA library.
const std::string& relinkedBytes(const std::string& name) {
    static const std::string relr = readText(relinkedPath("spitze-relr"));
    static const std::string rela = readText(relinkedPath("spitze-rela"));
    return name == "spitze-relr" ? relr : rela;
}

// Copies of a library with packed relative relocations, each with one damage to them.
std::vector<DamagedCopy> relativeRelocationDamages(const std::string& bytes) {
    // In this table an even word is an address to relocate, and an odd word is a bitmap whose
    // upper 31 bits stand for the 31 words that follow. The damages below play on that difference.
    const ElfPlaces at = elfPlaces(bytes);
    const uint32_t wild = kWildAddress;
    const auto entryValue = [&](Elf32_Sword tag, uint32_t value) {
        return at.withValue(bytes, tag, value);
    };
    const uint32_t table = at.value(bytes, DT_RELR), size = at.value(bytes, DT_RELRSZ);
    const std::string name = "the relative relocation table of " + std::to_string(size) + " bytes";
    const size_t first = at.fileOffset(bytes, table);
    // Two of the copies need this start: one puts the bitmap in the address's place, the other
    // moves the address so that the bitmap after it reaches too far.
    if ((wordAt(bytes, first) & 1) != 0 || (wordAt(bytes, first + 4) & 1) == 0)
        ADD_FAILURE() << "the table does not start with an address and a bitmap";
    // The writable segment's last word in the file, then its zero-filled tail.
    const Elf32_Phdr data = at.segment(bytes, at.loads.back());
    // With file bytes ending at 0x6010, the address put into the table is 0x600c, the last word
    // still in the file, and the bitmap goes on from 0x6010. The address itself passes, so the
    // complaint has to come from the bitmap.
    const uint32_t fileEnd = data.p_vaddr + data.p_filesz;
    if (data.p_memsz - data.p_filesz < 4) ADD_FAILURE() << "no zero-filled tail of 4 bytes";
    // Entries here are single 4-byte words, so a size one byte larger leaves a part entry, and an
    // entry size of 8, right for REL relocations, is wrong.
    return {
        {"relative relocation table's address", entryValue(DT_RELR, wild),
         name + " at " + hexNumber(wild) + " lies in no loaded segment"},
        {"relative relocation table's size", entryValue(DT_RELRSZ, 0x100000),
         "the relative relocation table of 1048576 bytes at " + hexNumber(table) +
             " runs past the file bytes of its loaded segment"},
        {"relative relocation table's size in part entries", entryValue(DT_RELRSZ, size + 1),
         "the relative relocation table of " + std::to_string(size + 1) +
             " bytes holds no whole number of 4-byte entries"},
        {"relative relocation table's size entry",
         withWord(bytes, at.entry(bytes, DT_RELRSZ), DT_SYMBOLIC),
         "the relative relocation table at " + hexNumber(table) + " has no size"},
        {"relative relocation entry size", entryValue(DT_RELRENT, 8),
         "relocation entries of 8 bytes, not 4"},
        {"relative relocation's address", withWord(bytes, first, wild),
         "a relative relocation's target at " + hexNumber(wild) + " lies in no loaded segment"},
        {"relative relocations starting with a bitmap",
         withWord(bytes, first, wordAt(bytes, first + 4)),
         name + " starts with a bitmap, not an address"},
        // The bitmap's first word is then the first one past the file bytes.
        {"relative relocations' bitmap past the file bytes", withWord(bytes, first, fileEnd - 4),
         "a relative relocation's target at " + hexNumber(fileEnd) +
             " runs past the file bytes of its loaded segment"},
    };
}

// Copies of a library with RELA PLT relocations, each damaged where REL entries would not be.
std::vector<DamagedCopy> relaPltDamages(const std::string& bytes) {
    const ElfPlaces at = elfPlaces(bytes);
    const uint32_t wild = kWildAddress;
    const uint32_t size = at.value(bytes, DT_PLTRELSZ);
    // Entries here have 12 bytes, the third word being the addend, so the second one starts at
    // offset 12. Read as 8-byte entries, that place would be the second word of an entry starting
    // at 8, and the wild address would pass for a symbol and type. At least two PLT relocations
    // are needed.
    const size_t plt = at.fileOffset(bytes, at.value(bytes, DT_JMPREL));
    return {
        // A whole number of 8-byte entries, not of 12-byte ones.
        {"RELA PLT relocation table's size",
         at.withValue(bytes, DT_PLTRELSZ, size + 4),
         "the PLT relocation table of " + std::to_string(size + 4) +
             " bytes holds no whole number of 12-byte entries"},
        // The second entry, which REL entries would not start at.
        {"RELA PLT relocation's target", withWord(bytes, plt + sizeof(Elf32_Rela), wild),
         "a relocation's target at " + hexNumber(wild) + " lies in no loaded segment"},
    };
}

// A built library and the damaged copies made of it.
struct DamagedLibrary {
    // Points at one of the strings kept for the whole run, so it outlives the list. The refusal
    // test compares the copies with it in length and content.
    const std::string* whole;
    std::vector<DamagedCopy> copies;
};

// The plain plug-in has to stay first, because the refusal test counts the copies of the first
// library. The list is built anew on each call, with a full copy of a library for each damage.
std::vector<DamagedLibrary> damagedLibraries() {
    const std::string& relr = relinkedBytes("spitze-relr");
    const std::string& rela = relinkedBytes("spitze-rela");
    return {{&pluginBytes(), damagedCopies(pluginBytes())},
            {&relr, relativeRelocationDamages(relr)},
            {&rela, relaPltDamages(rela)}};
}

// Every damage at once costs a kuvhost run each; these stand for the kinds.
std::vector<DamagedCopy> someDamagedCopies() {
    // Five of the names come from the plain plug-in and the last from the library with packed
    // relocations. The comparison is exact, so a near match such as "relocation table's address"
    // is not taken.
    std::vector<DamagedCopy> some;
    for (const DamagedLibrary& library : damagedLibraries())
        for (const DamagedCopy& copy : library.copies)
            for (const char* what : {"loaded segments overlapping", "dynamic segment's address",
                                     "symbol table's address", "relocation's target",
                                     "filtered library's name", "relative relocation's address"})
                if (copy.what == what) some.push_back(copy);
    // Catches a renamed or doubled damage, which would otherwise quietly leave the tests of the
    // other programs with fewer or other cases.
    EXPECT_EQ(some.size(), 6u) << "a kind named has no damaged copy";
    return some;
}

}  // namespace

TEST_F(Kuvhost, DamagedPluginIsRefusedBeforeItIsLoaded) {
    const fs::path work = folder / "work";
    const std::vector<DamagedLibrary> libraries = damagedLibraries();
    // The loops below would pass on an empty list, so a minimum is asked for first.
    ASSERT_GT(libraries.front().copies.size(), 30u);
    for (const DamagedLibrary& library : libraries)
        for (const DamagedCopy& copy : library.copies) {
            SCOPED_TRACE(copy.what);
            // Equal length keeps this test apart from the one with the cuts: whatever is refused
            // here is refused for what the bytes say.
            ASSERT_EQ(copy.bytes.size(), library.whole->size());
            // Fails if a damage writes the value that was there already. The strings are compared
            // inside ASSERT_TRUE so that a failure does not print two whole libraries.
            ASSERT_TRUE(copy.bytes != *library.whole) << "the copy is not damaged";
            writeBytes(work / "damaged.so", copy.bytes);
            const std::vector<std::string> before = filesIn(work);
            for (const std::string command : {"info damaged.so", "render damaged.so -o out.png"}) {
                SCOPED_TRACE(command);
                const HostRun result = run(command);
                EXPECT_EQ(result.exitCode, 1);
                EXPECT_EQ(result.err, "kuvhost: damaged.so is no plug-in: " + copy.reason + "\n");
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(filesIn(work), before);
            }
        }
    // The undamaged bytes go through the same writing into the same folder and load, so the
    // refusals above are due to the damages and not to how the file was put there.
    writeBytes(work / "whole.so", pluginBytes());
    const HostRun whole = run("info whole.so");
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.out.substr(0, whole.out.find('\n')), "Pattern: Spitze");
}

TEST_F(Kuvhost, GalleryWithADamagedPluginWritesNothing) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"achat"});
    // The folder has to be made first, as the file stream creates none. With a gallery already in
    // place the test can tell a run that wrote nothing from one that replaced what was there.
    fs::create_directories(work / "gallery");
    writeBytes(work / "gallery" / "index.html", "an earlier gallery\n");
    for (const DamagedLibrary& library : damagedLibraries())
        for (const DamagedCopy& copy : library.copies) {
            SCOPED_TRACE(copy.what);
            // One name for all copies, so the folder holds two plug-ins in each round, as the "1
            // plug-in of 2" below expects.
            writeBytes(work / "plugins" / "damaged.so", copy.bytes);
            const std::vector<std::string> before = filesIn(work);
            const HostRun result = run("gallery -o gallery --plugins plugins");
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, "kuvhost: plugins/damaged.so is no plug-in: " + copy.reason +
                                      "\nkuvhost: no gallery written: 1 plug-in of 2 failed\n");
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(filesIn(work), before);
            // Checked besides the list of files, which stays the same when a file is merely
            // overwritten.
            EXPECT_EQ(readText(work / "gallery" / "index.html"), "an earlier gallery\n");
        }
}

// Linked otherwise, spitze is the same plug-in: the look lets the system loader take it, and
// the loader's relocations make it paint as the plug-in does.
TEST_F(Kuvhost, PluginWithPackedOrRelaRelocationsIsLoaded) {
    const fs::path work = folder / "work";
    // The picture painted by the ordinary plug-in is the measure for both cases. It is an
    // assertion because the comparisons below mean nothing without it.
    ASSERT_EQ(run("render " + plugin("spitze") + " -o spitze.png").exitCode, 0);
    const std::string painted = readText(work / "spitze.png");
    const struct {
        const char* name;
        Elf32_Sword tag;   // the entry, with its value, that makes it the case it stands for
        uint32_t value;
    } cases[] = {{"spitze-relr", DT_RELRENT, sizeof(Elf32_Relr)},
                 {"spitze-rela", DT_PLTREL, DT_RELA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& bytes = relinkedBytes(c.name);
        // Shows that the linker really produced the form the case is about: a packed entry size of
        // 4, or PLT relocations of type DT_RELA. Had it ignored the option, the rest would pass
        // without testing anything new.
        EXPECT_EQ(elfPlaces(bytes).value(bytes, c.tag), c.value);
        const std::string file = kuvtest::quoted(relinkedPath(c.name));
        const HostRun shown = run("info " + file);
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')), "Pattern: Spitze");
        // Painting goes further than "info", which may run little of the plug-in: a wrongly
        // applied relocation can show up in the picture alone.
        const HostRun rendered = run("render " + file + " -o out.png");
        EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
        EXPECT_TRUE(readText(work / "out.png") == painted) << "the picture differs from spitze.so's";
    }
}

TEST_F(Kuvhost, KuvdigestRefusesADamagedPlugin) {
    const fs::path work = folder / "work";
    for (const DamagedCopy& copy : someDamagedCopies()) {
        SCOPED_TRACE(copy.what);
        writeBytes(work / "damaged.so", copy.bytes);
        // Run from inside the folder so that the file can be given, and is reported, by its bare
        // name. The command's path is a macro and joins the string literals on either side when
        // compiled.
        const HostRun result = kuvtest::runCommand(
            "cd '" + work.string() + "' && '" KUVDIGEST_COMMAND "' damaged.so", results);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kuvdigest: damaged.so is no plug-in: " + copy.reason + "\n");
        EXPECT_EQ(result.out, "");
    }
}

#if defined(KUVBENCH_COMMAND)
// Built only where the build defines the benchmark's path. The folder also holds a good plug-in,
// yet the run has to fail with empty output, so no result is given for the good one either.
TEST_F(Kuvhost, KuvbenchRefusesAFolderWithADamagedPlugin) {
    const fs::path plugins = kuvtest::linkPlugins(folder / "work" / "plugins", {"achat"});
    for (const DamagedCopy& copy : someDamagedCopies()) {
        SCOPED_TRACE(copy.what);
        writeBytes(plugins / "damaged.so", copy.bytes);
        const HostRun result = kuvtest::runCommand(
            "'" KUVBENCH_COMMAND "' --kuv_plugins='" + plugins.string() + "' --kuv_size=8",
            results);
        EXPECT_EQ(result.exitCode, 1);
        // The folder is passed with its full path, so the message shows the full path of the file
        // and not the bare name as in the test before.
        EXPECT_EQ(result.err, "kuvbench: " + (plugins / "damaged.so").string() +
                                  " is no plug-in: " + copy.reason + "\n");
        EXPECT_EQ(result.out, "");
    }
}
#endif

// ---- the same look at the DLLs of the Windows build, through the checker itself ----

namespace {

// PE headers mix 16-bit and 32-bit fields, and writing four bytes into a 16-bit one would also
// change its neighbour, hence this pair beside the word functions.
uint16_t halfAt(const std::string& bytes, size_t offset) { return numberAt<uint16_t>(bytes, offset); }
std::string withHalf(std::string bytes, size_t offset, uint16_t value) {
    return withNumber<uint16_t>(std::move(bytes), offset, value);
}

// Where a built DLL keeps what the damages change, found from its own headers.
struct PePlaces {
    size_t nt = 0;         // the signature "PE\0\0"; the file header follows it
    size_t optional = 0;
    size_t sections = 0;   // the section table
    uint16_t sectionCount = 0;
    // Addresses in the headers and tables count from this base, except those in the TLS directory,
    // which include it. `imageSize` is how far the image reaches in memory, not the file's length.
    uint32_t imageBase = 0;
    uint32_t imageSize = 0;

    // PE32 has 96 bytes of fixed fields before the directories, and each directory is an address
    // and a size of 4 bytes each. Directory 9, the TLS one, is thus at 96 + 72 = 168 bytes into
    // the optional header.
    size_t directory(size_t index) const { return optional + 96 + 8 * index; }
    // The header of the section named.
    size_t section(const std::string& bytes, const std::string& name) const {
        // A name takes 8 bytes filled up with zeros and has no end mark when it uses all of them.
        // The byte after a shorter name must therefore be zero, or looking for ".data" would also
        // accept ".data1".
        for (size_t k = 0; k < sectionCount; ++k)
            if (std::string(bytes.data() + sections + 40 * k, name.size()) == name &&
                (name.size() == 8 || bytes[sections + 40 * k + name.size()] == '\0'))
                return sections + 40 * k;
        ADD_FAILURE() << "the DLL has no section " << name;
        return sections;
    }
    // The file offset of the image address `address`.
    size_t fileOffset(const std::string& bytes, uint32_t address) const {
        for (size_t k = 0; k < sectionCount; ++k) {
            const size_t at = sections + 40 * k;
            // A section header has 40 bytes, with the address at 12, the raw size at 16 and the
            // raw data's file offset at 20. With a section at 0x3000 and its raw data at 0x1800,
            // address 0x3010 is found at 0x1810.
            const uint32_t start = wordAt(bytes, at + 12), rawSize = wordAt(bytes, at + 16);
            if (address >= start && address < start + rawSize)
                return wordAt(bytes, at + 20) + (address - start);
        }
        ADD_FAILURE() << "no section holds " << hexNumber(address);
        return 0;
    }
};

PePlaces pePlaces(const std::string& bytes) {
    PePlaces places;
    // The word at 0x3c of the DOS header gives the place of the PE header. The signature takes 4
    // bytes and the file header 20, hence the 24 to the optional header.
    places.nt = wordAt(bytes, 0x3c);
    places.optional = places.nt + 24;
    places.sectionCount = halfAt(bytes, places.nt + 6);
    // The section table follows the optional header, whose length is a field of the file header,
    // so it is read and not assumed.
    places.sections = places.optional + halfAt(bytes, places.nt + 20);
    places.imageBase = wordAt(bytes, places.optional + 28);
    places.imageSize = wordAt(bytes, places.optional + 56);
    return places;
}

// Copies of a built DLL, each with one damage the loader would crash, hang or stop on.
std::vector<DamagedCopy> damagedDllCopies(const std::string& bytes) {
    const PePlaces at = pePlaces(bytes);
    // Used both as an address counted from the image base and as a full one in the TLS directory,
    // so it has to lie outside the image either way.
    const uint32_t wild = 0x7fff0000;
    const std::string outside =
        hexNumber(wild) + " lies outside the image of " + hexNumber(at.imageSize) + " bytes";
    const std::string size = std::to_string(bytes.size());
    // In the export directory the words at 20 and 24 count the functions and names, and those at
    // 28, 32 and 36 are the addresses of the function, name and ordinal tables.
    const size_t exports = at.fileOffset(bytes, wordAt(bytes, at.directory(0)));
    const size_t imports = at.fileOffset(bytes, wordAt(bytes, at.directory(1)));
    const uint32_t names = wordAt(bytes, exports + 24), functions = wordAt(bytes, exports + 20);
    // The first imported library (KERNEL32.dll), its lookup table and how many it imports.
    const size_t lookupTable = at.fileOffset(bytes, wordAt(bytes, imports));
    // A zero word ends the lookup table and is not counted. The address table of the same library
    // has as many entries, which is the number its message gives.
    size_t imported = 0;
    while (wordAt(bytes, lookupTable + 4 * imported)) ++imported;
    // The TLS callback array, found by its virtual address.
    const size_t tls = at.fileOffset(bytes, wordAt(bytes, at.directory(9)));
    // The TLS directory's four words are the template's start and end, the index and the callback
    // array, all full addresses. The image base has to come off before the section search, which
    // works with addresses counted from the base.
    const size_t callbacks = at.fileOffset(bytes, wordAt(bytes, tls + 12) - at.imageBase);
    // The wording for full addresses, which also names the base; `outside` above is the one for
    // addresses counted from it.
    const std::string outsideTheImage = " lies outside the image of " + hexNumber(at.imageSize) +
                                        " bytes at " + hexNumber(at.imageBase);
    const size_t text = at.section(bytes, ".text"), data = at.section(bytes, ".data");
    const size_t rdata = at.section(bytes, ".rdata");
    const auto sectionAt = [&](size_t header) { return hexNumber(wordAt(bytes, header + 12)); };
    const size_t lastSection = at.sections + 40 * (at.sectionCount - 1);
    // Limited to 8 bytes, since a name that fills its field has no zero behind it.
    const std::string lastName(bytes.data() + lastSection,
                               strnlen(bytes.data() + lastSection, 8));

    // Several values sit right at a limit. An image size equal to the last section's address
    // leaves that section no room. With .text at 0x1000 and .data at 0x5000, a size of 0x4001
    // overlaps by one byte. An ordinal equal to the function count is the first one too many.
    // Seventeen directories need 96 + 136 = 232 bytes, where the usual sixteen take 224. 0x700 is
    // inside the image but below the first section, among the headers.
    std::vector<DamagedCopy> copies = {
        {"text", "no library\n", "not a PE file"},
        {"cut in the DOS header", bytes.substr(0, 30), cutShort(30, "its DOS header", 0, 64)},
        {"PE header past the end", withWord(bytes, 0x3c, wild),
         cutShort(bytes.size(), "its PE header", wild, wild + 24)},
        {"no PE signature", withWord(bytes, at.nt, 0x5045), "not a PE file"},
        {"64-bit machine", withHalf(bytes, at.nt + 4, 0x8664),
         "a PE file for another machine (0x8664), not for i386"},
        {"no DLL", withHalf(bytes, at.nt + 22, halfAt(bytes, at.nt + 22) & ~0x2000), "not a DLL"},
        {"PE32+", withHalf(bytes, at.optional, 0x20b), "a PE32+ (64-bit) file, not PE32"},
        {"optional header too small", withHalf(bytes, at.nt + 20, 64),
         "an optional header of 64 bytes, less than PE32's 96"},
        {"more data directories than room", withWord(bytes, at.optional + 92, 17),
         "an optional header of " + std::to_string(halfAt(bytes, at.nt + 20)) +
             " bytes, too small for its 17 data directories"},
        {"headers past the end", withWord(bytes, at.optional + 60, bytes.size() + 1),
         cutShort(bytes.size(), "its headers", 0, bytes.size() + 1)},
        {"section table past the end", withHalf(bytes, at.nt + 6, 0xffff),
         cutShort(bytes.size(), "its section table", at.sections, at.sections + 40 * 0xffff)},
        {"section raw data past the end", withWord(bytes, text + 20, bytes.size() - 16),
         cutShort(bytes.size(), "section .text's raw data", bytes.size() - 16,
                  bytes.size() - 16 + wordAt(bytes, text + 16))},
        {"section past the image", withWord(bytes, at.optional + 56, wordAt(bytes, lastSection + 12)),
         "section " + lastName + " at " + sectionAt(lastSection) + " ends past the image of " +
             sectionAt(lastSection) + " bytes"},
        {"sections overlapping",
         withWord(bytes, text + 8, wordAt(bytes, data + 12) - wordAt(bytes, text + 12) + 1),
         "section .data at " + sectionAt(data) + " overlaps section .text at " + sectionAt(text)},
        {"export directory's address", withWord(bytes, at.directory(0), wild),
         "the export directory at " + outside},
        {"export directory in no section", withWord(bytes, at.directory(0), 0x700),
         "the export directory at 0x700 lies in no section"},
        {"export directory past its raw data", withWord(bytes, at.directory(0) + 4, 0x1000),
         "the export directory at " + hexNumber(wordAt(bytes, at.directory(0))) +
             " runs past the raw data of section .edata"},
        {"export address table", withWord(bytes, exports + 20, 0x1000000),
         "the export address table of 16777216 functions at " + hexNumber(wordAt(bytes, exports + 28)) +
             " lies outside the image of " + hexNumber(at.imageSize) + " bytes"},
        {"export name table", withWord(bytes, exports + 32, wild),
         "the export name table of " + std::to_string(names) + " names at " + outside},
        {"export ordinal table", withWord(bytes, exports + 36, wild),
         "the export ordinal table of " + std::to_string(names) + " names at " + outside},
        {"export name", withWord(bytes, at.fileOffset(bytes, wordAt(bytes, exports + 32)), wild),
         "export name 0 at " + outside},
        {"export ordinal", withHalf(bytes, at.fileOffset(bytes, wordAt(bytes, exports + 36)),
                                    uint16_t(functions)),
         "export name 0 gives function " + std::to_string(functions) + " of " +
             std::to_string(functions)},
        {"module name", withWord(bytes, exports + 12, wild),
         "the export directory's module name at " + outside},
        {"import directory's address", withWord(bytes, at.directory(1), wild),
         "the import directory at " + outside},
        {"imported library's name", withWord(bytes, imports + 12, wild),
         "an imported library's name at " + outside},
        {"import lookup table", withWord(bytes, imports, wild),
         "KERNEL32.dll's import lookup table at " + outside},
        {"import address table", withWord(bytes, imports + 16, wild),
         "KERNEL32.dll's import address table of " + std::to_string(imported) + " entries at " +
             outside},
        {"import hint/name entry", withWord(bytes, lookupTable, wild),
         "the hint/name entry of KERNEL32.dll's import 0 at " + outside},
        {"base relocation directory's address", withWord(bytes, at.directory(5), wild),
         "the base relocation directory at " + outside},
        {"TLS directory's address", withWord(bytes, at.directory(9), wild),
         "the TLS directory at " + outside},
        {"TLS template", withWord(bytes, tls, wild),
         "the TLS template at " + hexNumber(wild) + " ends before it starts, at " +
             hexNumber(wordAt(bytes, tls + 4))},
        {"TLS template's end", withWord(bytes, tls + 4, at.imageBase + at.imageSize + 1),
         "the TLS template of " +
             std::to_string(at.imageBase + at.imageSize + 1 - wordAt(bytes, tls)) + " bytes at " +
             hexNumber(wordAt(bytes, tls)) + outsideTheImage},
        // Its last byte just past the image.
        {"TLS index", withWord(bytes, tls + 8, at.imageBase + at.imageSize - 3),
         "the TLS index at " + hexNumber(at.imageBase + at.imageSize - 3) + outsideTheImage},
        {"TLS callback array", withWord(bytes, tls + 12, wild),
         "the TLS callback array at " + hexNumber(wild) + outsideTheImage},
        // The first address past the image.
        {"TLS callback", withWord(bytes, callbacks, at.imageBase + at.imageSize),
         "TLS callback 0 at " + hexNumber(at.imageBase + at.imageSize) + outsideTheImage},
    };
    std::string swapped = bytes;
    // Section headers have 40 bytes, and both are copied from the original. This DLL has .data
    // before .rdata, so after the exchange .data is the one that comes too late. The raw data
    // stays where it was.
    std::memcpy(swapped.data() + data, bytes.data() + rdata, 40);
    std::memcpy(swapped.data() + rdata, bytes.data() + data, 40);
    copies.push_back({"sections descending", swapped,
                      "section .data at " + sectionAt(data) + " comes after section .rdata at " +
                          sectionAt(rdata)});
    return copies;
}

// Has no expected reason, unlike DamagedCopy: the checker has to find nothing wrong with these.
struct ChangedCopy {
    std::string what;
    std::string bytes;
};

// Copies of a built DLL changed where the loaders read nothing, or read it another way.
std::vector<ChangedCopy> validDllCopies(const std::string& bytes) {
    const PePlaces at = pePlaces(bytes);
    // The same tables as in the damaged copies, changed this time so that a checker stricter than
    // the loaders would refuse them.
    const size_t exports = at.fileOffset(bytes, wordAt(bytes, at.directory(0)));
    const size_t imports = at.fileOffset(bytes, wordAt(bytes, at.directory(1)));
    const uint32_t wild = 0x7fff0000;
    // The descriptor that ends the import directory: the loaders stop at one without a name
    // or without an address table, whatever else it holds.
    size_t descriptors = 0;
    while (wordAt(bytes, imports + 20 * descriptors + 12)) ++descriptors;
    // Descriptors have 20 bytes with the name's address at 12, so after two libraries the end
    // descriptor lies 40 bytes in. The loop does not count it.
    const size_t end = imports + 20 * descriptors;
    // Exports by ordinal only: no name table and no ordinal table.
    const std::string noNames =
        withWord(withWord(withWord(bytes, exports + 24, 0), exports + 32, 0), exports + 36, 0);
    // The wild addresses stand in the end descriptor alone, where following them would be the
    // mistake. In the last copy the name is set as well, so the missing address table is the one
    // thing that ends the list.
    return {
        {"exports without names", noNames},
        {"import without a lookup table: the address table is read", withWord(bytes, imports, 0)},
        {"end descriptor with a lookup table, no name", withWord(bytes, end, wild)},
        {"end descriptor with a name and a lookup table, no address table",
         withWord(withWord(bytes, end + 12, wild), end, wild)},
    };
}

}  // namespace

// The checker is called directly on bytes in memory, so the DLLs are neither loaded nor run and no
// Windows is needed, just the files of that build.
TEST(DamagedDll, IsRefusedByTheLookBeforeLoading) {
    const fs::path dll = fs::path(KUV_WIN32_DIR) / "plugins" / "spitze.dll";
    if (!fs::exists(dll)) {
        // A missing build skips the test by default and fails it where the Windows checks are
        // demanded, so such a run cannot pass by leaving them out.
        if (kuvtest::windowsChecksRequired())
            FAIL() << dll << " is missing: build the win32 preset first";
        GTEST_SKIP() << "no Windows build in " KUV_WIN32_DIR;
    }
    const std::string bytes = readText(dll);
    const auto problem = [](const std::string& file) {
        return kuvhost::dllProblem(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    };
    // An empty answer means no problem. The plain DLL comes first, because a checker that refused
    // everything would otherwise look right for many of the damages.
    EXPECT_EQ(problem(bytes), "");
    for (const std::string& name : kuvtest::builtPlugins()) {
        const std::string other = readText(fs::path(KUV_WIN32_DIR) / "plugins" / (name + ".dll"));
        EXPECT_EQ(problem(other), "") << name;
    }
    // With a size of 0 the answer has to come before a header is read.
    EXPECT_EQ(problem(""), "not a PE file");
    for (const DamagedCopy& copy : damagedDllCopies(bytes)) {
        SCOPED_TRACE(copy.what);
        EXPECT_TRUE(copy.bytes != bytes) << "the copy is not damaged";
        // Compared whole, so the right kind of refusal with a wrong address or count fails as
        // well.
        EXPECT_EQ(problem(copy.bytes), copy.reason);
    }
    // Refused, where at all, only once loaded: for the exports it lacks.
    for (const ChangedCopy& copy : validDllCopies(bytes)) {
        SCOPED_TRACE(copy.what);
        EXPECT_TRUE(copy.bytes != bytes) << "the copy is not changed";
        EXPECT_EQ(problem(copy.bytes), "");
    }
}
