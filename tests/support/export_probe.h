// Calls each export of a plug-in with arguments it may safely read (an empty picture and
// grid, text buffers, slider 0) and measures how much of the stack it released.
#pragma once

#include <array>
#include <cstdint>

#include "host/host.h"

namespace kuvtest {

struct ExportProbe {
    ExportProbe();
    ~ExportProbe();
    ExportProbe(const ExportProbe&) = delete;
    ExportProbe& operator=(const ExportProbe&) = delete;

    // Bytes the export of ordinal index + 1 took off the stack when called.
    int32_t bytesRemoved(const kuvhost::Plugin& plugin, int index);

    kuvhost::HostRecords records;
    kuvhost::SampleGrid grid;
    HGLOBAL parameterBlock = nullptr;
    char text[256] = {};
    uint8_t mask[4] = {};
};

}  // namespace kuvtest
