// kuvabicheck: what only the Windows loader can show about a plug-in DLL. For each DLL
// named (or each DLL in a folder named) it checks that the 21 ordinals resolve to the
// exports of the same names, that the export directory names the module kuvf00x.dll, and
// that every export removes exactly its own arguments from the stack.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/plugin_folder.h"
#include "host/standard_output.h"
#include "tests/support/export_probe.h"

using namespace kuvhost;

namespace {

// One Checker collects the results for one DLL: an expectation that fails prints a line and adds
// to the count, and the checks carry on. checkLibrary loads the DLL, runs the three groups of
// checks on the loaded module and returns that count. checkAll first turns the arguments into a
// list of files, then checks them one by one and turns the counts into the exit status.
struct Checker {
    std::string file;
    int failures = 0;

    void expect(bool condition, const std::string& what) {
        if (condition) return;
        ++failures;
        std::printf("%s: FAILED: %s\n", file.c_str(), what.c_str());
    }
};

void checkOrdinals(Checker& check, HMODULE module) {
    for (int ordinal = 1; ordinal <= 21; ++ordinal) {
        const char* name = kExportNames[ordinal - 1];
        // MAKEINTRESOURCEA packs the number into the pointer argument, which GetProcAddress then
        // takes as an ordinal instead of a name. Ordinal 1 belongs to index 0 of kExportNames.
        const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
        const FARPROC byName = GetProcAddress(module, name);
        check.expect(byOrdinal != nullptr, "ordinal " + std::to_string(ordinal) + " resolves");
        // Two null results compare equal here, so an export missing both ways is reported only by
        // the expectation above.
        check.expect(byName == byOrdinal,
                     std::string(name) + " is ordinal " + std::to_string(ordinal));
    }
}

// Reads the export directory from the headers of the image as the loader mapped it.
void checkExportDirectory(Checker& check, HMODULE module) {
    // An HMODULE is the address the image is mapped at, so the relative addresses in its headers
    // can be added to it directly.
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    check.expect(dos->e_magic == IMAGE_DOS_SIGNATURE, "the image starts with a DOS header");
    // expect only records a failure, so the function must leave by itself before it follows
    // e_lfanew from a header that is not one.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    check.expect(nt->Signature == IMAGE_NT_SIGNATURE, "the image has PE headers");
    check.expect(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC, "the image is PE32");
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    check.expect(entry.VirtualAddress != 0, "the image has an export directory");
    // With address 0 the DOS header would be read as the export directory.
    if (entry.VirtualAddress == 0) return;
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const char* name = reinterpret_cast<const char*>(base + exports->Name);
    check.expect(std::strcmp(name, "kuvf00x.dll") == 0,
                 std::string("module name kuvf00x.dll, found ") + name);
    check.expect(exports->Base == 1, "ordinals start at 1");
    check.expect(exports->NumberOfFunctions == 21, "21 functions exported");
    check.expect(exports->NumberOfNames == 21, "21 names exported");
}

void checkStackCleanup(Checker& check, const Plugin& plugin) {
    // One probe serves all 21 calls, so the exports run in ordinal order on the same records, grid
    // and buffers.
    kuvtest::ExportProbe probe;
    for (int k = 0; k < 21; ++k) {
        const int32_t expected = kExportArgumentBytes[k];
        const int32_t removed = probe.bytesRemoved(plugin, k);
        check.expect(removed == expected, std::string(kExportNames[k]) + " removes " +
                                              std::to_string(expected) + " bytes, not " +
                                              std::to_string(removed));
    }
}

int checkLibrary(const std::string& file) {
    Checker check{file};
    std::string error;
    PluginHandle plugin = loadPlugin(file, error);
    // A DLL that does not load counts as one failure, with the loader's message as its text.
    check.expect(plugin != nullptr, error);
    if (plugin) {
        HMODULE module = static_cast<HMODULE>(plugin->module);
        checkOrdinals(check, module);
        checkExportDirectory(check, module);
        checkStackCleanup(check, *plugin);
    }
    if (check.failures == 0) std::printf("%s: ok\n", file.c_str());
    return check.failures;
}

int checkAll(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kuvabicheck PLUGIN.dll|FOLDER...\n");
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code status;
        // With the error code overload a path that does not exist gives false instead of throwing,
        // so it joins the list and fails later, when it is loaded.
        if (!std::filesystem::is_directory(path, status)) {
            files.push_back(path.string());
            continue;
        }
        std::vector<std::filesystem::path> listed;
        std::string error;
        if (!listPluginFiles(path, listed, error)) {
            std::fprintf(stderr, "kuvabicheck: %s\n", error.c_str());
            return 1;
        }
        for (const std::filesystem::path& file : listed) files.push_back(file.string());
    }
    // A file argument is listed unseen, so this is reached only when the arguments were all
    // folders without plug-ins.
    if (files.empty()) {
        std::fprintf(stderr, "kuvabicheck: no DLL found\n");
        return 1;
    }
    int failing = 0;
    // Counts DLLs, not failed expectations: of five files, one with three failures gives "4
    // passed, 1 failed" and exit status 1.
    for (const std::string& file : files)
        if (checkLibrary(file) != 0) ++failing;
    std::printf("%zu passed, %d failed\n", files.size() - failing, failing);
    return failing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return closeStandardOutput("kuvabicheck", checkAll(argc, argv));
}
