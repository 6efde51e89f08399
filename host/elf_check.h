// The Linux host's look at a file before the system loader maps it: the loader maps every
// loaded segment from the file as its program headers say, and reads the dynamic table and
// the tables it names before any code of the library runs. A page past the end of a cut file
// kills the process with a bus error, a table at a wild address with a segmentation fault.
#pragma once

#include <string>

#include "host/file_check.h"

namespace kuvhost {

// Whether `file` is a 32-bit little-endian i386 ELF shared object whose ELF header, program
// header table and loaded segments lie inside it, whose loaded segments ascend without
// overlapping, and whose dynamic table and the tables it names lie in the file bytes of its
// loaded segments.
FileCheck checkSharedObject(const std::string& file);

}  // namespace kuvhost
