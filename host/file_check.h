// What the looks at a plug-in file before the system loader maps it have in common.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace kuvhost {

struct FileCheck {
    std::string reason;       // why the file must not be loaded; empty when it may be
    bool readError = false;   // the file could not be read; `reason` is the system's text
};

// Thrown by the steps of a check with the reason the file is refused.
struct FileRefusal {
    std::string reason;
};

[[noreturn]] inline void refuse(std::string reason) { throw FileRefusal{std::move(reason)}; }

inline std::string cutShort(uint64_t fileSize, const std::string& what, uint64_t begin,
                            uint64_t end) {
    return "cut short at " + std::to_string(fileSize) + " bytes: " + what + " takes bytes " +
           std::to_string(begin) + " to " + std::to_string(end);
}

inline std::string hexNumber(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace kuvhost
