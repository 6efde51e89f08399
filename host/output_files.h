// Output files of the host's commands: written whole or not at all, through links, into
// pipes and devices in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuvhost {

// Writes a regular file or a new name through a temporary file beside it, renamed into
// place, so that a failure or an interrupt leaves neither a partial file nor the temporary
// one behind; a file replaced keeps its mode and, where the process may keep it, its owner.
// Symbolic links are followed and stay. A name that leads to anything else but a folder (a
// pipe, a device) is written in place, never replaced; a loop of links is refused with the
// system's reason. Names are UTF-8, also on Windows.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

struct NamedFile {
    std::string name;   // within the folder
    std::vector<uint8_t> bytes;
};

// Writes the files into `folder`, which is there (a gallery's held folder). On failure the
// folder is as it was: files that were there have their old bytes, new files are gone. An
// interrupt lands before the files take their names or after all have, and leaves nothing
// beside them.
bool writeFilesAllOrNothing(const std::string& folder, const std::vector<NamedFile>& files,
                            std::string& error);

}  // namespace kuvhost
