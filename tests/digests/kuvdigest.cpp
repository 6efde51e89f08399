// kuvdigest: renders the recorded cases of each plug-in named and prints a table line for each,
// or, with --check TABLE, compares them with the table and names every case that differs.
//   kuvdigest PLUGIN...                 prints the table lines
//   kuvdigest --check TABLE PLUGIN...   exit 0 when every case matches, 1 when one differs
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/host.h"
#include "host/standard_output.h"
#include "tests/digests/render_digests.h"

namespace {

constexpr const char* kUsage = "usage: kuvdigest [--check TABLE] PLUGIN...\n";

int usageError(const std::string& reason) {
    std::fprintf(stderr, "kuvdigest: %s\n%s", reason.c_str(), kUsage);
    return 2;
}

int help() {
    std::printf("%s"
                "Renders the recorded cases of each plug-in named and prints a table line for "
                "each.\n"
                "  --check TABLE  compares them with TABLE instead: exit 0 when every case "
                "matches, 1 when one differs\n"
                "  -h, --help     shows this\n",
                kUsage);
    return 0;
}

int run(const std::vector<std::string>& arguments) {
    std::string tablePath;
    std::vector<std::string> plugins;
    for (size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--help" || argument == "-h") return help();
        if (argument == "--check") {
            if (++k == arguments.size()) return usageError("--check needs a TABLE");
            tablePath = arguments[k];
        } else if (argument[0] == '-') {
            return usageError("unknown option " + argument);
        } else {
            plugins.push_back(argument);
        }
    }
    if (plugins.empty()) return usageError("no plug-in named");
    std::error_code unknown;   // a table that cannot be looked at is refused as it is read
    if (!tablePath.empty() && std::filesystem::is_directory(tablePath, unknown))
        return usageError("the table " + tablePath + " is a folder");

    kuvdigest::DigestTable table;
    std::string error;
    if (!tablePath.empty() && !kuvdigest::readTable(tablePath, table, error)) {
        std::fprintf(stderr, "kuvdigest: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    for (const std::string& path : plugins) {
        kuvhost::PluginHandle plugin = kuvhost::loadPlugin(path, error);
        if (!plugin) {
            std::fprintf(stderr, "kuvdigest: %s\n", error.c_str());
            status = 1;
            continue;
        }
        const std::string name = std::filesystem::path(path).stem().string();
        if (tablePath.empty()) {
            for (const kuvdigest::RenderCase& c : kuvdigest::renderCases())
                std::printf("%s\n", kuvdigest::tableLine(name, c.name, kuvdigest::renderDigest(*plugin, c)).c_str());
            continue;
        }
        const std::vector<std::string> differences =
            kuvdigest::compareWithTable(*plugin, name, path, table);
        for (const std::string& difference : differences) std::printf("DIFFERS: %s\n", difference.c_str());
        if (!differences.empty()) status = 1;
        else std::printf("%s: all %zu cases match the table\n", name.c_str(), kuvdigest::renderCases().size());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return kuvhost::closeStandardOutput("kuvdigest", run(std::vector<std::string>(argv + 1, argv + argc)));
}
