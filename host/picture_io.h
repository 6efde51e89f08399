// Picture files for the kuvhost command: PNG in, PNG out; the files are written as
// output_files.h says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/output_files.h"

namespace kuvhost {

// Reads a PNG file, of any colour type and bit depth, as 8-bit RGB; any other file is refused
// by its signature before it is read further. On failure returns false and says why in
// `error`.
bool readPicture(const std::string& path, Picture& picture, std::string& error);

std::vector<uint8_t> encodePng(const Picture& picture);

bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace kuvhost
