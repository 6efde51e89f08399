// The Linux host's look at a file before the system loader maps it: the loader maps every
// loaded segment from the file as its program headers say, and a page past the end of a cut
// file kills the process with a bus error.
#pragma once

#include <string>

namespace kuvhost {

struct ElfCheck {
    std::string reason;       // why the file must not be loaded; empty when it may be
    bool readError = false;   // the file could not be read; `reason` is the system's text
};

// Whether `file` is a 32-bit little-endian i386 ELF shared object whose ELF header, program
// header table and loaded segments all lie inside it.
ElfCheck checkSharedObject(const std::string& file);

}  // namespace kuvhost
