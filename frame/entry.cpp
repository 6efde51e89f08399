// The library entry routine: the loader calls it on every attach and detach.
// It holds nothing, so every notification is simply acknowledged.
#include "frame/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return 1; }

#if !defined(_WIN32)
// The Linux loader knows no entry routine; run it the way Windows would, on load and unload.
__attribute__((constructor)) static void attachProcess() {
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
}
__attribute__((destructor)) static void detachProcess() {
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}
#endif
