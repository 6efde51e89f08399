#include "host/pe_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include "host/host.h"
#endif

namespace kuvhost {

namespace {

// Where the fields lie, as in <winnt.h>.
constexpr uint64_t kDosHeaderSize = 64;
constexpr uint64_t kNtHeadersAt = 0x3c;           // e_lfanew
constexpr uint64_t kFileHeaderAt = 4;              // after the signature "PE\0\0"
constexpr uint64_t kOptionalHeaderAt = 24;
constexpr uint64_t kOptionalFixedSize = 96;        // of PE32, before the data directories
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint16_t kMachineI386 = 0x14c;
constexpr uint16_t kFileDll = 0x2000;
constexpr uint16_t kPe32 = 0x10b;
constexpr uint16_t kPe32Plus = 0x20b;

struct Section {
    std::string name;
    uint32_t address = 0;
    uint32_t extent = 0;       // in memory
    uint32_t rawOffset = 0;
    uint32_t mappedRaw = 0;    // bytes of raw data the loader maps
};

struct PeFile {
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
    uint32_t imageBase = 0;   // where the image's virtual addresses put it
    uint32_t imageSize = 0;
    std::vector<Section> sections;
};

// Fields at `offset`, which the caller has found inside the file.
uint16_t word(const PeFile& pe, uint64_t offset) {
    return uint16_t(pe.bytes[offset] | pe.bytes[offset + 1] << 8);
}
uint32_t dword(const PeFile& pe, uint64_t offset) {
    return word(pe, offset) | uint32_t(word(pe, offset + 2)) << 16;
}

std::string count(uint64_t number) { return std::to_string(number); }

struct RawBytes {
    uint64_t offset = 0;      // in the file
    uint64_t available = 0;   // from there to the end of the section's mapped raw data
};

// The file offset of the `size` bytes at `address` in the image, which the loader has mapped
// from the raw data of one section.
RawBytes rawBytesAt(const PeFile& pe, const std::string& what, uint64_t address, uint64_t size) {
    const std::string where = what + " at " + hexNumber(address);
    if (address + size > pe.imageSize)
        refuse(where + " lies outside the image of " + hexNumber(pe.imageSize) + " bytes");
    for (const Section& section : pe.sections) {
        if (address < section.address || address >= uint64_t(section.address) + section.extent)
            continue;
        const uint64_t into = address - section.address;
        if (into + size > section.mappedRaw)
            refuse(where + " runs past the raw data of section " + section.name);
        return {section.rawOffset + into, section.mappedRaw - into};
    }
    refuse(where + " lies in no section");
}

// A NUL-terminated string, after `lead` bytes of something else; returns it.
const char* checkString(const PeFile& pe, const std::string& what, uint32_t address,
                        uint32_t lead = 0) {
    const RawBytes text = rawBytesAt(pe, what, address, lead + 1);
    const uint8_t* begin = pe.bytes + text.offset + lead;
    const uint8_t* end = pe.bytes + text.offset + text.available;
    if (std::find(begin, end, 0) == end)
        refuse(what + " at " + hexNumber(address) + " runs past its section's raw data");
    return reinterpret_cast<const char*>(begin);
}

// A table of 32-bit entries up to the zero one that ends it; returns the entries before it.
std::vector<uint32_t> zeroEndedTable(const PeFile& pe, const std::string& what, uint32_t address) {
    const RawBytes table = rawBytesAt(pe, what, address, 4);
    std::vector<uint32_t> entries;
    for (uint64_t into = 0;; into += 4) {
        if (into + 4 > table.available)
            refuse(what + " at " + hexNumber(address) +
                   " runs past its section's raw data before its end entry");
        const uint32_t entry = dword(pe, table.offset + into);
        if (!entry) return entries;
        entries.push_back(entry);
    }
}

// The image address of `size` bytes at a virtual address (image base + image address), as the
// TLS directory holds them.
uint32_t imageAddressOf(const PeFile& pe, const std::string& what, uint32_t virtualAddress,
                        uint32_t size = 1) {
    if (virtualAddress < pe.imageBase ||
        uint64_t(virtualAddress - pe.imageBase) + size > pe.imageSize)
        refuse(what + " at " + hexNumber(virtualAddress) + " lies outside the image of " +
               hexNumber(pe.imageSize) + " bytes at " + hexNumber(pe.imageBase));
    return virtualAddress - pe.imageBase;
}

// The headers up to the section table; returns where the optional header starts.
uint64_t checkHeaders(const PeFile& pe) {
    if (pe.size < 2 || pe.bytes[0] != 'M' || pe.bytes[1] != 'Z') refuse("not a PE file");
    if (pe.size < kDosHeaderSize)
        refuse(cutShort(pe.size, "its DOS header", 0, kDosHeaderSize));
    const uint64_t nt = dword(pe, kNtHeadersAt);
    const uint64_t optional = nt + kOptionalHeaderAt;
    if (optional > pe.size) refuse(cutShort(pe.size, "its PE header", nt, optional));
    if (std::memcmp(pe.bytes + nt, "PE\0\0", 4) != 0) refuse("not a PE file");
    const uint16_t machine = word(pe, nt + kFileHeaderAt);
    if (machine != kMachineI386)
        refuse("a PE file for another machine (" + hexNumber(machine) + "), not for i386");
    if (!(word(pe, nt + kFileHeaderAt + 18) & kFileDll)) refuse("not a DLL");
    const uint16_t optionalSize = word(pe, nt + kFileHeaderAt + 16);
    if (optional + optionalSize > pe.size)
        refuse(cutShort(pe.size, "its optional header", optional, optional + optionalSize));
    const uint16_t magic = optionalSize >= 2 ? word(pe, optional) : 0;
    if (magic == kPe32Plus) refuse("a PE32+ (64-bit) file, not PE32");
    if (magic != kPe32) refuse("an optional header of unknown kind (" + hexNumber(magic) + ")");
    if (optionalSize < kOptionalFixedSize)
        refuse("an optional header of " + count(optionalSize) + " bytes, less than PE32's " +
               count(kOptionalFixedSize));
    const uint32_t directories = dword(pe, optional + 92);
    if (kOptionalFixedSize + 8 * uint64_t(directories) > optionalSize)
        refuse("an optional header of " + count(optionalSize) + " bytes, too small for its " +
               count(directories) + " data directories");
    // The loader maps this much of the file as the headers.
    const uint32_t headersSize = dword(pe, optional + 60);
    if (headersSize > pe.size) refuse(cutShort(pe.size, "its headers", 0, headersSize));
    return optional;
}

std::vector<Section> readSections(const PeFile& pe, uint64_t optional) {
    const uint64_t nt = optional - kOptionalHeaderAt;
    const uint16_t number = word(pe, nt + kFileHeaderAt + 2);
    const uint64_t table = optional + word(pe, nt + kFileHeaderAt + 16);
    const uint64_t tableEnd = table + number * kSectionHeaderSize;
    if (tableEnd > pe.size) refuse(cutShort(pe.size, "its section table", table, tableEnd));
    std::vector<Section> sections;
    for (uint64_t at = table; at < tableEnd; at += kSectionHeaderSize) {
        Section section;
        const char* name = reinterpret_cast<const char*>(pe.bytes + at);
        section.name = std::string(name, std::find(name, name + 8, '\0'));
        const uint32_t virtualSize = dword(pe, at + 8);
        section.address = dword(pe, at + 12);
        const uint32_t rawSize = dword(pe, at + 16);
        section.rawOffset = dword(pe, at + 20);
        // The loader takes the raw size where the section gives no size in memory.
        section.extent = virtualSize ? virtualSize : rawSize;
        section.mappedRaw = std::min(rawSize, section.extent);
        const uint64_t rawEnd = uint64_t(section.rawOffset) + rawSize;
        if (rawSize && rawEnd > pe.size)
            refuse(cutShort(pe.size, "section " + section.name + "'s raw data",
                            section.rawOffset, rawEnd));
        sections.push_back(section);
    }
    return sections;
}

void checkSectionPlaces(const PeFile& pe) {
    const Section* previous = nullptr;
    for (const Section& section : pe.sections) {
        const std::string where = "section " + section.name + " at " + hexNumber(section.address);
        if (uint64_t(section.address) + section.extent > pe.imageSize)
            refuse(where + " ends past the image of " + hexNumber(pe.imageSize) + " bytes");
        if (previous) {
            const std::string other =
                " section " + previous->name + " at " + hexNumber(previous->address);
            if (section.address <= previous->address) refuse(where + " comes after" + other);
            if (section.address < uint64_t(previous->address) + previous->extent)
                refuse(where + " overlaps" + other);
        }
        previous = &section;
    }
}

struct Directory {
    uint32_t address = 0;
    uint32_t size = 0;
};

Directory directory(const PeFile& pe, uint64_t optional, uint32_t index) {
    if (index >= dword(pe, optional + 92)) return {};
    const uint64_t at = optional + kOptionalFixedSize + 8 * index;
    return {dword(pe, at), dword(pe, at + 4)};
}

// The bytes the loader reads of a directory: its size, and at least its fixed record.
RawBytes directoryBytes(const PeFile& pe, const std::string& what, Directory place,
                        uint32_t recordSize) {
    return rawBytesAt(pe, what, place.address, std::max(place.size, recordSize));
}

void checkExports(const PeFile& pe, Directory place) {
    const uint64_t at = directoryBytes(pe, "the export directory", place, 40).offset;
    checkString(pe, "the export directory's module name", dword(pe, at + 12));
    // A table of no entries the loader never reads: a DLL may export by ordinal only, with
    // no name table at all.
    const uint32_t functions = dword(pe, at + 20), names = dword(pe, at + 24);
    if (functions)
        rawBytesAt(pe, "the export address table of " + count(functions) + " functions",
                   dword(pe, at + 28), 4 * uint64_t(functions));
    if (!names) return;
    const uint64_t nameTable =
        rawBytesAt(pe, "the export name table of " + count(names) + " names", dword(pe, at + 32),
                   4 * uint64_t(names)).offset;
    const uint64_t ordinalTable =
        rawBytesAt(pe, "the export ordinal table of " + count(names) + " names",
                   dword(pe, at + 36), 2 * uint64_t(names)).offset;
    for (uint64_t k = 0; k < names; ++k) {
        const std::string name = "export name " + count(k);
        checkString(pe, name, dword(pe, nameTable + 4 * k));
        const uint16_t function = word(pe, ordinalTable + 2 * k);
        if (function >= functions)
            refuse(name + " gives function " + count(function) + " of " + count(functions));
    }
}

// How the messages name imported library `index`: by its own name where that is short,
// printable ASCII (a damaged one could be anything).
std::string importedLibrary(const char* name, uint64_t index) {
    const size_t length = std::strlen(name);
    if (length && length <= 64 &&
        std::all_of(name, name + length, [](char c) { return c > ' ' && c < 127; }))
        return name;
    return "imported library " + count(index);
}

// One imported library's functions: the lookup table, the address table the loader fills
// with as many entries, and the hint/name entry of each function imported by name.
void checkImportedFunctions(const PeFile& pe, const std::string& library, uint32_t lookupTable,
                            uint32_t addressTable) {
    constexpr uint32_t kByOrdinal = 0x80000000;
    // Without a lookup table the loader reads the entries from the address table itself.
    const std::vector<uint32_t> entries =
        lookupTable ? zeroEndedTable(pe, library + "'s import lookup table", lookupTable)
                    : zeroEndedTable(pe, library + "'s import address table", addressTable);
    // A library of no functions is skipped; its address table is never written.
    if (entries.empty()) return;
    rawBytesAt(pe, library + "'s import address table of " + count(entries.size()) + " entries",
               addressTable, 4 * uint64_t(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k] & kByOrdinal) continue;
        // A 16-bit hint, then the name.
        checkString(pe, "the hint/name entry of " + library + "'s import " + count(k), entries[k], 2);
    }
}

// The descriptors as far as the loaders read them, up to the first without a name or an
// address table, and what each names.
void checkImports(const PeFile& pe, Directory place) {
    directoryBytes(pe, "the import directory", place, 20);
    for (uint64_t index = 0, address = place.address;; ++index, address += 20) {
        const uint64_t at = rawBytesAt(pe, "the import directory", address, 20).offset;
        const uint32_t nameAddress = dword(pe, at + 12), addressTable = dword(pe, at + 16);
        if (!nameAddress || !addressTable) return;
        const char* name = checkString(pe, "an imported library's name", nameAddress);
        checkImportedFunctions(pe, importedLibrary(name, index), dword(pe, at), addressTable);
    }
}

// What the loader reads and writes through the TLS directory, by virtual addresses: the
// template it copies into each thread's block, the word it writes the block's index to, and
// the callbacks it calls before the DLL's entry point.
void checkTls(const PeFile& pe, Directory place) {
    const uint64_t at = directoryBytes(pe, "the TLS directory", place, 24).offset;
    const uint32_t start = dword(pe, at), end = dword(pe, at + 4);
    if (end < start)
        refuse("the TLS template at " + hexNumber(start) + " ends before it starts, at " +
               hexNumber(end));
    if (start || end)
        imageAddressOf(pe, "the TLS template of " + count(end - start) + " bytes", start,
                       end - start);
    imageAddressOf(pe, "the TLS index", dword(pe, at + 8), 4);
    const uint32_t callbacks = dword(pe, at + 12);
    if (!callbacks) return;
    const std::string array = "the TLS callback array";
    const std::vector<uint32_t> entries =
        zeroEndedTable(pe, array, imageAddressOf(pe, array, callbacks));
    for (size_t k = 0; k < entries.size(); ++k)
        imageAddressOf(pe, "TLS callback " + count(k), entries[k]);
}

void checkImage(PeFile& pe) {
    const uint64_t optional = checkHeaders(pe);
    pe.imageBase = dword(pe, optional + 28);
    pe.imageSize = dword(pe, optional + 56);
    pe.sections = readSections(pe, optional);
    checkSectionPlaces(pe);
    if (const Directory exports = directory(pe, optional, 0); exports.address)
        checkExports(pe, exports);
    if (const Directory imports = directory(pe, optional, 1); imports.address)
        checkImports(pe, imports);
    if (const Directory relocations = directory(pe, optional, 5); relocations.address)
        directoryBytes(pe, "the base relocation directory", relocations, 0);
    if (const Directory tls = directory(pe, optional, 9); tls.address)
        checkTls(pe, tls);
}

}  // namespace

std::string dllProblem(const uint8_t* bytes, size_t size) {
    PeFile pe;
    pe.bytes = bytes;
    pe.size = size;
    try {
        checkImage(pe);
    } catch (const FileRefusal& refusal) {
        return refusal.reason;
    }
    return {};
}

#if defined(_WIN32)
FileCheck checkDll(const std::wstring& file) {
    const auto systemError = [] { return FileCheck{systemMessage(GetLastError()), true}; };
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return systemError();
    FileCheck result;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        result = systemError();
    } else if (size.QuadPart == 0) {
        result.reason = dllProblem(nullptr, 0);
    } else if (size.QuadPart > 0x7fffffff) {
        result = FileCheck{systemMessage(ERROR_FILE_TOO_LARGE), true};
    } else {
        HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
        const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (!view) {
            result = systemError();
        } else {
            result.reason = dllProblem(static_cast<const uint8_t*>(view),
                                       static_cast<size_t>(size.QuadPart));
            UnmapViewOfFile(view);
        }
        if (mapping) CloseHandle(mapping);
    }
    CloseHandle(handle);
    return result;
}
#endif

}  // namespace kuvhost
