/*
 * Declares a call that measures the stack bytes a callee removes.
 */
#pragma once

#include <cstdint>

extern "C" int32_t bytesRemovedByCallee(const void* function, const uint32_t* arguments,
                                        int32_t count);
