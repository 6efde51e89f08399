// Whether the Linux build's checks of Windows files must run: as with the wine checks, a
// missing Windows build or wine fails them under KUV_WINE_TESTS=ON or CI, else skips them.
#pragma once

#include <cstdlib>
#include <string>

namespace kuvtest {

inline bool windowsChecksRequired() {
    const std::string required = KUV_WINE_TESTS;
    return required == "ON" || (required == "AUTO" && std::getenv("CI"));
}

}  // namespace kuvtest
