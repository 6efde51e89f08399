// Runs a command line through the shell, as a user does, and keeps what it printed.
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

namespace kuvtest {

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A new, empty folder of the running test's own, PROGRAM-TEST-PID in the tests' scratch
// folder, so that tests run side by side never share one.
inline std::filesystem::path freshTestFolder(const std::string& program) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         (program + "-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A word for the shell, in single quotes. Built up in place: GCC 12 warns, wrongly, of an
// overlapping copy in "'" + text + "'".
inline std::string quoted(const std::string& text) {
    std::string word = "'";
    word += text;
    word += "'";
    return word;
}

// Runs `command` with its standard output and error in the files out and err of `scratch`,
// or with its standard output into `output` where one is given (and nothing read from it).
inline CommandRun runCommand(const std::string& command, const std::filesystem::path& scratch,
                             const std::filesystem::path& output = {}) {
    const std::filesystem::path out = output.empty() ? scratch / "out" : output;
    const std::string redirected =
        command + " >'" + out.string() + "' 2>'" + (scratch / "err").string() + "'";
    const int status = std::system(redirected.c_str());
    CommandRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (output.empty()) result.out = readText(out);
    result.err = readText(scratch / "err");
    return result;
}

// Where standard output is a device that fails every write for want of space.
constexpr const char* kFullDevice = "/dev/full";

}  // namespace kuvtest
