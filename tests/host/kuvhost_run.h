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

#include "tests/support/plugin_fixture.h"

namespace kuvtest {

namespace fs = std::filesystem;

struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class Kuvhost : public ::testing::Test {
public:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::path(::testing::TempDir()) / ("kuvhost-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "work");
        results = folder / "results";
        fs::create_directories(results);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs kuvhost in the folder `work`; stdout and stderr go beside it.
    HostRun run(const std::string& arguments) {
        const std::string command = "cd '" + (folder / "work").string() + "' && '" KUVHOST_COMMAND
                                    "' " + arguments + " >'" + (results / "out").string() +
                                    "' 2>'" + (results / "err").string() + "'";
        const int status = std::system(command.c_str());
        HostRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readText(results / "out");
        result.err = readText(results / "err");
        return result;
    }

    static std::string plugin(const std::string& deliverable) {
        std::string quoted = "'";
        quoted += kuvtest::pluginPath(deliverable);
        quoted += "'";
        return quoted;
    }

    fs::path folder;
    fs::path results;
};

}  // namespace kuvtest
