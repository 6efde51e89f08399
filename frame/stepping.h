// Walking a picture in parts: square tiles, or full-width strips grown by a margin.
// All state lives in the host's records; each call continues from what the last one left.
#pragma once

#include <cstdint>

#include "frame/records.h"

namespace kuv {

constexpr int32_t stripHeight = 50;

int32_t tileStartSource(HostContext* context);
int32_t tileNextSource(HostContext* context);
int32_t tileStartDestination(HostContext* context);
int32_t tileNextDestination(HostContext* context);

int32_t stripStartSource(HostContext* context);
int32_t stripNextSource(HostContext* context);
int32_t stripPartSize(HostContext* context);

}  // namespace kuv
