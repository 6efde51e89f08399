// The Windows host's look at a file before the system loader maps it: the loader maps the
// sections as the headers say and reads the export, import, relocation and TLS directories
// before any code of the DLL runs, and a wild address there is a page fault in the host.
// Plain byte reading, so the Linux tests check the same rules on the DLLs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/file_check.h"

namespace kuvhost {

// Why `bytes` are no PE32 DLL for i386 whose headers (as many bytes as they say), section
// table and sections' raw data lie inside them, whose sections ascend without overlapping
// inside the image, and whose export, import, base relocation and TLS directories lie in the
// raw data of its sections, with what the loader reads through them: the export tables and
// names, the imported libraries' names, lookup and address tables and hint/name entries, and
// the TLS callback array; the TLS template, index word and callbacks lie in the image. Empty
// when they are one.
std::string dllProblem(const uint8_t* bytes, size_t size);

#if defined(_WIN32)
// The same for the file named, by its full path.
FileCheck checkDll(const std::wstring& file);
#endif

}  // namespace kuvhost
