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
// failure leaves neither a partial file nor the temporary one behind. Where `path` is a
// symbolic link, the file it names is written and the link stays.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

struct NamedFile {
    std::string name;   // within the folder
    std::vector<uint8_t> bytes;
};

// Writes the files into `folder`, making it where it is missing. On failure the folder is as
// it was: files that were there have their old bytes, new files and folders are gone.
bool writeFilesAllOrNothing(const std::string& folder, const std::vector<NamedFile>& files,
                            std::string& error);

bool writePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace kuvhost
