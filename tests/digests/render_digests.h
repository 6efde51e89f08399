// Recorded render digests: a fixed list of renders of every plug-in, each reduced to one hash
// of the bytes the plug-in wrote, held in a table one line a render. The same cases run on
// Linux and under wine, so both builds are held to the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace kuvdigest {

struct RenderCase {
    std::string name;
    kuvhost::RenderOptions options;   // its source is the test picture
    int32_t repeat = 1;               // renders in a row; the last is hashed
};

// The cases every plug-in is rendered with: sliders at their defaults, ends and seeded
// draws; tiles and strips with remainders; margins, steps, pixel sizes, the mask, origins at
// the 16-bit ends, narrow pictures and repeated renders.
std::vector<RenderCase> renderCases();

// The kuvhost options that render the case (without the plug-in and -o).
std::string kuvhostOptions(const RenderCase& renderCase);

// Renders the case on a thread of its own, so the random generator starts afresh as in a new
// kuvhost process, and hashes what the plug-in wrote with the sliders as the host reads them
// after it. Returns 16 hex digits, or "error: ..." when the render fails.
std::string renderDigest(const kuvhost::Plugin& plugin, const RenderCase& renderCase);

// One table line: plug-in, case and digest, separated by spaces.
std::string tableLine(const std::string& plugin, const std::string& caseName,
                      const std::string& digest);

// The table: plug-in -> case -> digest. Blank lines and lines starting with # are skipped.
// Returns false and says why in `error` when the file cannot be read or a line is malformed.
using DigestTable = std::map<std::string, std::map<std::string, std::string>>;
bool readTable(const std::string& path, DigestTable& table, std::string& error);

// Compares every case of `plugin` (named `name` in the table) with the table. Returns one
// message per case that differs or is missing, each naming the plug-in, the case, both
// digests and the kuvhost command that renders it; also one for a case of the table that the
// list no longer has.
std::vector<std::string> compareWithTable(const kuvhost::Plugin& plugin, const std::string& name,
                                          const std::string& pluginPath, const DigestTable& table);

}  // namespace kuvdigest
