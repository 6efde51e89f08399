// Picture files for the kuvhost command: any common format in, PNG out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace kuvhost {

// Reads a PNG, JPEG, BMP, GIF, TGA, PSD, HDR, PIC or PNM file as RGB.
// On failure returns false and says why in `error`.
bool readPicture(const std::string& path, Picture& picture, std::string& error);

std::vector<uint8_t> encodePng(const Picture& picture);

// Writes through a temporary file beside `path` and renames it into place, so that a
// failure leaves neither a partial file nor the temporary one behind.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace kuvhost
