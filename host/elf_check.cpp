#include "host/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kuvhost {

namespace {

// Reads `size` bytes at `offset`; false, with errno set, on a read error. Bytes past the end
// of the file come back as a short count in `got`.
bool readAt(int fd, uint64_t offset, void* into, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t count = pread(fd, static_cast<char*>(into) + got, size - got,
                                    static_cast<off_t>(offset + got));
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) break;
        got += static_cast<size_t>(count);
    }
    return true;
}

std::string cutShort(uint64_t fileSize, const std::string& what, uint64_t begin, uint64_t end) {
    return "cut short at " + std::to_string(fileSize) + " bytes: " + what + " takes bytes " +
           std::to_string(begin) + " to " + std::to_string(end);
}

ElfCheck systemError() { return ElfCheck{std::strerror(errno), true}; }

ElfCheck check(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return systemError();
    if (!S_ISREG(status.st_mode)) return {"not a regular file"};
    const uint64_t fileSize = static_cast<uint64_t>(status.st_size);

    Elf32_Ehdr header{};
    size_t got = 0;
    if (!readAt(fd, 0, &header, sizeof header, got)) return systemError();
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return {"not an ELF file"};
    if (got < EI_NIDENT) return {cutShort(fileSize, "its ELF header", 0, sizeof header)};
    if (header.e_ident[EI_CLASS] != ELFCLASS32) return {"not a 32-bit ELF file"};
    if (header.e_ident[EI_DATA] != ELFDATA2LSB) return {"not a little-endian ELF file"};
    if (header.e_ident[EI_VERSION] != EV_CURRENT) return {"an ELF file of an unknown version"};
    if (got < sizeof header) return {cutShort(fileSize, "its ELF header", 0, sizeof header)};
    if (header.e_version != EV_CURRENT) return {"an ELF file of an unknown version"};
    if (header.e_machine != EM_386)
        return {"an ELF file for another machine (" + std::to_string(header.e_machine) +
                "), not for i386"};
    if (header.e_type != ET_DYN) return {"not a shared object"};
    if (header.e_phentsize != sizeof(Elf32_Phdr))
        return {"program headers of " + std::to_string(header.e_phentsize) + " bytes, not " +
                std::to_string(sizeof(Elf32_Phdr))};

    std::vector<Elf32_Phdr> segments(header.e_phnum);
    const size_t tableSize = segments.size() * sizeof(Elf32_Phdr);
    const uint64_t tableEnd = uint64_t(header.e_phoff) + tableSize;
    const std::string tableCut =
        cutShort(fileSize, "its program header table", header.e_phoff, tableEnd);
    if (tableEnd > fileSize) return {tableCut};
    if (!readAt(fd, header.e_phoff, segments.data(), tableSize, got)) return systemError();
    if (got < tableSize) return {tableCut};   // cut while we read

    bool loads = false;
    for (const Elf32_Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD) continue;
        loads = true;
        const uint64_t end = uint64_t(segment.p_offset) + segment.p_filesz;
        if (end > fileSize) return {cutShort(fileSize, "a loaded segment", segment.p_offset, end)};
    }
    if (!loads) return {"no loaded segment"};
    return {};
}

}  // namespace

ElfCheck checkSharedObject(const std::string& file) {
    // Not blocking: a FIFO opens at once and is then refused as no regular file.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return systemError();
    ElfCheck result = check(fd);
    close(fd);
    return result;
}

}  // namespace kuvhost
