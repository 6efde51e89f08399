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
    // 0 to 6: the case renders this slider at each of its 256 values, the others at the
    // plug-in's defaults, each value as a render of its own; -1: one render.
    int32_t sweptSlider = -1;
};

// The cases every plug-in is rendered with: sliders at their defaults, ends and seeded
// draws; tiles and strips with remainders; margins, steps, pixel sizes, the mask, origins at
// the 16-bit ends, narrow pictures and repeated renders.
std::vector<RenderCase> renderCases();

// The kuvhost options that render the case (without the plug-in and -o).
std::string kuvhostOptions(const RenderCase& renderCase);

// One value of a sweep as a case of its own: the plug-in's defaults with the swept slider at
// `value`.
RenderCase sweepValue(const kuvhost::Plugin& plugin, const RenderCase& sweep, int32_t value);

// Renders the case on a thread of its own, so the random generator starts afresh as in a new
// kuvhost process, and hashes what the plug-in wrote with the sliders as the host reads them
// after it. Returns 16 hex digits, or "error: ..." when the render fails. A sweep hashes the
// digests of its 256 renders into one, and after it, as a second field, gives the first four
// hex digits of each value's own digest, so that a sweep that moved can name the value.
std::string renderDigest(const kuvhost::Plugin& plugin, const RenderCase& renderCase);

// One table line: plug-in, case and digest, separated by spaces.
std::string tableLine(const std::string& plugin, const std::string& caseName,
                      const std::string& digest);

// The table: plug-in -> case -> digest (with a sweep's values after a space). Blank lines and
// lines starting with # are skipped.
// Returns false and says why in `error` when the file cannot be read or a line is malformed.
using DigestTable = std::map<std::string, std::map<std::string, std::string>>;
bool readTable(const std::string& path, DigestTable& table, std::string& error);

// Compares the cases with the table's for `plugin` (named `name` in the table). Returns one
// message per case that differs or is missing, each naming the plug-in, the case, both
// digests and the kuvhost command that renders it (for a sweep, its first value that differs).
std::vector<std::string> compareWithTable(const kuvhost::Plugin& plugin, const std::string& name,
                                          const std::string& pluginPath, const DigestTable& table,
                                          const std::vector<RenderCase>& cases);
// The cases of the table for `name` that the list no longer has, one message each.
std::vector<std::string> unlistedCases(const std::string& name, const DigestTable& table);
// Every case of the list and of the table.
std::vector<std::string> compareWithTable(const kuvhost::Plugin& plugin, const std::string& name,
                                          const std::string& pluginPath, const DigestTable& table);

}  // namespace kuvdigest
