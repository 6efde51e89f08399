// Runs the kuvhost command as a user does, in a scratch folder of each test's own.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/picture_io.h"
#include "tests/support/command_run.h"
#include "tests/support/plugin_fixture.h"

namespace kuvtest {

namespace fs = std::filesystem;

using HostRun = CommandRun;

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A plug-in folder of links to the built plug-ins named.
inline fs::path linkPlugins(const fs::path& plugins, const std::vector<std::string>& names) {
    fs::create_directories(plugins);
    for (const std::string& name : names) fs::create_symlink(pluginPath(name), plugins / (name + ".so"));
    return plugins;
}

class Kuvhost : public ::testing::Test {
public:
    void SetUp() override {
        folder = freshTestFolder("kuvhost");
        fs::create_directories(folder / "work");
        results = folder / "results";
        fs::create_directories(results);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs kuvhost in the folder `work`; stdout and stderr go beside it, or stdout into
    // `output` where one is given.
    HostRun run(const std::string& arguments, const fs::path& output = {}) {
        return runCommand("cd '" + (folder / "work").string() + "' && '" KUVHOST_COMMAND "' " + arguments,
                          results, output);
    }

    // Renders the built plug-in with kuvhost into work/out.png and reads the picture back;
    // the test fails where either does not succeed.
    kuvhost::Picture renderPicture(const std::string& deliverable, const std::string& options) {
        const HostRun result = run("render " + plugin(deliverable) + " -o out.png " + options);
        EXPECT_EQ(result.exitCode, 0) << options << ": " << result.err;
        kuvhost::Picture written;
        std::string error;
        EXPECT_TRUE(kuvhost::readPicture((folder / "work" / "out.png").string(), written, error))
            << error;
        return written;
    }

    static std::string plugin(const std::string& deliverable) {
        return quoted(kuvtest::pluginPath(deliverable));
    }

    fs::path folder;
    fs::path results;
};

}  // namespace kuvtest
