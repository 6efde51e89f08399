#include "host/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kuvhost {

namespace {

// The loader maps whole pages of this size.
constexpr uint64_t kPageSize = 4096;

struct ElfFile {
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
    std::vector<Elf32_Phdr> loads;   // the loaded segments, in file order
};

// A record at `offset`, which the caller has found inside the file.
template <typename Record>
Record readAt(const ElfFile& elf, uint64_t offset) {
    Record record;
    std::memcpy(&record, elf.bytes + offset, sizeof record);
    return record;
}

std::string count(uint64_t number) { return std::to_string(number); }

const Elf32_Phdr* loadHolding(const ElfFile& elf, uint64_t address) {
    for (const Elf32_Phdr& load : elf.loads)
        if (address >= load.p_vaddr && address < uint64_t(load.p_vaddr) + load.p_memsz)
            return &load;
    return nullptr;
}

// The file offset of the `size` bytes at `address`: the loader reads them where it mapped
// them from the file, so they must lie in the file bytes of one loaded segment.
uint64_t fileBytesAt(const ElfFile& elf, const std::string& what, uint64_t address,
                     uint64_t size) {
    const Elf32_Phdr* load = loadHolding(elf, address);
    const std::string where = what + " at " + hexNumber(address);
    if (!load) refuse(where + " lies in no loaded segment");
    const uint64_t into = address - load->p_vaddr;
    if (into + size > load->p_filesz)
        refuse(where + " runs past the file bytes of its loaded segment");
    return load->p_offset + into;
}

// The `size` bytes at `address` lie in the memory of one loaded segment.
void inMemory(const ElfFile& elf, const std::string& what, uint64_t address, uint64_t size) {
    const Elf32_Phdr* load = loadHolding(elf, address);
    if (!load || address + size > uint64_t(load->p_vaddr) + load->p_memsz)
        refuse(what + " at " + hexNumber(address) + " lies in no loaded segment");
}

void checkElfHeader(const ElfFile& elf, Elf32_Ehdr& header) {
    const size_t got = static_cast<size_t>(std::min<uint64_t>(elf.size, sizeof header));
    if (got) std::memcpy(&header, elf.bytes, got);
    const std::string headerCut = cutShort(elf.size, "its ELF header", 0, sizeof header);
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        refuse("not an ELF file");
    if (got < EI_NIDENT) refuse(headerCut);
    if (header.e_ident[EI_CLASS] != ELFCLASS32) refuse("not a 32-bit ELF file");
    if (header.e_ident[EI_DATA] != ELFDATA2LSB) refuse("not a little-endian ELF file");
    if (header.e_ident[EI_VERSION] != EV_CURRENT) refuse("an ELF file of an unknown version");
    if (got < sizeof header) refuse(headerCut);
    if (header.e_version != EV_CURRENT) refuse("an ELF file of an unknown version");
    if (header.e_machine != EM_386)
        refuse("an ELF file for another machine (" + count(header.e_machine) +
               "), not for i386");
    if (header.e_type != ET_DYN) refuse("not a shared object");
    if (header.e_phentsize != sizeof(Elf32_Phdr))
        refuse("program headers of " + count(header.e_phentsize) + " bytes, not " +
               count(sizeof(Elf32_Phdr)));
}

std::vector<Elf32_Phdr> readProgramHeaders(const ElfFile& elf, const Elf32_Ehdr& header) {
    std::vector<Elf32_Phdr> segments(header.e_phnum);
    const uint64_t tableSize = segments.size() * sizeof(Elf32_Phdr);
    const uint64_t tableEnd = uint64_t(header.e_phoff) + tableSize;
    if (tableEnd > elf.size)
        refuse(cutShort(elf.size, "its program header table", header.e_phoff, tableEnd));
    std::memcpy(segments.data(), elf.bytes + header.e_phoff, tableSize);
    return segments;
}

uint64_t pageDown(uint64_t address) { return address & ~(kPageSize - 1); }
uint64_t pageUp(uint64_t address) { return pageDown(address + kPageSize - 1); }

// The loader maps the segments one after the other into one reserved range.
void checkLoadedSegments(const ElfFile& elf) {
    if (elf.loads.empty()) refuse("no loaded segment");
    for (const Elf32_Phdr& load : elf.loads) {
        const uint64_t end = uint64_t(load.p_offset) + load.p_filesz;
        if (end > elf.size) refuse(cutShort(elf.size, "a loaded segment", load.p_offset, end));
    }
    const Elf32_Phdr* previous = nullptr;
    for (const Elf32_Phdr& load : elf.loads) {
        const std::string segment = "the loaded segment at " + hexNumber(load.p_vaddr);
        if (load.p_filesz > load.p_memsz)
            refuse(segment + " has " + count(load.p_filesz) + " bytes in the file, more than its " +
                   count(load.p_memsz) + " in memory");
        const uint32_t align = load.p_align;
        if (align > 1 && (align & (align - 1)) != 0)
            refuse(segment + " is aligned to " + hexNumber(align) + ", no power of two");
        if (align > 1 && load.p_offset % align != load.p_vaddr % align)
            refuse(segment + " lies at file offset " + hexNumber(load.p_offset) +
                   ", not in step with its address by its alignment " + hexNumber(align));
        if (uint64_t(load.p_vaddr) + load.p_memsz > (uint64_t(1) << 32))
            refuse(segment + " ends past the 32-bit address space");
        if (previous) {
            const std::string other = " the one at " + hexNumber(previous->p_vaddr);
            if (load.p_vaddr <= previous->p_vaddr) refuse(segment + " comes after" + other);
            if (pageDown(load.p_vaddr) < pageUp(uint64_t(previous->p_vaddr) + previous->p_memsz))
                refuse(segment + " overlaps" + other + " in memory");
        }
        previous = &load;
    }
}

// The dynamic table up to its end entry, read where the loader reads it.
std::vector<Elf32_Dyn> readDynamicTable(const ElfFile& elf,
                                        const std::vector<Elf32_Phdr>& segments) {
    std::vector<const Elf32_Phdr*> dynamics;
    for (const Elf32_Phdr& segment : segments)
        if (segment.p_type == PT_DYNAMIC) dynamics.push_back(&segment);
    if (dynamics.size() > 1) refuse(count(dynamics.size()) + " dynamic segments");
    // The loader itself refuses a shared object without one.
    if (dynamics.empty()) return {};
    const Elf32_Phdr& dynamic = *dynamics.front();
    const uint64_t end = uint64_t(dynamic.p_offset) + dynamic.p_filesz;
    if (end > elf.size) refuse(cutShort(elf.size, "the dynamic segment", dynamic.p_offset, end));
    const uint64_t at = fileBytesAt(elf, "the dynamic segment", dynamic.p_vaddr, dynamic.p_filesz);
    std::vector<Elf32_Dyn> entries;
    for (uint64_t k = 0; k + sizeof(Elf32_Dyn) <= dynamic.p_filesz; k += sizeof(Elf32_Dyn)) {
        const auto entry = readAt<Elf32_Dyn>(elf, at + k);
        if (entry.d_tag == DT_NULL) return entries;
        entries.push_back(entry);
    }
    refuse("the dynamic segment at " + hexNumber(dynamic.p_vaddr) + " has no end entry");
}

struct DynamicTable {
    const ElfFile& elf;
    std::vector<Elf32_Dyn> entries;

