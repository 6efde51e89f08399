// The plug-in files of a folder, as the gallery and kuvbench take them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kuvhost {

// The regular files of `folder` (or links to one) named *.so, or *.dll in any case on
// Windows, in name order, without the kernel stand-in. Returns false and says why in `error`,
// naming the folder, where it or the kind of one of those files cannot be read.
bool listPluginFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files,
                     std::string& error);

}  // namespace kuvhost
