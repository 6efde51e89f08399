#include "host/plugin_folder.h"

#include <algorithm>
#include <system_error>

#include "host/file_names.h"

#if defined(_WIN32)
#include <cwchar>
#endif

namespace fs = std::filesystem;

namespace kuvhost {

namespace {

bool hasPluginName(const fs::path& file) {
#if defined(_WIN32)
    return _wcsicmp(file.extension().c_str(), L".dll") == 0;
#else
    return file.extension() == ".so" && file.filename() != "libkuvkernel.so";
#endif
}

}  // namespace

bool listPluginFiles(const fs::path& folder, std::vector<fs::path>& files, std::string& error) {
    const std::string cannotRead = "cannot read the folder " + utf8Of(folder) + ": ";
    files.clear();
    std::error_code status;
    for (fs::directory_iterator it(folder, status), end; !status && it != end; it.increment(status)) {
        if (!hasPluginName(it->path())) continue;
        // A link that leads nowhere is passed over; one that cannot be followed (a loop) is
        // a file of the folder that cannot be read.
        const fs::file_type type = it->status(status).type();
        if (type == fs::file_type::none) {
            error = cannotRead + utf8Of(it->path()) + ": " + status.message();
            return false;
        }
        status.clear();
        if (type == fs::file_type::regular) files.push_back(it->path());
    }
    if (status) {
        error = cannotRead + status.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

}  // namespace kuvhost
