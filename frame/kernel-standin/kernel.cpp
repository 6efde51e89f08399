// Stand-in for the Windows kernel's global memory and string copy on Linux, so that a
// host can allocate a handle that any plug-in locks, as it would on Windows.
//
// A fixed block is its own handle. A moveable block's handle is a small record of ours;
// the live records are kept in a set so that GlobalLock can tell the two kinds apart.
#include "frame/platform.h"
#include "frame/kernel-standin/testing.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace {

struct MoveableBlock {
    void* data;
    int32_t lockCount;
};

// Windows hands out a block without GMEM_ZEROINIT as it finds it. Ours is filled with a byte
// that is neither 0 nor 255, the values plug-ins store as cut and mask bytes, so that reading
// a byte nobody wrote changes the result in every build, not only under the sanitizers.
constexpr unsigned char kUnwrittenByte = 0xA5;

std::mutex blocksGuard;
std::set<const void*>& moveableBlocks() {
    static std::set<const void*> blocks;
    return blocks;
}

MoveableBlock* findMoveable(HGLOBAL handle) {
    return moveableBlocks().count(handle) ? static_cast<MoveableBlock*>(handle) : nullptr;
}

// What tests arm through testing.h: allocations to let through, then allocations to refuse;
// and the blocks handed out and not yet freed.
struct AllocationFaults {
    uint32_t passing = 0;
    uint32_t failing = 0;
};
std::mutex faultsGuard;
AllocationFaults faults;
int32_t liveBlocks = 0;

bool refuseThisAllocation() {
    std::lock_guard<std::mutex> hold(faultsGuard);
    if (faults.passing > 0) {
        --faults.passing;
        return false;
    }
    if (faults.failing == 0) return false;
    --faults.failing;
    return true;
}

void countBlocks(int32_t change) {
    std::lock_guard<std::mutex> hold(faultsGuard);
    liveBlocks += change;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (refuseThisAllocation()) return nullptr;
    const SIZE_T size = bytes ? bytes : 1;
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (!data) return nullptr;
    if (!(flags & GMEM_ZEROINIT)) std::memset(data, kUnwrittenByte, size);
    if (!(flags & GMEM_MOVEABLE)) {
        countBlocks(1);
        return data;
    }

    auto* block = static_cast<MoveableBlock*>(std::malloc(sizeof(MoveableBlock)));
    if (!block) {
        std::free(data);
        return nullptr;
    }
    block->data = data;
    block->lockCount = 0;
    countBlocks(1);
    std::lock_guard<std::mutex> hold(blocksGuard);
    moveableBlocks().insert(block);
    return block;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    if (!memory) return nullptr;
    std::lock_guard<std::mutex> hold(blocksGuard);
    MoveableBlock* block = findMoveable(memory);
    if (!block) return memory;
    ++block->lockCount;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksGuard);
    MoveableBlock* block = findMoveable(memory);
    if (!block || block->lockCount == 0) return 0;
    --block->lockCount;
    return block->lockCount != 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    if (!memory) return nullptr;
    countBlocks(-1);
    std::lock_guard<std::mutex> hold(blocksGuard);
    MoveableBlock* block = findMoveable(memory);
    if (block) {
        moveableBlocks().erase(block);
        std::free(block->data);
        std::free(block);
    } else {
        std::free(memory);
    }
    return nullptr;
}

void kuvFailGlobalAllocs(uint32_t passing, uint32_t failing) {
    std::lock_guard<std::mutex> hold(faultsGuard);
    faults = {passing, failing};
}

int32_t kuvLiveGlobalBlocks() {
    std::lock_guard<std::mutex> hold(faultsGuard);
    return liveBlocks;
}

int32_t kuvGlobalLockCount(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksGuard);
    const MoveableBlock* block = findMoveable(memory);
    return block ? block->lockCount : -1;
}

LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source) {
    if (!destination || !source) return nullptr;
    return std::strcpy(destination, source);
}

}  // extern "C"
