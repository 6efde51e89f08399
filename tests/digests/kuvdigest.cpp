// kuvdigest: renders the recorded cases of each plug-in named and prints a table line for each,
// or, with --check TABLE, compares them with the table and names every case that differs.
//   kuvdigest PLUGIN...                 prints the table lines
//   kuvdigest --check TABLE PLUGIN...   exit 0 when every case matches, 1 when one differs
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/digests/render_digests.h"

namespace {

int usage() {
    std::fputs("usage: kuvdigest [--check TABLE] PLUGIN...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string tablePath;
    if (!arguments.empty() && arguments.front() == "--check") {
        if (arguments.size() < 2) return usage();
        tablePath = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.empty()) return usage();

    kuvdigest::DigestTable table;
    std::string error;
    if (!tablePath.empty() && !kuvdigest::readTable(tablePath, table, error)) {
        std::fprintf(stderr, "kuvdigest: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    for (const std::string& path : arguments) {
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