    // The last entry of `tag`, as the loader takes it.
    const Elf32_Dyn* find(Elf32_Sword tag) const {
        const Elf32_Dyn* found = nullptr;
        for (const Elf32_Dyn& entry : entries)
            if (entry.d_tag == tag) found = &entry;
        return found;
    }
    uint32_t value(Elf32_Sword tag) const {
        const Elf32_Dyn* entry = find(tag);
        return entry ? entry->d_un.d_val : 0;
    }
};

struct StringTable {
    uint64_t offset = 0;   // in the file
    uint64_t size = 0;
};

StringTable findStrings(const DynamicTable& dynamic) {
    const Elf32_Dyn* table = dynamic.find(DT_STRTAB);
    if (!table) return {};
    const uint32_t size = dynamic.value(DT_STRSZ);
    return {fileBytesAt(dynamic.elf, "the string table of " + count(size) + " bytes",
                        table->d_un.d_ptr, size),
            size};
}

void checkString(const ElfFile& elf, const StringTable& strings, const std::string& what,
                 uint32_t offset) {
    const std::string where = what + " at string " + hexNumber(offset);
    if (offset >= strings.size)
        refuse(where + " lies outside the string table of " + count(strings.size) + " bytes");
    const uint8_t* end = elf.bytes + strings.offset + strings.size;
    if (std::find(elf.bytes + strings.offset + offset, end, 0) == end)
        refuse(where + " runs past the end of the string table");
}

// How many symbols the hash tables reach, checking that all they hold lies in the file.
uint64_t hashedSymbols(const DynamicTable& dynamic) {
    const ElfFile& elf = dynamic.elf;
    uint64_t symbols = 0;
    if (const Elf32_Dyn* hash = dynamic.find(DT_HASH)) {
        const uint32_t address = hash->d_un.d_ptr;
        uint64_t at = fileBytesAt(elf, "the hash table", address, 8);
        const auto buckets = readAt<uint32_t>(elf, at), chains = readAt<uint32_t>(elf, at + 4);
        const uint64_t entries = uint64_t(buckets) + chains;
        at = fileBytesAt(elf,
                         "the hash table of " + count(buckets) + " buckets and " + count(chains) +
                             " chains",
                         address, 8 + 4 * entries);
        for (uint64_t k = 0; k < entries; ++k) {
            const auto symbol = readAt<uint32_t>(elf, at + 8 + 4 * k);
            if (symbol >= chains)
                refuse("the hash table names symbol " + count(symbol) + " of " + count(chains));
        }
        symbols = chains;
    }
    if (const Elf32_Dyn* hash = dynamic.find(DT_GNU_HASH)) {
        const uint32_t address = hash->d_un.d_ptr;
        uint64_t at = fileBytesAt(elf, "the GNU hash table", address, 16);
        const auto buckets = readAt<uint32_t>(elf, at);
        const auto firstHashed = readAt<uint32_t>(elf, at + 4);
        const auto filterWords = readAt<uint32_t>(elf, at + 8);
        // Lookups take a filter word by a mask of its count.
        if (filterWords == 0 || (filterWords & (filterWords - 1)) != 0)
            refuse("the GNU hash table's filter of " + count(filterWords) +
                   " words is no power of two");
        const uint64_t bucketsAt = 16 + 4 * uint64_t(filterWords);
        at = fileBytesAt(elf, "the GNU hash table of " + count(buckets) + " buckets", address,
                         bucketsAt + 4 * uint64_t(buckets));
        uint32_t lastChain = 0;
        for (uint64_t k = 0; k < buckets; ++k) {
            const auto symbol = readAt<uint32_t>(elf, at + bucketsAt + 4 * k);
            if (symbol != 0 && symbol < firstHashed)
                refuse("the GNU hash table starts a chain at symbol " + count(symbol) +
                       ", before its first hashed symbol " + count(firstHashed));
            lastChain = std::max(lastChain, symbol);
        }
        // Chains follow each other and end with an odd hash; the last one ends them all.
        uint64_t end = firstHashed;
        const uint64_t chainsAt = address + bucketsAt + 4 * uint64_t(buckets);
        for (uint64_t symbol = lastChain; lastChain != 0; ++symbol) {
            const uint64_t hashAt = fileBytesAt(elf, "the GNU hash table's chains",
                                                chainsAt + 4 * (symbol - firstHashed), 4);
            if (readAt<uint32_t>(elf, hashAt) & 1) {
                end = symbol + 1;
                break;
            }
        }
        symbols = std::max(symbols, end);
    }
    return symbols;
}

// A relocation table as it lies in the file, and how the messages name it.
struct RelocationTable {
    uint64_t at = 0;   // file offset
    uint32_t size = 0;
    std::string name;
};

// The relocation table that `tableTag` gives, in the file bytes of a loaded segment and of
// whole entries; none where there is no such entry. The loader reads its size without looking
// whether the size entry is there.
std::optional<RelocationTable> relocationTable(const DynamicTable& dynamic, const char* what,
                                               Elf32_Sword tableTag, Elf32_Sword sizeTag,
                                               uint32_t entrySize) {
    const Elf32_Dyn* table = dynamic.find(tableTag);
    if (!table) return std::nullopt;
    if (!dynamic.find(sizeTag))
        refuse(what + (" at " + hexNumber(table->d_un.d_ptr) + " has no size"));
    const uint32_t size = dynamic.value(sizeTag);
    const std::string name = what + (" of " + count(size) + " bytes");
    if (size % entrySize != 0)
        refuse(name + " holds no whole number of " + count(entrySize) + "-byte entries");
    return RelocationTable{fileBytesAt(dynamic.elf, name, table->d_un.d_ptr, size), size, name};
}

// The symbols the relocations name: they are looked up as the relocations are applied.
uint64_t checkRelocations(const DynamicTable& dynamic, const char* what, Elf32_Sword tableTag,
                          Elf32_Sword sizeTag, uint32_t entrySize) {
    const auto table = relocationTable(dynamic, what, tableTag, sizeTag, entrySize);
    if (!table) return 0;
    uint64_t symbols = 0;
    for (uint64_t k = 0; k < table->size; k += entrySize) {
        // Both kinds of entry start with these two words.
        const auto relocation = readAt<Elf32_Rel>(dynamic.elf, table->at + k);
        inMemory(dynamic.elf, "a relocation's target", relocation.r_offset, sizeof(Elf32_Addr));
        symbols = std::max<uint64_t>(symbols, ELF32_R_SYM(relocation.r_info) + 1);
    }
    return symbols;
}

// Packed relative relocations: an even entry is the address of a word to relocate, an odd one
// a bitmap of the 31 words that follow those the entry before it covers. The loader adds the
// load address to each of those words as they are in the file.
void checkRelativeRelocations(const DynamicTable& dynamic) {
    constexpr uint32_t entrySize = sizeof(Elf32_Relr);
    const auto table =
        relocationTable(dynamic, "the relative relocation table", DT_RELR, DT_RELRSZ, entrySize);
    if (!table) return;
    const ElfFile& elf = dynamic.elf;
    const auto relocate = [&](uint64_t address) {
        fileBytesAt(elf, "a relative relocation's target", address, entrySize);
    };
    uint64_t next = 0;   // the word after the last one relocated
    for (uint64_t k = 0; k < table->size; k += entrySize) {
        const auto entry = readAt<Elf32_Relr>(elf, table->at + k);
        if ((entry & 1) == 0) {
            relocate(entry);
            next = uint64_t(entry) + entrySize;
            continue;
        }
        // Before any address the loader's word pointer is null, not the load address.
        if (k == 0) refuse(table->name + " starts with a bitmap, not an address");
        constexpr uint32_t bits = 8 * entrySize - 1;
        for (uint32_t bit = 0; bit < bits; ++bit)
            if ((entry >> (bit + 1)) & 1) relocate(next + bit * entrySize);
        next += bits * entrySize;
    }
}

// The symbol table holds the symbols the hash tables and relocations name, with their names
// in the string table, and the version table a version for each.
void checkSymbols(const DynamicTable& dynamic, const StringTable& strings, uint64_t symbols) {
    const ElfFile& elf = dynamic.elf;
    const Elf32_Dyn* table = dynamic.find(DT_SYMTAB);
    if (!table) {
        if (symbols > 1) refuse("symbols named without a symbol table");
        return;
    }
    if (dynamic.find(DT_SYMENT) && dynamic.value(DT_SYMENT) != sizeof(Elf32_Sym))
        refuse("symbol entries of " + count(dynamic.value(DT_SYMENT)) + " bytes, not " +
               count(sizeof(Elf32_Sym)));
    if (!dynamic.find(DT_HASH) && !dynamic.find(DT_GNU_HASH))
        refuse("a symbol table without a hash table");
    const uint64_t at = fileBytesAt(elf, "the symbol table of " + count(symbols) + " symbols",
                                    table->d_un.d_ptr, symbols * sizeof(Elf32_Sym));
    for (uint64_t k = 0; k < symbols; ++k)
        checkString(elf, strings, "symbol " + count(k) + "'s name",
                    readAt<Elf32_Sym>(elf, at + k * sizeof(Elf32_Sym)).st_name);
    if (const Elf32_Dyn* versions = dynamic.find(DT_VERSYM))
        fileBytesAt(elf, "the symbol version table of " + count(symbols) + " symbols",
                    versions->d_un.d_ptr, symbols * sizeof(Elf32_Half));
}

void checkEntrySize(const DynamicTable& dynamic, Elf32_Sword tableTag, Elf32_Sword sizeTag,
                    uint32_t size) {
    if (dynamic.find(tableTag) && dynamic.value(sizeTag) != size)
        refuse("relocation entries of " + count(dynamic.value(sizeTag)) + " bytes, not " +
               count(size));
}

// Where the fields of one kind of version record lie, and of the name records it leads to.
// The loader follows both chains by the byte distance to the next record until it is 0.
struct VersionRecords {
    const char* what;
    Elf32_Sword tag;
    uint32_t size, fileNameAt, namesAt, nextAt;   // fileNameAt 0: no file name
    uint32_t nameSize, nameAt, nameNextAt;
};

constexpr VersionRecords kVersionNeeds{
    "a version need",          DT_VERNEED,
    sizeof(Elf32_Verneed),     offsetof(Elf32_Verneed, vn_file),
    offsetof(Elf32_Verneed, vn_aux), offsetof(Elf32_Verneed, vn_next),
    sizeof(Elf32_Vernaux),     offsetof(Elf32_Vernaux, vna_name),
    offsetof(Elf32_Vernaux, vna_next)};
constexpr VersionRecords kVersionDefinitions{
    "a version definition",    DT_VERDEF,
    sizeof(Elf32_Verdef),      0,
    offsetof(Elf32_Verdef, vd_aux), offsetof(Elf32_Verdef, vd_next),
    sizeof(Elf32_Verdaux),     offsetof(Elf32_Verdaux, vda_name),
    offsetof(Elf32_Verdaux, vda_next)};

// Calls `visit(address, fileOffset)` for each record of a chain. Only forward steps, so the
// walk ends at the latest where the records leave their loaded segment.
template <typename Visit>
void walkChain(const ElfFile& elf, const std::string& what, uint64_t address, uint32_t size,
               uint32_t nextAt, Visit visit) {
    for (;;) {
        const uint64_t at = fileBytesAt(elf, what, address, size);
        visit(address, at);
        const auto next = readAt<uint32_t>(elf, at + nextAt);
        if (next == 0) return;
        address += next;
    }
}

void checkVersions(const DynamicTable& dynamic, const StringTable& strings,
                   const VersionRecords& records) {
    const Elf32_Dyn* first = dynamic.find(records.tag);
    if (!first) return;
    const ElfFile& elf = dynamic.elf;
    const std::string what = records.what;
    walkChain(elf, what, first->d_un.d_ptr, records.size, records.nextAt,
              [&](uint64_t address, uint64_t at) {
                  if (records.fileNameAt)
                      checkString(elf, strings, what + "'s file name",
                                  readAt<uint32_t>(elf, at + records.fileNameAt));
                  walkChain(elf, what + "'s name record",
                            address + readAt<uint32_t>(elf, at + records.namesAt),
                            records.nameSize, records.nameNextAt, [&](uint64_t, uint64_t nameAt) {
                                checkString(elf, strings, what + "'s name",
                                            readAt<uint32_t>(elf, nameAt + records.nameAt));
                            });
              });
}

// The entries whose value is a string of the string table, named for the reasons.
const char* stringEntry(Elf32_Sword tag) {
    switch (tag) {
        case DT_NEEDED: return "a needed library's name";
        case DT_SONAME: return "the library's own name";
        case DT_RPATH:
        case DT_RUNPATH: return "the library search path";
        case DT_FILTER: return "a filtered library's name";
        case DT_AUXILIARY: return "an auxiliary library's name";
        default: return nullptr;
    }
}

void checkFunction(const DynamicTable& dynamic, const char* what, Elf32_Sword tag) {
    if (const Elf32_Dyn* function = dynamic.find(tag))
        fileBytesAt(dynamic.elf, what, function->d_un.d_ptr, 1);
}

void checkTable(const DynamicTable& dynamic, const char* what, Elf32_Sword tableTag,
                Elf32_Sword sizeTag) {
    if (const Elf32_Dyn* table = dynamic.find(tableTag)) {
        const uint32_t size = dynamic.value(sizeTag);
        fileBytesAt(dynamic.elf, what + (" of " + count(size) + " bytes"), table->d_un.d_ptr,
                    size);
    }
}

// What the loader reads through the dynamic table before any code of the library runs.
void checkDynamicTable(const DynamicTable& dynamic) {
    const StringTable strings = findStrings(dynamic);
    for (const Elf32_Dyn& entry : dynamic.entries)
        if (const char* what = stringEntry(entry.d_tag))
            checkString(dynamic.elf, strings, what, entry.d_un.d_val);

    checkEntrySize(dynamic, DT_REL, DT_RELENT, sizeof(Elf32_Rel));
    checkEntrySize(dynamic, DT_RELA, DT_RELAENT, sizeof(Elf32_Rela));
    checkEntrySize(dynamic, DT_RELR, DT_RELRENT, sizeof(Elf32_Relr));
    // The loader takes PLT relocations of either kind.
    const uint32_t pltKind = dynamic.find(DT_PLTREL) ? dynamic.value(DT_PLTREL) : DT_REL;
    if (pltKind != DT_REL && pltKind != DT_RELA)
        refuse("PLT relocations of type " + count(pltKind) + ", neither REL nor RELA");
    const uint64_t symbols = std::max(
        {hashedSymbols(dynamic),
         checkRelocations(dynamic, "the relocation table", DT_REL, DT_RELSZ, sizeof(Elf32_Rel)),
         checkRelocations(dynamic, "the RELA relocation table", DT_RELA, DT_RELASZ,
                          sizeof(Elf32_Rela)),
         checkRelocations(dynamic, "the PLT relocation table", DT_JMPREL, DT_PLTRELSZ,
                          pltKind == DT_RELA ? sizeof(Elf32_Rela) : sizeof(Elf32_Rel))});
    checkSymbols(dynamic, strings, symbols);
    checkRelativeRelocations(dynamic);

    checkFunction(dynamic, "the init function", DT_INIT);
    checkFunction(dynamic, "the fini function", DT_FINI);
    checkTable(dynamic, "the constructor table", DT_INIT_ARRAY, DT_INIT_ARRAYSZ);
    checkTable(dynamic, "the destructor table", DT_FINI_ARRAY, DT_FINI_ARRAYSZ);
    checkVersions(dynamic, strings, kVersionNeeds);
    checkVersions(dynamic, strings, kVersionDefinitions);
}

void checkImage(ElfFile& elf) {
    Elf32_Ehdr header{};
    checkElfHeader(elf, header);
    const std::vector<Elf32_Phdr> segments = readProgramHeaders(elf, header);
    for (const Elf32_Phdr& segment : segments)
        if (segment.p_type == PT_LOAD) elf.loads.push_back(segment);
    checkLoadedSegments(elf);
    checkDynamicTable(DynamicTable{elf, readDynamicTable(elf, segments)});
}

FileCheck systemError() { return FileCheck{std::strerror(errno), true}; }

FileCheck check(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return systemError();
    if (!S_ISREG(status.st_mode)) return {"not a regular file"};
    ElfFile elf;
    elf.size = static_cast<uint64_t>(status.st_size);
    void* mapped = nullptr;
    if (elf.size > 0) {
        if (elf.size > SIZE_MAX) {
            errno = EFBIG;
            return systemError();
        }
        mapped = mmap(nullptr, static_cast<size_t>(elf.size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) return systemError();
        elf.bytes = static_cast<const uint8_t*>(mapped);
    }
    FileCheck result;
    try {
        checkImage(elf);
    } catch (const FileRefusal& refusal) {
        result.reason = refusal.reason;
    }
    if (mapped) munmap(mapped, static_cast<size_t>(elf.size));
    return result;
}

}  // namespace

FileCheck checkSharedObject(const std::string& file) {
    // Not blocking: a FIFO opens at once and is then refused as no regular file.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return systemError();
    FileCheck result = check(fd);
    close(fd);
    return result;
}

}  // namespace kuvhost
