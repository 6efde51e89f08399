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

void checkString(const PeFile& pe, const std::string& what, uint32_t address) {
    const RawBytes text = rawBytesAt(pe, what, address, 1);
    const uint8_t* begin = pe.bytes + text.offset;
    if (std::find(begin, begin + text.available, 0) == begin + text.available)
        refuse(what + " at " + hexNumber(address) + " runs past its section's raw data");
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

// The descriptors up to the empty one that ends them, and the names of the DLLs.
void checkImports(const PeFile& pe, Directory place) {
    directoryBytes(pe, "the import directory", place, 20);
    for (uint64_t address = place.address;; address += 20) {
        const uint64_t at = rawBytesAt(pe, "the import directory", address, 20).offset;
        if (std::all_of(pe.bytes + at, pe.bytes + at + 20, [](uint8_t b) { return b == 0; }))
            return;
        checkString(pe, "an imported library's name", dword(pe, at + 12));
    }
}

void checkImage(PeFile& pe) {
    const uint64_t optional = checkHeaders(pe);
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
        directoryBytes(pe, "the TLS directory", tls, 24);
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
