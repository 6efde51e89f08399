// Controls of the Linux kernel stand-in for tests only: no part of the Windows API, and
// never included by a plug-in.
#pragma once

#include <cstdint>

#include "frame/platform.h"

extern "C" {
// Lets the next `passing` GlobalAlloc calls through, then refuses the `failing` after them.
KUV_VISIBLE void kuvFailGlobalAllocs(uint32_t passing, uint32_t failing);
// Blocks GlobalAlloc has handed out that GlobalFree has not taken back.
KUV_VISIBLE int32_t kuvLiveGlobalBlocks();
// How often a moveable block is locked now (GlobalLock calls not yet undone by GlobalUnlock);
// -1 for a handle that is no live moveable block.
KUV_VISIBLE int32_t kuvGlobalLockCount(HGLOBAL memory);
}
