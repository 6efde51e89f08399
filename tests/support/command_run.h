// Runs a command line through the shell, as a user does, and keeps what it printed.
#pragma once

#include <sys/wait.h>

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

// Runs `command` with its standard output and error in the files out and err of `scratch`.
inline CommandRun runCommand(const std::string& command, const std::filesystem::path& scratch) {
    const std::string redirected = command + " >'" + (scratch / "out").string() + "' 2>'" +
                                   (scratch / "err").string() + "'";
    const int status = std::system(redirected.c_str());
    CommandRun result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(scratch / "out");
    result.err = readText(scratch / "err");
    return result;
}

}  // namespace kuvtest
