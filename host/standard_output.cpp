#include "host/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kuvhost {

int closeStandardOutput(const char* program, int status) {
    // msvcrt does not write again what a failed write left, nor sets errno in the flush that
    // follows it: the reason is then the one that failed write left.
    const int earlier = errno;
    const bool failedBefore = std::ferror(stdout) != 0;
    // std::cout writes through to stdout, so one flush and one error flag cover both.
    errno = 0;
    std::cout.flush();
    bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    int reason = errno != 0 || !failedBefore ? errno : earlier;
    // A standard output closed from the start, with nothing written to it, is no failure.
    if (!failed && std::fclose(stdout) != 0 && errno != EBADF) {
        failed = true;
        reason = errno;
    }
    if (!failed) return status;
    if (reason != 0)
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(reason));
    else
        std::fprintf(stderr, "%s: cannot write to standard output\n", program);
    return status != 0 ? status : 1;
}

}  // namespace kuvhost
